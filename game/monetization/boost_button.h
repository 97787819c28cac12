// BoostButton: the HUD's 2x-earnings button. A rewarded video doubles the
// cook's earnings for 180 s. The button shows when the restaurant has
// boosters and the video was ready at start, and hides while earnings are
// doubled. Put it on a holder object: buttonGO is the button it shows.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bistro {

class BoostButton final : public Component {
  BISTRO_COMPONENT(BoostButton)
 public:
  static constexpr float kBoostTime = 180;
  static constexpr const char* kPlacement = "double_mfzs";
  static constexpr const char* kTimerTitle = "双倍收入";

  Ref<GameObject> buttonGO;
  float showDelay = 0;  // kept for the scenes; nothing reads it
  bool hasAd = false;

  template <class V>
  void Fields(V& v) {
    v("buttonGO", buttonGO);
    v("showDelay", showDelay);
    v("hasAd", hasAd);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnClick();

 private:
  void SetShown(bool on);
};

}  // namespace bistro
