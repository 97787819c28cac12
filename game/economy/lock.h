// Lock: a padlock prop that releases its Lockable when opened and may drop
// free. Nothing in the game opens it by itself; scenes wire it up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/lockable.h"

namespace bistro {

class Lock final : public Component {
  BISTRO_COMPONENT(Lock)
 public:
  Ref<Lockable> lockable;
  bool addUnlockRigidbody = false;  // the lock falls free when opened
  bool unlocked = false;
  Ref<Rigidbody> rb;
  Ref<MeshRenderer> topMeshRenderer;  // the lock's top, which can be tinted

  template <class V>
  void Fields(V& v) {
    v("lockable", lockable);
    v("addUnlockRigidbody", addUnlockRigidbody);
    v("unlocked", unlocked);
    v("rb", rb);
    v("topMeshRenderer", topMeshRenderer);
  }

  void Unlock();
  bool IsUnlocked() const { return unlocked; }
  void SetTopColor(const Color& color);
};

}  // namespace bistro
