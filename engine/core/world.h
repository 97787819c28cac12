// World: owns every object, drives the lifecycle and the frame.
//
// Frame order (Step):
//   1. a pending scene load happens (SceneLoad systems);
//   2. fixed steps while scaled time allows: FixedUpdate, then PhysicsStep
//      systems (Bullet step, trigger calls), then WaitForFixedUpdate routines;
//   3. input is sampled (Input systems);
//   4. Start of components that have not started, in creation order;
//   5. Update, by execution order, then creation order (depth-first);
//   6. due delayed calls, then routines;
//   7. tweens (Tweens systems);
//   8. LateUpdate;
//   9. drawing (Draw systems);
//  10. deferred destroys, then EndOfFrame systems (the store commit).
//
// Scenes: every root object belongs to a scene; unloading a scene destroys
// its roots. Objects kept across loads live in the persistent scene (id 0).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/invoke.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"

namespace bistro {

class World {
 public:
  static constexpr int kPersistentScene = 0;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that free functions and Ref-less lookups use (the newest one alive).
  static World* Current() { return current_; }

  // ---- objects
  // A live object in the active scene (or under `parent`).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // A template object: part of a loaded asset, never active; `parent` must be a template too.
  GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);

  // Copies `original` and its subtree. References inside the copy point into the copy.
  // The copy's creation steps (Awake, OnEnable) have run when this returns.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  template <class T>
  T* Instantiate(const T& component, Transform* parent = nullptr) {
    return CopyOfComponent(component, Instantiate(component.gameObject(), parent));
  }
  template <class T>
  T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation,
                 Transform* parent = nullptr) {
    return CopyOfComponent(component, Instantiate(component.gameObject(), position, rotation, parent));
  }

  // Copies of several trees made as one: references from one copied tree into another
  // point to the copies, and no creation step runs until every copy exists (scene loads).
  std::vector<GameObject*> InstantiateAll(const std::vector<const GameObject*>& originals);
  // A template copy of `original` under `templateParent` (nested templates in asset files).
  GameObject* CloneTemplate(const GameObject& original, Transform* templateParent);

  // Deferred to the end of the frame (or of the frame in which `delay` has passed).
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (!o || o->destroyed_ || o->isTemplate_) continue;
      if (!includeInactive && !o->activeInHierarchy_) continue;
      for (auto& c : o->components_)
        if (auto* t = c->template As<T>()) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (!o || o->destroyed_ || o->isTemplate_) continue;
      if (!includeInactive && !o->activeInHierarchy_) continue;
      for (auto& c : o->components_)
        if (auto* t = c->template As<T>()) return t;
    }
    return nullptr;
  }
  // The existing T, or a new object `name` with a T (kept across scene loads when `persistent`).
  template <class T>
  T* FindOrCreate(const std::string& name, bool persistent = true) {
    if (T* t = FindObjectOfType<T>(true)) return t;
    GameObject* go = CreateGameObject(name);
    if (persistent) DontDestroyOnLoad(go);
    return go->AddComponent<T>();
  }
  // An active object by name, or by path from a root ("Level/Kitchen").
  GameObject* Find(std::string_view nameOrPath) const;
  std::vector<GameObject*> Roots(int sceneId) const;
  const std::vector<GameObject*>& AllRoots() const { return roots_; }  // every live root, all scenes
  int ObjectCount() const;

  // ---- scenes
  int CreateScene(std::string name);  // becomes the active scene
  void SetActiveScene(int sceneId);
  int activeScene() const { return activeScene_; }
  std::string SceneName(int sceneId) const;
  void UnloadScene(int sceneId);  // destroys its roots now

  // ---- frame
  void Step(float frameSeconds);
  void RunFrames(int frames, float frameSeconds);
  void SetApplicationFocus(bool focused);
  // Step 5 alone: every started, enabled and active component's Update (benchmarks, tools).
  void RunUpdatePass();

  // ---- services
  InvokeScheduler& invokes() { return invokes_; }
  RoutineScheduler& routines() { return routines_; }
  template <class S, class... Args>
  S& GetSystem(Args&&... args) {
    auto it = systemIndex_.find(typeid(S));
    if (it != systemIndex_.end()) return static_cast<S&>(*it->second);
    auto sys = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *sys;
    AddSystem(typeid(S), std::move(sys));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    auto it = systemIndex_.find(typeid(S));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  GameObject* NewObject(std::string name, Transform* parent, bool isTemplate);
  GameObject* CloneTree(const GameObject& src, Transform* parent, CloneMap& map, std::vector<GameObject*>& made,
                        bool asTemplate);
  GameObject* CloneWithFields(const GameObject& original, CloneMap& map, Transform* parent = nullptr,
                              bool asTemplate = false);
  void CopyAllFields(const std::vector<const GameObject*>& originals, const std::vector<GameObject*>& copies,
                     const CloneMap& map);
  void RegisterTree(GameObject& root);
  GameObject* FinishInstantiate(GameObject* copy, Transform* parent, const std::pair<Vector3, Quaternion>* place);
  template <class T>
  static T* CopyOfComponent(const T& original, GameObject* copyRoot);

  void Register(Component* c);
  void Unregister(Component* c);
  void Awaken(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RefreshActive(GameObject& go, bool parentActive);
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  void RunStarts();
  template <class F>
  void ForEachUpdatable(FrameHook hook, F&& f);
  void CompactLists();
  void RootsChanged(GameObject& go);
  void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> sys);
  void RunSystems(FramePhase phase);
  void ProcessDestroys();

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where destroyed
  std::vector<GameObject*> roots_;                   // live roots, in order
  // Per frame call: execution order -> the components whose type defines that call, by
  // registration (creation) order; null where unregistered until the next compaction.
  std::map<int, std::vector<Component*>> lists_[kFrameHookCount];
  // Enabled and not yet started, in the order they were first enabled; those disabled again
  // wait here for their next enable. Null where unregistered until the next pass compacts it.
  std::vector<Component*> pendingStart_;
  bool startsDue_ = false;  // since the last pass: one of them was enabled, or one removed
  std::vector<ObjectId> destroyQueue_;
  struct DelayedDestroy {
    ObjectId id;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  uint64_t nextSeq_ = 1;
  int holes_ = 0;
  double fixedAccumulator_ = 0;

  struct SceneInfo {
    std::string name;
  };
  std::map<int, SceneInfo> scenes_;
  int activeScene_ = 0;
  int nextScene_ = 1;

  InvokeScheduler invokes_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, WorldSystem*> systemIndex_;

  World* previous_ = nullptr;
  static inline World* current_ = nullptr;
};

template <class T>
T* World::CopyOfComponent(const T& original, GameObject* copyRoot) {
  if (!copyRoot) return nullptr;
  // The copy of a root component sits at the same index on the copied root.
  const auto& src = original.gameObject().components();
  for (size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == &original) return dynamic_cast<T*>(copyRoot->components()[i].get());
  return nullptr;
}

// Unity-style free functions on the current world.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
  return World::Current()->Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
  return World::Current()->Instantiate(original, position, rotation, parent);
}
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
  return World::Current()->Instantiate(component, parent);
}
template <class T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
  return World::Current()->Instantiate(component, position, rotation, parent);
}
inline void Destroy(GameObject* object, float delay = 0) { World::Current()->Destroy(object, delay); }
inline void Destroy(Component* component, float delay = 0) { World::Current()->Destroy(component, delay); }
inline void DontDestroyOnLoad(GameObject* object) { World::Current()->DontDestroyOnLoad(object); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current()->FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current()->FindObjectOfType<T>(includeInactive);
}

}  // namespace bistro
