// BoosterManager: spawns the restaurant's boosters one at a time. A booster
// is drawn from `boosters` (skipping kinds whose effect still runs), placed at
// the spawn point nearest to the cook (the earlier point on a tie) and taken
// away again after defaultWaitTime unless the offer is open; the next one
// comes defaultSpawnTime after. The very first draw takes the first template.
// Closing the offer of a fresh booster leaves it 5 s more.
//
// From level 1 on the draw list is the BoosterHolder's fifth list. freeCode
// picks the one permanent kind that is free in this level (levels 2 and up):
// 0 none, 1 "Cheese", 2 "Magnet", 3 "Infinite Stack".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_event.h"

namespace bistro {

class Booster;

class BoosterManager final : public Component {
  BISTRO_COMPONENT(BoosterManager)
 public:
  static inline Ref<BoosterManager> Instance;
  BISTRO_STATIC_RESET(BoosterManager::Instance, Scene);
  static inline bool areBoostersEnabled = true;
  BISTRO_STATIC_RESET(BoosterManager::areBoostersEnabled, World);

  static constexpr float kGraceAfterClose = 5;

  std::vector<Ref<GameObject>> boosters;  // templates
  std::vector<Ref<Transform>> spawnPositions;
  float waitTimer = 60;
  float spawnTimer = 60;
  Ref<GameObject> currBooster;
  bool hasExtendedWaitTime = false;
  int defaultSpawnTime = 90;
  int defaultWaitTime = 60;
  std::vector<std::string> usedBoosters;
  std::vector<Ref<Booster>> listCheeseBooster;
  bool isUIOpen = false;
  bool firstBooster = true;
  int freeCode = 0;
  ui::UiEvent<> CheeseBoosterFinishCallback;

  template <class V>
  void Fields(V& v) {
    v("boosters", boosters, kTemplate);
    v("spawnPositions", spawnPositions);
    v("waitTimer", waitTimer);
    v("spawnTimer", spawnTimer);
    v("currBooster", currBooster);
    v("hasExtendedWaitTime", hasExtendedWaitTime);
    v("defaultSpawnTime", defaultSpawnTime, kNonNegative);
    v("defaultWaitTime", defaultWaitTime, kNonNegative);
    v("usedBoosters", usedBoosters);
    v("isUIOpen", isUIOpen);
    v("firstBooster", firstBooster);
    v("freeCode", freeCode);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ReportUse(float useTime, const std::string& boosterName);
  void ReportUse(float useTime);
  void ReportBooster(Booster& booster, float time);
  void ReportBoosterUIOpen() { isUIOpen = true; }
  void ReportBoosterUIClose();
  void CancelBooster();
  void CreateBoosterImmediately();
  void DisableBoosters();
  bool CanUseBooster() const { return usedBoosters.size() < boosters.size(); }

  void RegisterCheeseBooster(Booster& b);
  void UnRegisterCheeseBooster(Booster& b);
  void SetCheeseBoosterDeactive(float time);

  void SpawnBooster();
  // The next template, or null when every kind on the list is running.
  GameObject* GetBooster();
  // The spawn point nearest to `from`; null without points.
  Transform* NearestSpawnPoint(const Vector3& from) const;
  bool IsUsed(const std::string& name) const;

 private:
  void ForgetCurrent();
  bool spawning_ = false;          // a drawn booster is being made
  bool cancelledInSpawn_ = false;  // and it cancelled itself as it woke
};

}  // namespace bistro
