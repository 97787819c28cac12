#include "engine/physics/trigger_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <new>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace bistro::physics_internal {

namespace {

// The convex parts of one object: itself, or its compound's children (index, pose).
template <class F>
void ForEachPart(const btCollisionObject& o, F&& f) {
  const btCollisionShape* s = o.getCollisionShape();
  if (s->isCompound()) {
    const auto* c = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < c->getNumChildShapes(); ++i) {
      const btCollisionShape* child = c->getChildShape(i);
      if (child->isConvex()) f(i, static_cast<const btConvexShape&>(*child), o.getWorldTransform() * c->getChildTransform(i));
    }
  } else if (s->isConvex()) {
    f(-1, static_cast<const btConvexShape&>(*s), o.getWorldTransform());
  }
}

bool BoundsMeet(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  btVector3 minA, maxA, minB, maxB;
  a.getAabb(ta, minA, maxA);
  b.getAabb(tb, minB, maxB);
  return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

// The closest point to `p` on the segment from a to b.
btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  const btScalar t = len2 > 0 ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
  return a + ab * t;
}

// A capsule's core segment in world space.
void CapsuleSegment(const btCapsuleShape& c, const btTransform& t, btVector3& a, btVector3& b) {
  btVector3 half(0, 0, 0);
  half[c.getUpAxis()] = c.getHalfHeight();
  a = t * half;
  b = t * -half;
}

// A sphere against a box as Bullet's sphere-box test sees it: the box's core, the
// sphere's radius grown by the box's margin (so the corners are rounded by the margin).
bool SphereBox(const btSphereShape& s, const btTransform& ts, const btBoxShape& box, const btTransform& tb) {
  const btVector3 p = tb.invXform(ts.getOrigin());
  const btVector3& h = box.getHalfExtentsWithoutMargin();
  btVector3 q = p;
  for (int i = 0; i < 3; ++i) q[i] = btClamped(p[i], -h[i], h[i]);
  const btScalar r = s.getRadius() + box.getMargin();
  return (p - q).length2() <= r * r;
}

bool SphereCapsule(const btSphereShape& s, const btTransform& ts, const btCapsuleShape& c, const btTransform& tc) {
  btVector3 a, b;
  CapsuleSegment(c, tc, a, b);
  const btScalar r = s.getRadius() + c.getRadius();
  return (ClosestOnSegment(ts.getOrigin(), a, b) - ts.getOrigin()).length2() <= r * r;
}

// Whether two boxes (centres and axes from their poses, these half extents) are apart
// along one of the 15 axes that can part boxes. Near-parallel edges count as meeting.
bool BoxesApart(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb) {
  constexpr btScalar kParallel = btScalar(1e-6);
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  const btMatrix3x3 r = A.transposeTimes(B);  // b's axes in a's frame
  const btVector3 t = A.transpose() * (tb.getOrigin() - ta.getOrigin());
  btMatrix3x3 ar;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ar[i][j] = btFabs(r[i][j]) + kParallel;
  for (int i = 0; i < 3; ++i)
    if (btFabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return true;
  for (int j = 0; j < 3; ++j) {
    const btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (btFabs(d) > hb[j] + ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j]) return true;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar d = btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      const btScalar ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      const btScalar rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      if (d > ra + rb) return true;
    }
  }
  return false;
}

// The box that holds a shape whole, in the shape's own axes; false for a shape without one here.
bool HoldingBox(const btConvexShape& s, btVector3& half) {
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      half = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(s);
      half = btVector3(c.getRadius(), c.getRadius(), c.getRadius());
      half[c.getUpAxis()] += c.getHalfHeight();
      return true;
    }
    default:
      return false;
  }
}

// Boxes and capsules, before the exact test: apart when the boxes holding them are apart;
// two boxes whose cores meet are at distance 0. 1 overlap, 0 none, -1 not settled.
int BoxedOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  btVector3 ha, hb;
  if (!HoldingBox(a, ha) || !HoldingBox(b, hb)) return -1;
  if (BoxesApart(ta, ha, tb, hb)) return 0;
  if (a.getShapeType() != BOX_SHAPE_PROXYTYPE || b.getShapeType() != BOX_SHAPE_PROXYTYPE) return -1;
  // Cores a hair apart along an edge pair (the parallel allowance) are well within the margins.
  if (a.getMargin() + b.getMargin() < btScalar(1e-4)) return -1;
  const btVector3& ca = static_cast<const btBoxShape&>(a).getHalfExtentsWithoutMargin();
  const btVector3& cb = static_cast<const btBoxShape&>(b).getHalfExtentsWithoutMargin();
  for (int i = 0; i < 3; ++i)
    if (ca[i] < 0 || cb[i] < 0) return -1;
  return BoxesApart(ta, ca, tb, cb) ? -1 : 1;
}

}  // namespace

bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  const int ka = a.getShapeType(), kb = b.getShapeType();
  if (ka == SPHERE_SHAPE_PROXYTYPE) {
    const auto& sa = static_cast<const btSphereShape&>(a);
    if (kb == SPHERE_SHAPE_PROXYTYPE) {
      const btScalar r = sa.getRadius() + static_cast<const btSphereShape&>(b).getRadius();
      return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
    }
    if (kb == BOX_SHAPE_PROXYTYPE) return SphereBox(sa, ta, static_cast<const btBoxShape&>(b), tb);
    if (kb == CAPSULE_SHAPE_PROXYTYPE) return SphereCapsule(sa, ta, static_cast<const btCapsuleShape&>(b), tb);
  } else if (kb == SPHERE_SHAPE_PROXYTYPE) {
    return ConvexOverlap(b, tb, a, ta);
  }
  if (const int boxed = BoxedOverlap(a, ta, b, tb); boxed >= 0) return boxed == 1;
  // The distance between the shapes' cores (margins left out), against the two margins.
  btGjkEpaSolver2::sResults res;
  const btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, res)) return res.distance <= a.getMargin() + b.getMargin();
  if (res.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  // GJK gave up (a degenerate case): ask the full test.
  return btGjkEpaSolver2::Penetration(&a, ta, &b, tb, guess, res);
}

void TriggerOverlap::Test(const btCollisionObject& a, const btCollisionObject& b) {
  touching_.clear();
  ForEachPart(a, [&](int ia, const btConvexShape& sa, const btTransform& ta) {
    ForEachPart(b, [&](int ib, const btConvexShape& sb, const btTransform& tb) {
      if (BoundsMeet(sa, ta, sb, tb) && ConvexOverlap(sa, ta, sb, tb)) touching_.emplace_back(ia, ib);
    });
  });
}

void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!IsTriggerPair(*a, *b)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (!dispatcher.needsCollision(a, b)) return;
  if (!pair.m_algorithm) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = &dispatcher;
    void* mem = dispatcher.allocateCollisionAlgorithm(sizeof(TriggerOverlap));
    pair.m_algorithm = new (mem) TriggerOverlap(ci);
  }
  static_cast<TriggerOverlap*>(pair.m_algorithm)->Test(*a, *b);
}

}  // namespace bistro::physics_internal
