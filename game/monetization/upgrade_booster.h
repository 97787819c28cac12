// UpgradeBooster: one free level of a station. When it appears it picks an
// active station with a next level (a random start, once around the level's
// list) and names it in its description; with none, or once the chosen
// station has no next level, it cancels itself and the manager draws again.
//
// GetRT names the render texture of a small preview: a copy of the camera
// template above the station, drawing into a 128 x 128 texture (made on the
// first call); a station with a worker under it is followed as it walks.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/economy/upgradable.h"
#include "game/monetization/booster.h"

namespace bistro {

class UpgradeBooster final : public Booster {
  BISTRO_COMPONENT(UpgradeBooster)
 public:
  static constexpr int kPreviewSize = 128;
  static inline const Vector3 kCameraOffset{-2, 5, -5};

  Ref<Upgradable> selectedUpgradable;
  Ref<GameObject> previewCameraPrefab;
  std::string rt;  // the preview's render texture; empty until asked for
  Ref<GameObject> camGO;

  template <class V>
  void Fields(V& v) {
    BoosterFields(v);
    v("selectedUpgradable", selectedUpgradable);
    v("previewCameraPrefab", previewCameraPrefab, kTemplate);
    v("rt", rt);
    v("camGO", camGO);
  }

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void GiveBooster() override;
  std::string GetRT() override;

  // The station's name in the description.
  static std::string StationName(const Upgradable& station);

 private:
  void Cancel();
};

}  // namespace bistro
