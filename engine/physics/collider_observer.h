// Something outside physics that keeps its own picture of the colliders (the
// navigation mesh follows what appears and disappears). PhysicsWorld tells it,
// at that moment, when a collider enters the world (its OnEnable) and when it
// leaves (OnDisable, or destroyed). A call must not enable, disable or destroy
// colliders itself.
#pragma once

namespace bistro {

class Collider;

class ColliderObserver {
 public:
  virtual void ColliderAdded(Collider& collider) = 0;
  virtual void ColliderRemoved(Collider& collider) = 0;
  // The physics world is being destroyed: it calls no more and must not be called.
  virtual void PhysicsWorldGone() = 0;

 protected:
  ~ColliderObserver() = default;
};

}  // namespace bistro
