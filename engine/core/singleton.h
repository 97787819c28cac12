// The two singleton shapes of the game's services.
//
//   Awake() { if (!ClaimInstance(Instance, this)) return; ... }
//     keeps the first instance; a second copy destroys its own object at creation.
//   World::FindOrCreate<T>(name): created on first use.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace bistro {

// True if `self` became (or already is) the instance. A live other instance
// makes `self` destroy its own object and return false. `persistent` keeps the
// instance across scene loads.
template <class T>
bool ClaimInstance(Ref<T>& instance, T* self, bool persistent = true) {
  T* current = instance.Get();
  if (current && current != self) {
    self->world().Destroy(&self->gameObject());
    return false;
  }
  instance = self;
  if (persistent) self->world().DontDestroyOnLoad(&self->gameObject());
  return true;
}

}  // namespace bistro
