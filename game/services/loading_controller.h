// LoadingController: the loading scene's start-up. It waits until the
// publisher SDK reports the end of its initialisation, and at least
// MINIMUM_WAIT in any case (at most TIMEOUT_DURATION for the SDK), then
// initialises the A/B switches from the remote record and opens the first
// scene (first_scene.h).
//
// The bar shows the average of two halves: the SDK wait, which grows by
// PERCENT_PER_STEP every 0.1 s, and the scene half, which fills evenly over
// MINIMUM_WAIT and is full once the next scene is asked for.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace bistro {

class LoadingController final : public Component {
  BISTRO_COMPONENT(LoadingController)
 public:
  static constexpr float TIMEOUT_DURATION = 5.0f;
  static constexpr float MINIMUM_WAIT = 1.0f;
  static constexpr float PERCENT_PER_STEP = 0.05f;
  static constexpr float kStepSeconds = 0.1f;

  float EditorDebugValue = 0;
  bool _isLoading = true;
  float _mainSceneProgress = 0;
  float _sdkWaitProgress = 0;
  bool _zendleInitFinished = false;
  float _startTime = 0;
  std::string _nextScene;  // the scene asked for, once the wait is over

  template <class V>
  void Fields(V& v) {
    v("EditorDebugValue", EditorDebugValue);
    v("_isLoading", _isLoading);
    v("_mainSceneProgress", _mainSceneProgress);
    v("_sdkWaitProgress", _sdkWaitProgress);
    v("_zendleInitFinished", _zendleInitFinished);
    v("_startTime", _startTime);
    v("_nextScene", _nextScene);
  }

  bool IsLoading() const { return _isLoading; }
  float LoadingProgress() const { return (_mainSceneProgress + _sdkWaitProgress) / 2; }
  void OnZendleInitFinished() { _zendleInitFinished = true; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine LoadMainScene();
  bool StillWaiting() const;
  void Unsubscribe();
  int initToken_ = 0;
};

}  // namespace bistro
