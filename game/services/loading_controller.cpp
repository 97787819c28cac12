/*
 * Holds the loading scene open until the publisher SDK is ready or time runs out, then opens the
 * first scene. Awake subscribes to the SDK's event, whose handler only sets a flag; the coroutine
 * begun in Start polls that flag through StillWaiting. Update fills the scene half of the progress
 * from _startTime, which the coroutine sets.
 */
#include "game/services/loading_controller.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/edition/sdk_manager.h"
#include "game/levels/level_manager.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/remote_configs_loader.h"
#include "game/services/first_scene.h"
#include "platform/publisher_sdk.h"

namespace bistro {

void LoadingController::Awake() {
  // Cleared before subscribing, so a callback that comes during the subscription is not wiped out.
  _zendleInitFinished = false;
  // The SDK initialises on the frame time this world gives it.
  Publisher::Install(world());
  // The callback keeps a Ref and tests it, so an event that arrives after the controller is gone
  // does nothing.
  Ref<LoadingController> self(this);
  initToken_ = Publisher::Current().SubscribeInitFinished([self] {
    if (LoadingController* c = self.Get()) c->OnZendleInitFinished();
  });
}

void LoadingController::Start() { StartCoroutine("LoadMainScene", LoadMainScene()); }

void LoadingController::Update() {
  if (!_nextScene.empty()) {
    _mainSceneProgress = 1;
    return;
  }
  _mainSceneProgress = std::clamp((Time::time - _startTime) / MINIMUM_WAIT, 0.0f, 1.0f);
}

void LoadingController::OnDestroy() { Unsubscribe(); }

void LoadingController::Unsubscribe() {
  // A token of 0 means no subscription, so OnDestroy may call this again after the coroutine did.
  if (initToken_ == 0) return;
  Publisher::Current().UnsubscribeInitFinished(initToken_);
  initToken_ = 0;
}

bool LoadingController::StillWaiting() const {
  const float elapsed = Time::time - _startTime;
  if (elapsed < MINIMUM_WAIT) return true;
  // An SDK ready after 0.4 s still waits until 1 s; one that never reports is given up at 5 s.
  return !_zendleInitFinished && elapsed < TIMEOUT_DURATION;
}

Routine LoadingController::LoadMainScene() {
  Log::Info("LOADING MAIN SCENE...");
  _startTime = Time::time;
  _sdkWaitProgress = 0;
  _isLoading = true;
  while (StillWaiting()) {
    co_await WaitForSeconds(kStepSeconds);
    if (_sdkWaitProgress <= 1) _sdkWaitProgress += PERCENT_PER_STEP;
  }
  if (!_zendleInitFinished) Log::Warn("loading: the publisher SDK did not finish initialising in time; going on");
  _sdkWaitProgress = 1;
  Unsubscribe();
  RemoteConfigsLoader* loader = RemoteConfigsLoader::Instance();
  if (!loader) loader = world().FindOrCreate<RemoteConfigsLoader>("RemoteConfigsLoader");
  // Must run before ChooseFirstScene, which is passed the TestingTown switch.
  loader->InitializeABTest();
  _nextScene = ChooseFirstScene(ABTestManager::TestingTown, Prefs::GetInt(LevelManager::kLevelNumberKey, 0),
                                SDKManager::GetChannel());
  _mainSceneProgress = 1;
  SceneManager::LoadScene(_nextScene);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::LoadingController)
