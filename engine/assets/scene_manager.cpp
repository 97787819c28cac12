#include "engine/assets/scene_manager.h"

#include "engine/assets/asset_roots.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"

namespace bistro {

SceneManager& SceneManager::Get() { return World::Current()->GetSystem<SceneManager>(); }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Get().requests_.push_back({name, mode, nullptr, false});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  Get().requests_.push_back({name, mode, op, false});
  return op;
}

void SceneManager::UnloadScene(const std::string& name) {
  SceneManager& sm = Get();
  World& w = *World::Current();
  for (auto it = sm.loadedScenes_.begin(); it != sm.loadedScenes_.end(); ++it)
    if (it->second == name) {
      w.UnloadScene(it->first);
      sm.loadedScenes_.erase(it);
      return;
    }
}

std::string SceneManager::ActiveSceneName() { return World::Current()->SceneName(World::Current()->activeScene()); }

bool SceneManager::Parse(const std::string& name, std::vector<GameObject*>& templates) {
  std::vector<std::string> errors;
  const std::string asset = "scenes/" + name;
  templates = World::Current()->GetSystem<AssetCache>().LoadAll(asset, errors);
  if (!templates.empty()) return true;
  // An empty "objects" list fails without a message of its own, so one is added here.
  if (errors.empty()) errors.push_back(asset + ".json: the scene holds no objects");
  Resources::ReportFatal(errors);
  return false;
}

bool SceneManager::Build(const std::string& name, LoadSceneMode mode, const std::vector<GameObject*>& templates) {
  World& w = *World::Current();
  for (auto& hook : beforeLoad) hook();
  if (mode == LoadSceneMode::Single) {
    for (auto& [id, sceneName] : loadedScenes_) w.UnloadScene(id);
    loadedScenes_.clear();
    // Objects made before any scene load (the first scene of the world) go too.
    for (GameObject* r : w.Roots(w.activeScene())) w.DestroyImmediate(r);
    StaticState::ResetForSceneLoad();
  }
  int id = w.CreateScene(name);
  loadedScenes_[id] = name;
  std::vector<const GameObject*> originals(templates.begin(), templates.end());
  w.InstantiateAll(originals);
  for (auto& hook : sceneLoaded) hook(name, mode);
  return true;
}

bool SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
  std::vector<GameObject*> templates;
  if (!Parse(name, templates)) return false;
  return Build(name, mode, templates);
}

void SceneManager::OnPhase(FramePhase phase, World&) {
  if (phase != FramePhase::SceneLoad || requests_.empty()) return;
  std::vector<Request> now;
  // Requests that hooks or callbacks add meanwhile land in the emptied list and wait for the next
  // pass; adding to the list being walked could invalidate the loop.
  now.swap(requests_);
  for (Request& r : now) {
    std::vector<GameObject*> templates;
    if (r.op && !r.parsed) {
      // Async: parse this frame, build the next.
      if (!Parse(r.name, templates)) {
        r.op->failed = r.op->isDone = true;
        continue;
      }
      r.op->progress = 0.9f;
      r.parsed = true;
      // Moved last, since r.op is null afterwards.
      requests_.push_back(std::move(r));
      continue;
    }
    // For an async request this second Parse normally finds the objects in the cache.
    bool ok = Parse(r.name, templates) && Build(r.name, r.mode, templates);
    if (r.op) {
      r.op->progress = 1;
      r.op->isDone = true;
      r.op->failed = !ok;
      for (auto& f : r.op->completed) f();
    }
  }
}

}  // namespace bistro
