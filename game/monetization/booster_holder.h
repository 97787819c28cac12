// BoosterHolder: the booster draw lists kept across scene loads. The manager
// of a restaurant from level 1 on draws from the fifth list. Instance is the
// holder created last.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class BoosterHolder final : public Component {
  BISTRO_COMPONENT(BoosterHolder)
 public:
  static inline Ref<BoosterHolder> Instance;
  BISTRO_STATIC_RESET(BoosterHolder::Instance, World);

  std::vector<Ref<GameObject>> boosters1;
  std::vector<Ref<GameObject>> boosters2;
  std::vector<Ref<GameObject>> boosters3;
  std::vector<Ref<GameObject>> boosters4;
  std::vector<Ref<GameObject>> boosters5;

  template <class V>
  void Fields(V& v) {
    v("boosters1", boosters1, kTemplate);
    v("boosters2", boosters2, kTemplate);
    v("boosters3", boosters3, kTemplate);
    v("boosters4", boosters4, kTemplate);
    v("boosters5", boosters5, kTemplate);
  }

  void Awake() override;
};

}  // namespace bistro
