// Trigger overlaps as a yes or no: Bullet's pairs with a trigger side skip contact
// generation (no manifold, no penetration depth) and get a plain overlap test instead.
//
// The dispatcher's near callback hands a trigger pair a TriggerOverlap in place of a
// collision algorithm; each time Bullet would compute the pair (one side awake) the
// overlap is tested again, shape by shape (a compound's children one by one, their
// child indices kept). A pair of sleeping objects is not tested again and keeps what it
// found, and the pair goes with its broadphase pair when the bounds part.
// Two convex volumes overlap when the distance between them (margins included) is at
// most 0: where a contact point would have a distance <= 0. Spheres against spheres,
// boxes and capsules are worked out directly; boxes and capsules first by the boxes
// holding them (apart, or two boxes' cores meeting); every other pair by GJK between
// the shapes' cores.
#pragma once

#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace bistro::physics_internal {

class TriggerOverlap final : public btCollisionAlgorithm {
 public:
  explicit TriggerOverlap(const btCollisionAlgorithmConstructionInfo& ci) : btCollisionAlgorithm(ci) {}
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                        btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}

  // Tests the two objects again.
  void Test(const btCollisionObject& a, const btCollisionObject& b);
  // The touching parts, as (child index on a, on b); -1 for an object that is one shape.
  const std::vector<std::pair<int, int>>& touching() const { return touching_; }

 private:
  std::vector<std::pair<int, int>> touching_;
};

// True when one of the two objects is a trigger (its pairs take the overlap path).
inline bool IsTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
  return ((a.getCollisionFlags() | b.getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// The near callback to install on the dispatcher: trigger pairs get a TriggerOverlap,
// every other pair Bullet's own contact generation.
void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// The overlap test of two convex shapes at these poses.
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);

}  // namespace bistro::physics_internal
