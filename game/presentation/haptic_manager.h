// HapticManager: light, medium and heavy vibrations while vibration is on.
// The switch is saved as "haptic" (1 on, 0 off; default on).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class HapticManager final : public Component {
  BISTRO_COMPONENT(HapticManager)

 public:
  bool hapticEnabled = true;

  template <class V>
  void Fields(V& v) {
    v("hapticEnabled", hapticEnabled);
  }

  // The live manager, or null.
  static HapticManager* Instance();

  // Set the switch and save it.
  void EnableHaptic();
  void DisableHaptic();

  void HapticLight();   // item exchange, coin pickup, star progress, vibration switched on
  void HapticMedium();  // unlocks, upgrades, a coin group collected
  void HapticHeavy();

  void Awake() override;
  void Start() override;

 private:
  static inline Ref<HapticManager> instance_;
  BISTRO_STATIC_RESET(HapticManager::instance_, World);
};

}  // namespace bistro
