// StarCount: a label that shows the profile's stars, every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace bistro {

class StarCount final : public Component {
  BISTRO_COMPONENT(StarCount)
 public:
  Ref<ui::Text> starText;  // the object's own label

  template <class V>
  void Fields(V&) {}

  void Awake() override;
  void Update() override;
};

}  // namespace bistro
