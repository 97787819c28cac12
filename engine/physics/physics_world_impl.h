// The Bullet side of the physics world.
//
// Records. Every enabled collider has a ColliderRec and every enabled body a
// BodyRec, in slot tables with generations (pairs and events name them by
// slot + generation). Enabling only queues a record; the queue is flushed at
// the start of the next step (or before a query), when every collider looks up
// its body: by then all components of a freshly activated object are enabled,
// whatever their order. Disabling takes the record out of Bullet at once.
//
// Placement in Bullet:
//   collider without a body     its own static btCollisionObject (sleeping, so
//                               Bullet skips its bounds until it moves);
//   trigger with a body         its own kinematic-flagged object that follows
//                               its transform, asleep while its body sleeps;
//   solid collider with a body  a child of the body's btCompoundShape, or the
//                               body's shape itself when it is the only one and
//                               on the body's object (the Bullet body's origin
//                               then sits at the collider's centre).
// Each Bullet object's user pointer is a Handle that the pair filter, the
// trigger scan and the queries read.
//
// Overlaps are read after the step from Bullet's trigger pairs, which skip
// contact generation for a yes-or-no overlap test (trigger_overlap.h): a pair
// overlaps where a contact point would have a distance <= 0. A static collider that was added or moved is kept
// awake for one step, so that bodies asleep inside it get their contacts
// computed; a trigger on a dynamic body sleeps and wakes with it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_calls.h"

namespace bistro {

// Shared by the physics world's own sources (only they see Bullet).
namespace physics_internal {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
inline btTransform Pose(const Vector3& p, const Quaternion& q, const btVector3& offset) {
  btTransform t = Pose(p, q);
  t.setOrigin(t.getOrigin() + t.getBasis() * offset);
  return t;
}
// The object's place from the body's (the inverse of the above).
inline Vector3 ObjectOrigin(const btTransform& body, const btVector3& offset) {
  return FromBt(body.getOrigin() - body.getBasis() * offset);
}

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Quaternion& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

struct ColliderRec;
struct BodyRec;

// What a Bullet object stands for.
struct Handle {
  ColliderRec* collider = nullptr;  // a collider with its own Bullet object
  BodyRec* body = nullptr;          // a body: the collider comes from the contact's child index
  BodyRec* owner = nullptr;         // the body this belongs to: parts of one body never pair
  int layer = 0;
  bool trigger = false;
  bool hasBody = false;
  bool dynamic = false;
  bool solidless = false;  // a body without solid colliders meets nothing
  bool ground = false;
};

enum class Place { Pending, Own, Child };

struct ColliderRec {
  Collider* collider = nullptr;  // valid while used: it leaves in its OnDisable
  ObjectId id;
  uint64_t order = 0;
  uint32_t slot = 0;
  uint32_t gen = 1;
  bool used = false;
  Place place = Place::Pending;
  BodyRec* body = nullptr;
  ColliderShape shape;     // world volume as last given to Bullet
  ColliderShape now;       // this step's, read once per step
  bool trigger = false;
  int layer = 0;
  bool onBodyObject = false;  // sits on its body's own object
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;  // Place::Own
  btTransform local = btTransform::getIdentity();  // Place::Child: pose in the body
  int childIndex = -1;
  bool justPlaced = false;  // Place::Own on a body: computed in its first step whatever the body does
  Handle handle;
  // What `now` was worked out from: the collider's own sizes and its transform's world
  // version (Transform::worldVersion). The world volume depends on nothing else, so while
  // these read the same it is the same.
  uint64_t transformVersion = 0;
  std::array<float, 6> sizes{};
  bool hasNow = false;
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  ObjectId id;
  uint32_t slot = 0;
  uint32_t gen = 1;
  bool used = false;
  bool inWorld = false;
  std::unique_ptr<btRigidBody> body;  // null until built
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRec*> solids;    // compound children, in child order
  std::vector<ColliderRec*> triggers;  // attached triggers with their own objects
  // Settings as given to Bullet.
  float mass = 1;
  bool kinematic = false;
  bool gravity = true;
  int constraints = 0;
  int layer = 0;
  bool massWarned = false;
  bool wasActive = false;
  // The transform pose after the last sync: a difference means game code moved it.
  Vector3 lastPos{0, 0, 0};
  Quaternion lastRot{1, 0, 0, 0};
  // A lone solid off the object's origin is the body's own shape, the body's origin at its
  // centre: Bullet's pose is the object's pose moved by this (in the object's axes).
  btVector3 offset{0, 0, 0};
  Handle handle;
};

template <class Rec>
struct Pending {
  Rec* rec;
  uint32_t gen;
};

inline const Handle* HandleOf(const btCollisionObject* o) {
  return o ? static_cast<const Handle*>(o->getUserPointer()) : nullptr;
}

struct PairFilter : btOverlapFilterCallback {
  const LayerMatrix* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace physics_internal

using namespace physics_internal;

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  PairFilter filter;
  PhysicsSettings settings;

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<uint32_t> freeColliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<uint32_t> freeBodies;
  int colliderCount = 0;
  int bodyCount = 0;

  std::vector<Pending<ColliderRec>> pendingColliders;
  std::vector<Pending<BodyRec>> pendingBodies;
  std::vector<Pending<BodyRec>> dirtyBodies;  // solids were added: the shape is rebuilt at the end of the flush
  std::vector<ColliderRec*> wokenStatics;     // awake for this step only
  bool refilterAll = false;

  std::unique_ptr<btStaticPlaneShape> groundShape;
  std::unique_ptr<btCollisionObject> ground;
  Handle groundHandle;

  struct Directory final : ColliderDirectory {
    const Impl* impl;
    explicit Directory(const Impl* i) : impl(i) {}
    ObjectId Live(uint32_t slot, uint32_t gen) const override {
      const ColliderRec* r = impl->LiveCollider(slot, gen);
      return r ? r->id : ObjectId{};
    }
  };
  Directory directory{this};
  TriggerCalls calls{directory};
  std::vector<TriggerPair> found;
  RawWorkStats raw;

  // ---- the Bullet world's lifetime, and one step (physics_world.cpp)

  Impl();
  ~Impl();
  void Step(float dt);

  // ---- records (physics_records.cpp)

  ColliderRec* NewCollider(Collider& c);
  void FreeCollider(ColliderRec& r);
  BodyRec* NewBody(Rigidbody& rb);
  void FreeBody(BodyRec& b);
  ColliderRec* LiveCollider(uint32_t slot, uint32_t gen) const;
  static BodyRec* FindBody(const Collider& c);
  static BodyRec* RecOf(const Rigidbody& rb) { return static_cast<BodyRec*>(rb.physicsHandle_); }
  static ColliderRec* RecOf(const Collider& c) { return static_cast<ColliderRec*>(c.physicsHandle_); }

  // ---- adding and removing (physics_placement.cpp)

  void AddObject(ColliderRec& c);
  void Wake(ColliderRec& c);
  void PlaceCollider(ColliderRec& c);
  void Detach(ColliderRec& c, bool rebuildBody = true);
  void Flush();
  void Refilter();
  void RemoveCollider(ColliderRec& c);
  void RemoveBody(BodyRec& b);
  void Queue(ColliderRec& c) { pendingColliders.push_back({&c, c.gen}); }
  void MarkDirty(BodyRec& b) { dirtyBodies.push_back({&b, b.gen}); }

  // ---- bodies and their shapes (physics_compounds.cpp)

  btVector3 SolidOffset(const BodyRec& b, const ColliderRec& c) const;
  btTransform LocalPose(const BodyRec& b, const ColliderShape& s) const;
  void BuildBody(BodyRec& b);
  float ValidMass(BodyRec& b);
  void ApplyBodySettings(BodyRec& b);
  void RebuildBody(BodyRec& b);
  static bool SameOffset(const btVector3& a, const btVector3& b) { return (a - b).length() <= 1e-5f; }

  // ---- trigger calls (physics_contacts.cpp)

  static ColliderRec* ColliderAt(const Handle& h, int index);
  void FindOverlaps();

  // ---- the step: transforms into Bullet, poses back (physics_pose_sync.cpp)

  static std::array<float, 6> SizesOf(const Collider& col);
  static std::array<float, 6> SizesOf(const Collider& col, ColliderKind kind);
  static void ReadShape(ColliderRec& c);
  void SyncStructure();
  void SyncPoses(float dt);
  static bool SamePlace(const btTransform& a, const btTransform& b);
  void FollowBody(ColliderRec& c, bool moved);
  void WriteBack();

  // ---- Rigidbody's body (physics_body_access.cpp)

  btRigidBody* BuiltBody(const Rigidbody& rb);
};

}  // namespace bistro
