// Orvel::Singleton<T>: a component base with one live instance per run. The
// instance is made on first use (a new object named after the type) or is the
// first copy created in a scene; either way its Init runs once.
#pragma once

#include <mutex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/world.h"

namespace bistro::Orvel {

template <class T>
class Singleton : public Component {
 public:
  static inline bool IsDestroy = false;  // never set: kept for callers that ask

  static T* Instance() {
    if (IsDestroy) return nullptr;
    if (T* live = instance_.Get()) return live;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (T* live = instance_.Get()) return live;
    World* world = World::Current();
    if (!world) return nullptr;
    GameObject* go = world->CreateGameObject(T::kTypeName);
    // Awake of the new component claims the instance and runs Init.
    go->AddComponent<T>();
    return instance_.Get();
  }

  void Awake() override { Create(); }
  virtual void Create() {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (instance_.Get()) return;
    instance_ = static_cast<T*>(this);
    Init();
  }
  virtual void Init() {}
  virtual void Build() {}

 private:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static inline Ref<T> instance_;
  BISTRO_STATIC_RESET(Singleton<T>::instance_, World);
};

}  // namespace bistro::Orvel
