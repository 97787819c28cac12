// HelperBase: a guidance hint. It shows its own in-world marker over the
// place it is about and, while that place is off screen, turns the shared
// off-screen arrow toward it. At most one hint owns the arrow at a time
// (currActiveHelper); the others keep their markers hidden meanwhile.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace bistro {

class HelperBase : public Component {
  BISTRO_COMPONENT(HelperBase)
 public:
  static constexpr int unlockCost = 20;
  static constexpr const char* kDefaultPrefKey = "waiterHelperHasUnlocked";
  // The arrow hides while the point is this far inside every screen edge (viewport units).
  static constexpr float kNewOnboardingMargin = 0.25f;
  static constexpr float kMargin = 0.05f;

  static inline Ref<GameObject> currActiveHelper;  // the hint's object that owns the arrow
  BISTRO_STATIC_RESET(HelperBase::currActiveHelper, Scene);

  Ref<GameObject> camArrow;    // the off-screen arrow; taken from the pointer instances at setup
  Ref<GameObject> visualRoot;  // the hint's own marker
  Ref<Transform> indicator;    // the point the hint is about
  bool shouldHelp = false;
  std::string playerPrefKey = kDefaultPrefKey;
  bool wasShowingArrow = false;

  template <class V>
  void Fields(V& v) {
    v("camArrow", camArrow);
    v("visualRoot", visualRoot);
    v("indicator", indicator);
    v("shouldHelp", shouldHelp);
    v("playerPrefKey", playerPrefKey);
    v("wasShowingArrow", wasShowingArrow);
  }

  virtual void Setup();
  void UpdateCamArrow(const Vector3& target);

 protected:
  void SetArrowActive(bool active);
  void SetMarkerActive(bool active);
  bool OwnsArrow() const { return currActiveHelper.Get() == &gameObject(); }
};

}  // namespace bistro
