// Scenes from assets/scenes/NAME.json ({"objects": [...]}, the template format).
//
// LoadScene is deferred to step 1 of the next frame. A single load first
// commits the store (the beforeLoad hooks), unloads every object that is not
// kept across loads, puts the statics of one scene back (StaticState), then
// builds the whole scene so that every object's creation steps run before any
// Start. LoadSceneAsync parses in one frame
// (progress 0.9) and builds in the next (progress 1, done).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace bistro {

enum class LoadSceneMode { Single, Additive };

struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool failed = false;
  std::vector<std::function<void()>> completed;
};

class SceneManager : public WorldSystem {
 public:
  static SceneManager& Get();  // of the current world

  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static void UnloadScene(const std::string& name);
  static std::string ActiveSceneName();

  // Builds `name` now (start-up, tests). False when the scene file is missing or broken.
  bool LoadNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  std::vector<std::function<void()>> beforeLoad;                                  // e.g. the store commit
  std::vector<std::function<void(const std::string&, LoadSceneMode)>> sceneLoaded;

  void OnPhase(FramePhase phase, World& world) override;
  int Priority() const override { return -100; }

 private:
  struct Request {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    bool parsed = false;
  };
  bool Parse(const std::string& name, std::vector<GameObject*>& templates);
  bool Build(const std::string& name, LoadSceneMode mode, const std::vector<GameObject*>& templates);

  std::vector<Request> requests_;
  std::map<int, std::string> loadedScenes_;
};

}  // namespace bistro
