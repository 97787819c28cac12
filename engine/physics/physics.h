// Scene queries and layer switches on the current world's physics.
//
// Queries see the colliders as of the last physics step (and those enabled
// since, at their current place): a transform moved by game code reaches the
// physics world at the next step.
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace bistro {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;  // the hit collider's attached body, or nullptr
  Transform* transform() const;  // the hit collider's transform
};

class Physics {
 public:
  static constexpr int kAllLayers = ~0;

  // The nearest collider along the ray within maxDistance on the masked layers.
  // A ray that starts inside a collider does not hit that collider.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kAllLayers, bool queryTriggers = false);
  // Every collider touching or inside the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                              bool queryTriggers = true);
  // Layers a and b stop (or start again) colliding and triggering with each other.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace bistro
