#include "game/services/timer_manager.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace bistro {

void LoopHandleInstance::Execute() {
  const auto actions = actions_;  // an action may add or remove actions
  for (const auto& [id, action] : actions)
    if (action) action();
}

LoopHandleInstance::ActionId LoopHandleInstance::AddHandle(Action action) {
  const ActionId id = nextId_++;
  actions_.emplace_back(id, std::move(action));
  return id;
}

void LoopHandleInstance::RemoveHandle(ActionId id) {
  std::erase_if(actions_, [id](const auto& entry) { return entry.first == id; });
}

std::mutex& TimerManager::CreationLock() {
  static std::mutex lock;
  return lock;
}

TimerManager* TimerManager::Instance() {
  if (TimerManager* live = instance_.Get()) return live;
  std::lock_guard<std::mutex> guard(CreationLock());
  if (TimerManager* live = instance_.Get()) return live;
  World* world = World::Current();
  if (!world) return nullptr;
  return world->FindOrCreate<TimerManager>(kObjectName);
}

void TimerManager::Awake() {
  if (TimerManager* live = instance_.Get(); live && live != this) {
    world().Destroy(this);
    return;
  }
  instance_ = this;
  world().DontDestroyOnLoad(&gameObject());
}

void TimerManager::OnDestroy() {
  // A pause held by the service does not outlive it.
  if (instance_.Get() == this && pauseCount > 0) Time::timeScale = curTimeScale;
}

std::shared_ptr<DelayHandleInstance> TimerManager::AddDelayInvoke(float waitTime, WaitToDoHandle handle) {
  auto entry = std::make_shared<DelayHandleInstance>(waitTime, std::move(handle));
  delays_.push_back(entry);
  return entry;
}

std::shared_ptr<LoopHandleInstance> TimerManager::AddLoopInvoke(float initTime, float inverseTime,
                                                                std::vector<LoopHandleInstance::Action> actions) {
  auto entry = std::make_shared<LoopHandleInstance>(initTime, inverseTime);
  for (auto& action : actions) entry->AddHandle(std::move(action));
  loops_.push_back(entry);
  return entry;
}

void TimerManager::RemoveLoopHandle(const std::shared_ptr<LoopHandleInstance>& instance) {
  if (!instance) return;
  instance->removed_ = true;
  std::erase(loops_, instance);
}

void TimerManager::Update() {
  const float dt = Time::deltaTime;  // game time: nothing moves while the scale is 0
  // Last to first, over the entries there before the walk: those an action adds wait a frame.
  for (int i = static_cast<int>(delays_.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(delays_.size())) continue;
    std::shared_ptr<DelayHandleInstance> entry = delays_[i];
    entry->WaitTime -= dt;
    if (entry->WaitTime > 0) continue;
    delays_.erase(delays_.begin() + i);
    entry->Execute();
  }
  // First to last, over a copy: an action may remove entries, its own included.
  const auto loops = loops_;
  for (const auto& entry : loops) {
    if (entry->removed_) continue;
    entry->InitialTime = std::max(0.0f, entry->InitialTime - dt);
    if (entry->InitialTime > 0) continue;
    entry->CurInverseTime += dt;
    if (entry->CurInverseTime < entry->InverseTime) continue;
    entry->CurInverseTime = 0;
    entry->Execute();
  }
}

void TimerManager::ChangeTimeScale(float scale) {
  if (pauseCount > 0) {
    // Already paused: a pause adds to the count; another scale is the one to come back to.
    if (scale == 0)
      ++pauseCount;
    else
      curTimeScale = scale;
    return;
  }
  curTimeScale = Time::timeScale;
  Time::timeScale = scale;
  if (scale == 0) pauseCount = 1;
}

void TimerManager::RecoveryTimeScale() {
  if (pauseCount > 0 && --pauseCount > 0) return;  // another pause is still on
  Time::timeScale = curTimeScale;
}

void TimerManager::TempChangeTimeScale(float scale) { Time::timeScale = scale; }

void TimerManager::InitTimeScale() { Time::timeScale = 1; }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::TimerManager)
