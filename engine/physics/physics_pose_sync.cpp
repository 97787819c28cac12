// Each step's reading of colliders and bodies into Bullet (structure changes, moved
// transforms, drag) and the dynamic bodies' poses written back to their transforms.
#include "engine/physics/physics_world_impl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace bistro {

namespace {

// A setting that differs from what Bullet was given (a NaN stays "the same NaN": re-applying
// it every step would keep the body from ever falling asleep).
bool Changed(float now, float given) { return !(now == given) && !(std::isnan(now) && std::isnan(given)); }

}  // namespace

// The collider's own numbers that shape its volume, besides the transforms.
std::array<float, 6> PhysicsWorld::Impl::SizesOf(const Collider& col) {
  const Vector3& m = col.center;
  if (const auto* box = dynamic_cast<const BoxCollider*>(&col)) return {m.x, m.y, m.z, box->size.x, box->size.y, box->size.z};
  if (const auto* ball = dynamic_cast<const SphereCollider*>(&col)) return {m.x, m.y, m.z, ball->radius, 0, 0};
  if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&col))
    return {m.x, m.y, m.z, cap->radius, cap->height, static_cast<float>(cap->direction)};
  return {m.x, m.y, m.z, 0, 0, 0};
}
std::array<float, 6> PhysicsWorld::Impl::SizesOf(const Collider& col, ColliderKind kind) {
  const Vector3& m = col.center;
  switch (kind) {
    case ColliderKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(col);
      return {m.x, m.y, m.z, box.size.x, box.size.y, box.size.z};
    }
    case ColliderKind::Sphere:
      return {m.x, m.y, m.z, static_cast<const SphereCollider&>(col).radius, 0, 0};
    case ColliderKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(col);
      return {m.x, m.y, m.z, cap.radius, cap.height, static_cast<float>(cap.direction)};
    }
  }
  return SizesOf(col);
}

// This step's world volume of `c`, worked out again only when something it depends on changed.
// (Exact: a NaN anywhere never compares equal, so it is worked out again every time.)
void PhysicsWorld::Impl::ReadShape(ColliderRec& c) {
  const Collider& col = *c.collider;
  const std::array<float, 6> sizes = c.hasNow ? SizesOf(col, c.now.kind) : SizesOf(col);
  const uint64_t version = col.transform().worldVersion();
  if (c.hasNow && sizes == c.sizes && version == c.transformVersion) return;
  c.now = col.WorldShape();
  c.sizes = SizesOf(col, c.now.kind);
  c.transformVersion = version;
  c.hasNow = true;
}

// Trigger flag, layer and size changes that need a new place in Bullet.
void PhysicsWorld::Impl::SyncStructure() {
  for (auto& cp : colliders) {
    ColliderRec& c = *cp;
    if (!c.used || c.place == Place::Pending) continue;
    Collider& col = *c.collider;
    ReadShape(c);
    const int layer = col.gameObject().layer;
    if (col.isTrigger != c.trigger || !c.now.SameSize(c.shape) ||
        (layer != c.layer && c.place == Place::Own)) {
      Detach(c);
      Queue(c);
      continue;
    }
    c.layer = layer;
    // The body's own shape sits at its offset: a centre that moved needs the body rebuilt.
    if (c.place == Place::Child && !c.body->compound && c.childIndex == 0 && c.body->body &&
        !SameOffset(SolidOffset(*c.body, c), c.body->offset))
      RebuildBody(*c.body);
  }
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    if (!b.used || !b.body) continue;
    Rigidbody& rb = *b.rb;
    const int layer = rb.gameObject().layer;
    if (rb.isKinematic != b.kinematic || layer != b.layer) {
      b.layer = layer;
      RebuildBody(b);
    } else if (Changed(rb.mass, b.mass) || rb.useGravity != b.gravity || rb.constraints != b.constraints) {
      ApplyBodySettings(b);
    }
  }
}

void PhysicsWorld::Impl::SyncPoses(float dt) {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    if (!b.used || !b.inWorld) continue;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    Transform& t = rb.transform();
    // A kinematic MovePosition sweeps (Bullet derives the body's velocity from the move, so it
    // pushes); any other change of the transform is a teleport.
    const bool sweep = b.kinematic && (rb.hasMovePosition_ || rb.hasMoveRotation_);
    if (rb.hasMovePosition_ && Finite(rb.movePosition_)) t.SetPosition(rb.movePosition_);
    if (rb.hasMoveRotation_ && Finite(rb.moveRotation_)) t.SetRotation(rb.moveRotation_);
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if ((p != b.lastPos || q != b.lastRot) && Finite(p) && Finite(q)) {
      body.setWorldTransform(Pose(p, q, b.offset));
      if (!sweep) body.setInterpolationWorldTransform(body.getWorldTransform());
      if (!b.kinematic) body.activate(true);
      b.lastPos = p;
      b.lastRot = q;
    }
    b.wasActive = !b.kinematic && body.isActive();
    if (b.wasActive && (rb.drag > 0 || rb.angularDrag > 0)) {
      body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + std::max(0.0f, rb.drag) * dt)));
      body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + std::max(0.0f, rb.angularDrag) * dt)));
    }
  }
  for (auto& cp : colliders) {
    ColliderRec& c = *cp;
    if (!c.used || c.place == Place::Pending) continue;
    const ColliderShape& s = c.now;
    if (c.place == Place::Own) {
      const bool moved = !(s.center == c.shape.center && s.rotation == c.shape.rotation) && Finite(s.center) &&
                         Finite(s.rotation);
      if (moved) {
        c.shape = s;
        c.object->setWorldTransform(Pose(s.center, s.rotation));
        if (!c.body) {
          world.updateSingleAabb(c.object.get());
          Wake(c);
        }
      }
      if (c.body) FollowBody(c, moved);
    } else {
      BodyRec& b = *c.body;
      if (c.childIndex < 0 || !b.compound) {
        c.shape = s;
        continue;  // the body's own shape: it moves with the body
      }
      btTransform local = LocalPose(b, s);
      // Going through world space and back leaves rounding noise as the body turns: only a
      // real move of the collider in its body counts (else the body could never fall asleep).
      if (SamePlace(local, c.local)) continue;
      c.local = local;
      c.shape = s;
      b.compound->updateChildTransform(c.childIndex, local, true);
      if (!b.kinematic) b.body->activate(true);
    }
  }
}

bool PhysicsWorld::Impl::SamePlace(const btTransform& a, const btTransform& b) {
  constexpr float kSame = 1e-5f;  // metres, and quaternion components
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  const float dq = std::min((qa - qb).length(), (qa + qb).length());
  return (a.getOrigin() - b.getOrigin()).length() <= kSame && dq <= kSame;
}

// A trigger riding a dynamic body sleeps with it: Bullet then skips its pairs with other
// sleepers (the floor, resting coins), which keep their overlaps as they were. It wakes with
// the body, or for one step when it moved on its own.
void PhysicsWorld::Impl::FollowBody(ColliderRec& c, bool moved) {
  const BodyRec& b = *c.body;
  int want = DISABLE_DEACTIVATION;
  if (!b.kinematic && b.body && b.inWorld)
    want = b.body->isActive() || moved || c.justPlaced ? ACTIVE_TAG : ISLAND_SLEEPING;
  c.justPlaced = false;
  if (c.object->getActivationState() != want) c.object->forceActivationState(want);
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    if (!b.used || !b.inWorld || b.kinematic) continue;
    if (!b.wasActive && !b.body->isActive()) continue;
    const btTransform& w = b.body->getWorldTransform();
    Transform& t = b.rb->transform();
    t.SetPositionAndRotation(ObjectOrigin(w, b.offset), FromBt(w.getRotation()));
    b.lastPos = t.position();
    b.lastRot = t.rotation();
  }
}

}  // namespace bistro
