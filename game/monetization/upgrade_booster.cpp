/*
 * Offers one level of a station for free. OnEnable chooses the station and writes the description,
 * GetRT sets up a preview camera when asked, and GiveBooster performs the upgrade. They share
 * selectedUpgradable: once it is empty or has no next level, Update cancels the booster.
 */
#include "game/monetization/upgrade_booster.h"

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "game/items/food.h"
#include "game/items/item_type.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/unloader.h"
#include "game/levels/level.h"
#include "game/levels/loop_check.h"
#include "game/levels/service_stats.h"
#include "game/monetization/booster_cam.h"
#include "game/monetization/booster_manager.h"
#include "game/staff/waiter.h"

namespace bistro {

// A cooker with a food is named after that food's type, so an entry called Soup gives "Soup
// Cooker". Without a food, or with a type the table lacks, displayName is used.
std::string UpgradeBooster::StationName(const Upgradable& station) {
  if (const Cooker* cooker = station.GetComponentInChildren<Cooker>())
    if (const Food* food = cooker->GetFood())
      for (const auto& [kind, name] : EnumNames<FoodType>::Table())
        if (kind == food->foodType) return std::string(name) + " Cooker";
  return station.displayName;
}

void UpgradeBooster::OnEnable() {
  HideArrow();
  // A station already chosen is kept when the object is switched on again.
  if (selectedUpgradable.Get()) return;
  Level* level = Level::CurrentLevel.Get();
  if (level) {
    const auto& stations = level->GetUpgradables();
    const int count = static_cast<int>(stations.size());
    const int start = Random::Range(0, count);
    // One lap from a random start: with 5 stations and start 3 the order is 3, 4, 0, 1, 2. An
    // empty list skips the loop, and with it the modulo by zero.
    for (int i = 0; i < count; ++i) {
      auto* station = dynamic_cast<Upgradable*>(stations[static_cast<size_t>((start + i) % count)].Get());
      if (!station || !station->gameObject().activeInHierarchy() || !station->HasUpgrade()) continue;
      selectedUpgradable = station;
      // currIdx counts from zero and the text names the next level counting from one: currIdx 0
      // reads "Level 2".
      description = "Upgrade " + StationName(*station) + " to Level " + std::to_string(station->currIdx + 2);
      return;
    }
  }
  Cancel();
}

void UpgradeBooster::Update() {
  Upgradable* station = selectedUpgradable.Get();
  if (!station || !station->HasUpgrade()) Cancel();
}

void UpgradeBooster::Cancel() {
  // The manager's booster, or one still being made (its choice runs as it wakes).
  if (BoosterManager* manager = BoosterManager::Instance.Get();
      manager && (manager->currBooster.Get() == &gameObject() || !manager->currBooster.Get()))
    manager->CancelBooster();
  world().Destroy(&gameObject());
}

void UpgradeBooster::GiveBooster() {
  Upgradable* station = selectedUpgradable.Get();
  if (station && station->HasUpgrade()) {
    // This reading must come before Upgrade, since only the difference is counted: 300 before and
    // 450 after add 150.
    const int64_t before = UpgradePaidIn(*station);
    station->Upgrade(true);
    ServiceStats::Of(world()).coinsPaidForFree += static_cast<int>(UpgradePaidIn(*station) - before);
  }
  // With the choice cleared, a second call grants nothing.
  selectedUpgradable = nullptr;
}

std::string UpgradeBooster::GetRT() {
  Upgradable* station = selectedUpgradable.Get();
  if (!station) return {};
  if (!rt.empty()) return rt;
  GameObject* prefab = previewCameraPrefab.Get();
  if (!prefab) return {};
  const Vector3 at = station->transform().position();
  const Vector3 from = at + kCameraOffset;
  // A station at (10, 0, 10) puts the camera at (8, 5, 5), looking along (2, -5, 5), straight back
  // at the station.
  GameObject* cam = world().Instantiate(*prefab, from, math::LookRotation(at - from));
  camGO = cam;
  Camera* camera = cam->GetComponent<Camera>();
  if (!camera) camera = cam->AddComponent<Camera>();
  // The camera's own id is in the name, so two previews do not draw into one texture.
  rt = "BoosterPreview" + std::to_string(cam->id().index) + "_" + std::to_string(cam->id().generation);
  camera->targetTexture = rt;
  camera->targetWidth = kPreviewSize;
  camera->targetHeight = kPreviewSize;
  Transform* worker = nullptr;
  if (Waiter* w = station->GetComponentInChildren<Waiter>())
    worker = &w->transform();
  else if (Unloader* u = station->GetComponentInChildren<Unloader>())
    worker = &u->transform();
  if (worker) {
    BoosterCam* follow = cam->GetComponent<BoosterCam>();
    if (!follow) follow = cam->AddComponent<BoosterCam>();
    follow->target = worker;
    follow->offset = kCameraOffset;
  }
  return rt;
}

void UpgradeBooster::OnDestroy() {
  if (GameObject* cam = camGO.Get()) world().Destroy(cam);
  rt.clear();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::UpgradeBooster)
