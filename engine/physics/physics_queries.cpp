// Raycast and OverlapSphere against the Bullet world.
#include "engine/physics/physics_world_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"

namespace bistro {

namespace {

constexpr float kMaxRayLength = 1e5f;  // an endless ray, as far as float precision allows

bool Wanted(const ColliderRec& c, int layerMask, bool queryTriggers) {
  if (c.layer < 0 || c.layer >= Layers::kCount) return false;  // an object on no real layer
  // With layer 9 and a mask of 512 the shift gives 1, so the layer is in. The mask is made
  // unsigned so that bit 31 shifts down like the others, and the test above keeps a negative shift
  // count out.
  return (static_cast<uint32_t>(layerMask) >> c.layer & 1u) && (queryTriggers || !c.trigger);
}

// Whether a Bullet object may hold a collider the query wants (a body's parts are checked one by one).
bool MayWant(const btBroadphaseProxy* proxy, int layerMask, bool queryTriggers) {
  const Handle* h = HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!h || h->ground) return false;
  if (h->collider) return Wanted(*h->collider, layerMask, queryTriggers);
  // A body's handle names no single collider, so a body with solids passes here and the result
  // callbacks test the part that was hit.
  return h->body && !h->solidless;
}

struct NearestRay : btCollisionWorld::RayResultCallback {
  int layerMask;
  bool queryTriggers;
  ColliderRec* hit = nullptr;
  btVector3 normal;
  NearestRay(int mask, bool triggers) : layerMask(mask), queryTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayWant(proxy, layerMask, queryTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Handle* h = HandleOf(r.m_collisionObject);
    // For a compound shape Bullet gives the child's index in m_triangleIndex; without shape info
    // the index is -1.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = h ? PhysicsWorld::Impl::ColliderAt(*h, child) : nullptr;
    // A refused hit leaves the closest fraction as it was, so an unwanted collider in front does
    // not hide a wanted one behind it.
    if (!c || !Wanted(*c, layerMask, queryTriggers) || r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct Touching : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  int layerMask;
  bool queryTriggers;
  std::vector<ColliderRec*> hits;
  Touching(const btCollisionObject* p, int mask, bool triggers) : probe(p), layerMask(mask), queryTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayWant(proxy, layerMask, queryTriggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    // The probe can be on either side of the pair, so the other object and its child index must be
    // taken from the same side.
    const bool probeFirst = w0->getCollisionObject() == probe;
    const Handle* h = HandleOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
    ColliderRec* c = h ? PhysicsWorld::Impl::ColliderAt(*h, probeFirst ? index1 : index0) : nullptr;
    if (c && Wanted(*c, layerMask, queryTriggers)) hits.push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           int layerMask, bool queryTriggers) {
  hit = RaycastHit{};
  const float length = math::Magnitude(direction);
  // The comparisons are negated so that a NaN distance is turned down too; an infinite one passes
  // and is cut to kMaxRayLength below.
  if (!Finite(origin) || !Finite(direction) || !(length > 1e-12f) || !(maxDistance > 0)) return false;
  // Colliders still waiting in the queue go into Bullet first, so a query between steps finds
  // them.
  impl_->Flush();
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  NearestRay cb(layerMask, queryTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hit) return false;
  hit.collider = cb.hit->collider;
  // The fraction runs along the cut ray, not along maxDistance: a hit at 0.25 of a reach of 10
  // lies 2.5 away.
  hit.distance = cb.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = math::Normalized(FromBt(cb.normal));
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   bool queryTriggers) {
  std::vector<Collider*> out;
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return out;
  impl_->Flush();
  // A radius of 0 is accepted and raised to the least extent, so the probe keeps some volume.
  btSphereShape sphere(std::max(radius, collider_shape::kMinExtent));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(Pose(center, math::kIdentity));
  Touching cb(&probe, layerMask, queryTriggers);
  impl_->world.contactTest(&probe, cb);
  // One collider can be hit at several contact points. Sorting by creation order puts its repeats
  // side by side, as unique needs, and frees the result from the order Bullet reports in.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; });
  cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end()), cb.hits.end());
  for (ColliderRec* c : cb.hits) out.push_back(c->collider);
  return out;
}

}  // namespace bistro
