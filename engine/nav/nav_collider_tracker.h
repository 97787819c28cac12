// What stands on a baked level now: the nav-static solid colliders under its
// root that are active and enabled. PhysicsWorld says when a collider enters
// or leaves (collider_observer.h); once a frame Update hands NavMesh the x/z
// areas whose tiles must be rasterized again:
//   - where a followed collider left (disabled, deactivated, destroyed);
//   - where one joined (shown, enabled, or made under the root), taken at the
//     frame's update, so that a copy parented after it was made still counts;
//   - while one that joined lately changes its bounds (a station popping in
//     with a scale tween), both its old and new bounds: every kRecheckSeconds
//     of game time while they keep changing, and at once when they come to
//     rest, so the size it ends at is what blocks. It is looked at until its
//     bounds have stayed the same for kSettleSeconds.
// A collider that moves while it is not watched is not noticed. Internal to engine/nav.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/collider_observer.h"

namespace bistro {

class Collider;
class GameObject;
class PhysicsWorld;
struct NavGeometry;

struct NavArea {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
};

class NavColliderTracker final : public ColliderObserver {
 public:
  static constexpr float kRecheckSeconds = 0.1f;
  static constexpr float kSettleSeconds = 1.0f;

  NavColliderTracker() = default;
  ~NavColliderTracker();
  NavColliderTracker(const NavColliderTracker&) = delete;
  NavColliderTracker& operator=(const NavColliderTracker&) = delete;

  // Follows the colliders under `root` from now on, starting with those shown now (as baked).
  void Follow(GameObject& root);
  void Stop();

  // Appends the areas that changed since the last call; `dt` is the frame's game time.
  void Update(float dt, std::vector<NavArea>& changed);
  // Adds the solids of the followed colliders whose bounds meet the x/z box [min, max],
  // in creation order (warnings for those left out go into the geometry).
  void Collect(const Vector3& min, const Vector3& max, NavGeometry& geometry) const;

  // Told of every destroyed object: following stops with the root.
  void ObjectDestroyed(const GameObject& object);

  void ColliderAdded(Collider& collider) override;
  void ColliderRemoved(Collider& collider) override;
  void PhysicsWorldGone() override { physics_ = nullptr; }

 private:
  struct Entry {
    Collider* collider;
    NavArea bounds;         // as last rasterized
    NavArea seen;           // in the last update
    float quiet = 0;        // game seconds since the bounds last changed
    float sinceRaster = 0;  // game seconds since they were last rasterized
    bool watched = true;
  };
  void Track(Collider& c);
  void Untrack(Collider& c);

  GameObject* root_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  std::vector<Entry> entries_;
  std::unordered_map<const Collider*, size_t> index_;  // into entries_
  std::vector<Collider*> joined_;                      // entered since the last update
  std::vector<NavArea> areas_;                         // where followed ones joined or left since then
};

}  // namespace bistro
