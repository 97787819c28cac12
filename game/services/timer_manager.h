// TimerManager: scheduling for code that is not a scene component or must
// outlive one. One-shot delayed actions, repeating actions with a start delay,
// and the game's time scale changed and brought back (the distribution SDK's
// adverts freeze the game while they are on screen).
//
// Made on first use on its own object "(Singleton)UITimerManager", kept across
// scene loads. Every frame it walks its entries in game time: while the time
// scale is 0 nothing progresses.
//
// Handles are shared: one kept after its entry ran or was removed stays safe
// to use (it just no longer takes part in the frame walk).
//
// Pauses are counted: every ChangeTimeScale(0) needs its own
// RecoveryTimeScale(), and when the last one ends the game runs again at the
// scale in force before the first pause.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

using WaitToDoHandle = std::function<void()>;

class DelayHandleInstance {
 public:
  DelayHandleInstance(float waitTime, WaitToDoHandle handle) : WaitTime(waitTime), Handle(std::move(handle)) {}

  float WaitTime;  // seconds of game time left
  WaitToDoHandle Handle;

  void Execute() {
    if (Handle) Handle();
  }
  void ClearHandle() { Handle = nullptr; }  // the entry still expires, doing nothing
  void Reset(float waitTime) { WaitTime = waitTime; }
};

class LoopHandleInstance {
 public:
  using Action = std::function<void()>;
  using ActionId = int;

  LoopHandleInstance(float initialTime, float inverseTime)
      : InitialTime(initialTime), InverseTime(inverseTime), CurInverseTime(inverseTime) {}

  float InitialTime;     // seconds before the first run
  float InverseTime;     // seconds between runs
  float CurInverseTime;  // seconds since the last run

  // Runs every action (those added or removed by an action take effect next time).
  void Execute();
  // The id names the action for RemoveHandle (functions cannot be compared).
  ActionId AddHandle(Action action);
  void RemoveHandle(ActionId id);
  void ClearHandle() { actions_.clear(); }
  int HandleCount() const { return static_cast<int>(actions_.size()); }
  bool removed() const { return removed_; }

 private:
  friend class TimerManager;
  std::vector<std::pair<ActionId, Action>> actions_;
  ActionId nextId_ = 1;
  bool removed_ = false;
};

class TimerManager final : public Component {
  BISTRO_COMPONENT(TimerManager)
 public:
  static constexpr const char* kObjectName = "(Singleton)UITimerManager";

  // The service, made on first use; none without a world.
  static TimerManager* Instance();
  // The service if it exists, never made here (for use while the world closes).
  static TimerManager* Existing() { return instance_.Get(); }

  float curTimeScale = 1;  // the scale to go back to
  int pauseCount = 0;      // ChangeTimeScale(0) calls not yet recovered

  template <class V>
  void Fields(V& v) {
    v("curTimeScale", curTimeScale);
    v("pauseCount", pauseCount);
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  std::shared_ptr<DelayHandleInstance> AddDelayInvoke(float waitTime, WaitToDoHandle handle);
  std::shared_ptr<LoopHandleInstance> AddLoopInvoke(float initTime, float inverseTime,
                                                    std::vector<LoopHandleInstance::Action> actions);
  void RemoveLoopHandle(const std::shared_ptr<LoopHandleInstance>& instance);

  // Remembers the current scale, then sets `scale`. A 0 is a pause, counted.
  void ChangeTimeScale(float scale);
  // Ends one pause, or undoes the last remembered change when none is held.
  void RecoveryTimeScale();
  void TempChangeTimeScale(float scale);  // not remembered
  void InitTimeScale();                   // back to 1, not remembered

  int DelayCount() const { return static_cast<int>(delays_.size()); }
  int LoopCount() const { return static_cast<int>(loops_.size()); }

 private:
  static inline Ref<TimerManager> instance_;
  BISTRO_STATIC_RESET(TimerManager::instance_, World);
  static std::mutex& CreationLock();

  std::vector<std::shared_ptr<DelayHandleInstance>> delays_;  // _listDelayHandleInstances
  std::vector<std::shared_ptr<LoopHandleInstance>> loops_;    // _listLoopHandleInstances
};

}  // namespace bistro
