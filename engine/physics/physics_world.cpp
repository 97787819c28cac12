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
// Overlaps are read after the step from the dispatcher's contact manifolds:
// a pair overlaps when a contact point has a distance <= 0 (trigger manifolds
// about to be computed again are emptied before the step, see
// ClearTriggerManifolds). A static collider that was added or moved is kept
// awake for one step, so that bodies asleep inside it get their contacts
// computed; a trigger on a dynamic body sleeps and wakes with it.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_observer.h"
#include "engine/physics/trigger_calls.h"

namespace bistro {

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
btTransform Pose(const Vector3& p, const Quaternion& q, const btVector3& offset) {
  btTransform t = Pose(p, q);
  t.setOrigin(t.getOrigin() + t.getBasis() * offset);
  return t;
}
// The object's place from the body's (the inverse of the above).
Vector3 ObjectOrigin(const btTransform& body, const btVector3& offset) {
  return FromBt(body.getOrigin() - body.getBasis() * offset);
}

// A setting that differs from what Bullet was given (a NaN stays "the same NaN": re-applying
// it every step would keep the body from ever falling asleep).
bool Changed(float now, float given) { return !(now == given) && !(std::isnan(now) && std::isnan(given)); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

constexpr float kMaxRayLength = 1e5f;  // an endless ray, as far as float precision allows
constexpr float kSleepLinear = 0.1f;   // m/s: below this for two seconds, a body sleeps
constexpr float kSleepAngular = 0.1f;  // rad/s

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
  // What `now` was worked out from: the collider's own sizes and every local pose from its
  // object up to the root. The world volume depends on nothing else, so while these read the
  // same it is the same, and the walks up the parent chain are skipped.
  struct Link {
    const Transform* transform;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<Link> chain;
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

bool PairAllowed(const Handle& a, const Handle& b, const LayerMatrix& m) {
  if (a.solidless || b.solidless) return false;
  if (!a.hasBody && !b.hasBody) return false;
  if (a.owner && a.owner == b.owner) return false;
  if (a.ground || b.ground) return !a.trigger && !b.trigger && (a.dynamic || b.dynamic);
  if (!m.Collides(a.layer, b.layer)) return false;
  if (a.trigger || b.trigger) return true;
  return a.dynamic || b.dynamic;
}

const Handle* HandleOf(const btCollisionObject* o) {
  return o ? static_cast<const Handle*>(o->getUserPointer()) : nullptr;
}

struct PairFilter : btOverlapFilterCallback {
  const LayerMatrix* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Handle* a = HandleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Handle* b = HandleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && PairAllowed(*a, *b, *matrix);
  }
};

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderKind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderKind::Capsule: {
      float cylinder = std::max(0.0f, s.height - 2 * s.radius);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
      return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
    case ColliderKind::Box:
    default: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      // Bullet rounds box edges by the margin; keep it well inside thin boxes.
      float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- Impl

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

  Impl() {
    world.setGravity(ToBt(settings.gravity));
    world.setForceUpdateAllAabbs(false);
    filter.matrix = &settings.matrix;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    groundHandle.ground = true;
  }

  ~Impl() {
    // Out of Bullet before anything it points at goes.
    for (auto& c : colliders)
      if (c && c->object) world.removeCollisionObject(c->object.get());
    for (auto& b : bodies)
      if (b && b->body && b->inWorld) world.removeRigidBody(b->body.get());
    if (ground) world.removeCollisionObject(ground.get());
    for (auto& c : colliders)
      if (c && c->collider && c->used) c->collider->physicsHandle_ = nullptr;
    for (auto& b : bodies)
      if (b && b->rb && b->used) b->rb->physicsHandle_ = nullptr;
  }

  // ---- records

  ColliderRec* NewCollider(Collider& c) {
    uint32_t slot;
    if (!freeColliders.empty()) {
      slot = freeColliders.back();
      freeColliders.pop_back();
    } else {
      slot = static_cast<uint32_t>(colliders.size());
      colliders.push_back(std::make_unique<ColliderRec>());
    }
    ColliderRec& r = *colliders[slot];
    r.collider = &c;
    r.id = c.id();
    r.order = c.creationOrder();
    r.slot = slot;
    r.used = true;
    r.place = Place::Pending;
    r.body = nullptr;
    r.handle = Handle{};
    r.handle.collider = &r;
    r.hasNow = false;
    r.chain.clear();
    ++colliderCount;
    return &r;
  }

  void FreeCollider(ColliderRec& r) {
    r.collider = nullptr;
    r.used = false;
    if (++r.gen == 0) r.gen = 1;
    freeColliders.push_back(r.slot);
    --colliderCount;
  }

  BodyRec* NewBody(Rigidbody& rb) {
    uint32_t slot;
    if (!freeBodies.empty()) {
      slot = freeBodies.back();
      freeBodies.pop_back();
    } else {
      slot = static_cast<uint32_t>(bodies.size());
      bodies.push_back(std::make_unique<BodyRec>());
    }
    BodyRec& b = *bodies[slot];
    b.rb = &rb;
    b.id = rb.id();
    b.slot = slot;
    b.used = true;
    b.inWorld = false;
    b.massWarned = false;
    b.handle = Handle{};
    b.handle.body = &b;
    b.handle.owner = &b;
    b.handle.hasBody = true;
    ++bodyCount;
    return &b;
  }

  void FreeBody(BodyRec& b) {
    b.rb = nullptr;
    b.used = false;
    b.body.reset();
    b.compound.reset();
    b.solids.clear();
    b.triggers.clear();
    if (++b.gen == 0) b.gen = 1;
    freeBodies.push_back(b.slot);
    --bodyCount;
  }

  ColliderRec* LiveCollider(uint32_t slot, uint32_t gen) const {
    if (gen == 0 || slot >= colliders.size()) return nullptr;
    ColliderRec* r = colliders[slot].get();
    return r->used && r->gen == gen ? r : nullptr;
  }

  static BodyRec* RecOf(const Rigidbody& rb) { return static_cast<BodyRec*>(rb.physicsHandle_); }
  static ColliderRec* RecOf(const Collider& c) { return static_cast<ColliderRec*>(c.physicsHandle_); }

  // The nearest enabled body on the collider's object or above it.
  static BodyRec* FindBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (auto& comp : t->gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physicsHandle_ && rb->isActiveAndEnabled())
          return RecOf(*rb);
    return nullptr;
  }

  // ---- adding

  void AddObject(ColliderRec& c) {
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (!c.body) Wake(c);
  }

  // A static object stays awake for the coming step, then sleeps again.
  void Wake(ColliderRec& c) {
    if (c.object->getActivationState() == ACTIVE_TAG) return;
    c.object->forceActivationState(ACTIVE_TAG);
    wokenStatics.push_back(&c);
  }

  void PlaceCollider(ColliderRec& c) {
    Collider& col = *c.collider;
    c.now = c.shape = col.WorldShape();
    c.trigger = col.isTrigger;
    c.layer = col.gameObject().layer;
    c.btShape = MakeShape(c.shape);
    BodyRec* body = FindBody(col);
    c.body = body;
    c.onBodyObject = body && &body->rb->gameObject() == &col.gameObject();
    if (body && !c.trigger) {
      c.place = Place::Child;
      c.local = LocalPose(*body, c.shape);
      body->solids.push_back(&c);
      MarkDirty(*body);
      return;
    }
    c.place = Place::Own;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.btShape.get());
    c.object->setWorldTransform(Pose(c.shape.center, c.shape.rotation));
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      c.object->forceActivationState(DISABLE_DEACTIVATION);
      c.justPlaced = true;
      body->triggers.push_back(&c);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      c.object->forceActivationState(ISLAND_SLEEPING);
    }
    c.object->setCollisionFlags(flags);
    c.handle.trigger = c.trigger;
    c.handle.layer = c.layer;
    c.handle.hasBody = body != nullptr;
    c.handle.owner = body;
    c.handle.dynamic = false;
    c.object->setUserPointer(&c.handle);
    AddObject(c);
  }

  // Out of Bullet; the record stays (with its pairs) and waits to be placed again.
  void Detach(ColliderRec& c, bool rebuildBody = true) {
    if (c.place == Place::Own) {
      world.removeCollisionObject(c.object.get());
      if (c.body) {
        auto& t = c.body->triggers;
        t.erase(std::remove(t.begin(), t.end(), &c), t.end());
      } else {
        wokenStatics.erase(std::remove(wokenStatics.begin(), wokenStatics.end(), &c), wokenStatics.end());
      }
      c.object.reset();
      c.btShape.reset();
    } else if (c.place == Place::Child) {
      BodyRec& b = *c.body;
      b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), &c), b.solids.end());
      // The compound still points at this shape: rebuild it before the shape goes.
      if (rebuildBody) RebuildBody(b);
      c.btShape.reset();
    }
    c.place = Place::Pending;
    c.body = nullptr;
    c.childIndex = -1;
  }

  void Queue(ColliderRec& c) { pendingColliders.push_back({&c, c.gen}); }
  void MarkDirty(BodyRec& b) { dirtyBodies.push_back({&b, b.gen}); }

  // Where a lone solid on the body's object sits in the object's axes (scaled centre).
  btVector3 SolidOffset(const BodyRec& b, const ColliderRec& c) const {
    const Transform& t = b.rb->transform();
    return ToBt(math::Inverse(t.rotation()) * (c.now.center - t.position()));
  }
  static bool SameOffset(const btVector3& a, const btVector3& b) { return (a - b).length() <= 1e-5f; }

  btTransform LocalPose(const BodyRec& b, const ColliderShape& s) const {
    const Transform& t = b.rb->transform();
    Quaternion inv = math::Inverse(t.rotation());
    return Pose(inv * (s.center - t.position()), math::Normalize(inv * s.rotation));
  }

  void BuildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
    info.m_startWorldTransform = Pose(b.lastPos, b.lastRot);
    b.offset = btVector3(0, 0, 0);  // as placed just above; the shape's own comes with RebuildBody
    info.m_linearDamping = 0;   // drag is applied before each step, as the game's engine does
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setLinearVelocity(ToBt(rb.velocity_));  // kept while the body was away
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    b.body->setUserPointer(&b.handle);
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b.layer = rb.gameObject().layer;
    MarkDirty(b);
  }

  float ValidMass(BodyRec& b) {
    float m = b.rb->mass;
    if (std::isfinite(m) && m > 0) return m;
    if (!b.massWarned) {
      Log::Error(b.rb->gameObject().Path() + ": Rigidbody.mass must be above zero (is " + std::to_string(m) +
                 "); using 1e-7");
      b.massWarned = true;
    }
    return 1e-7f;
  }

  // Mass, kinematic flag, gravity and constraints onto the built body.
  void ApplyBodySettings(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.gravity = rb.useGravity;
    b.constraints = rb.constraints;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      float m = ValidMass(b);
      btVector3 inertia(0, 0, 0);
      if (!b.solids.empty()) body.getCollisionShape()->calculateLocalInertia(m, inertia);
      body.setMassProps(m, inertia);
      body.setCollisionFlags(flags);
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    int c = b.constraints;
    body.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                   c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                   c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                    c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                    c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
    // Bullet applies the factors to forces only: frozen axes lose their speed here.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    body.setFlags(b.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(b.gravity && !b.kinematic ? ToBt(settings.gravity) : btVector3(0, 0, 0));
    b.handle.dynamic = !b.kinematic;
  }

  // A new shape from the body's solids, then (back) into the world.
  void RebuildBody(BodyRec& b) {
    if (!b.body) return;
    if (b.inWorld) {
      world.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    btCollisionShape* shape = &emptyShape;
    b.compound.reset();
    for (ColliderRec* s : b.solids) s->childIndex = -1;
    const btVector3 wasOffset = b.offset;
    b.offset = btVector3(0, 0, 0);
    if (b.solids.size() == 1 && b.solids[0]->onBodyObject) {
      shape = b.solids[0]->btShape.get();
      b.solids[0]->childIndex = 0;
      // A character's capsule stands on its feet: no compound around it, which would cost
      // Bullet a layer of work in every pair the body is in.
      b.offset = SolidOffset(b, *b.solids[0]);
    } else if (!b.solids.empty()) {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
      for (size_t i = 0; i < b.solids.size(); ++i) {
        b.compound->addChildShape(b.solids[i]->local, b.solids[i]->btShape.get());
        b.solids[i]->childIndex = static_cast<int>(i);
      }
      shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    if (b.offset != wasOffset) {
      // Same object pose, the body's origin moved to where the shape now sits.
      const btTransform w = b.body->getWorldTransform();
      btTransform moved = w;
      moved.setOrigin(w.getOrigin() + w.getBasis() * (b.offset - wasOffset));
      b.body->setWorldTransform(moved);
      b.body->setInterpolationWorldTransform(moved);
    }
    b.handle.solidless = b.solids.empty();
    b.handle.layer = b.layer;
    ApplyBodySettings(b);
    world.addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (!b.kinematic) b.body->activate(true);
    b.inWorld = true;
  }

  void Flush() {
    if (refilterAll) Refilter();
    if (pendingBodies.empty() && pendingColliders.empty() && dirtyBodies.empty()) return;
    // Bodies first, so the colliders can find them.
    for (size_t i = 0; i < pendingBodies.size(); ++i) {
      BodyRec* b = pendingBodies[i].rec;
      if (b->used && b->gen == pendingBodies[i].gen && !b->body) BuildBody(*b);
    }
    pendingBodies.clear();
    for (size_t i = 0; i < pendingColliders.size(); ++i) {
      ColliderRec* c = pendingColliders[i].rec;
      if (c->used && c->gen == pendingColliders[i].gen && c->place == Place::Pending) PlaceCollider(*c);
    }
    pendingColliders.clear();
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
      BodyRec* b = dirtyBodies[i].rec;
      if (!b->used || b->gen != dirtyBodies[i].gen) continue;
      if (std::find_if(dirtyBodies.begin(), dirtyBodies.begin() + static_cast<long>(i), [b](const auto& d) {
            return d.rec == b;
          }) != dirtyBodies.begin() + static_cast<long>(i))
        continue;  // already rebuilt in this pass
      RebuildBody(*b);
    }
    dirtyBodies.clear();
  }

  // The layer matrix changed: every pair is made again through the filter.
  void Refilter() {
    refilterAll = false;
    for (auto& c : colliders)
      if (c->used && c->place == Place::Own) {
        world.removeCollisionObject(c->object.get());
        AddObject(*c);
      }
    for (auto& b : bodies)
      if (b->used && b->inWorld) RebuildBody(*b);
    if (ground) {
      world.removeCollisionObject(ground.get());
      world.addCollisionObject(ground.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
  }

  // ---- removing

  void RemoveCollider(ColliderRec& c) {
    Collider& col = *c.collider;
    if (c.place != Place::Pending) Detach(c);
    col.physicsHandle_ = nullptr;
    const uint32_t slot = c.slot;
    const ObjectId leaving = c.id;
    FreeCollider(c);
    calls.Leave(slot, leaving);
  }

  void RemoveBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    rb.physicsHandle_ = nullptr;
    if (b.body) {
      rb.velocity_ = FromBt(b.body->getLinearVelocity());
      rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
      if (b.inWorld) world.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    // Its colliders find their place again at the next flush (static, or on a body above).
    std::vector<ColliderRec*> attached = b.solids;
    attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
    b.solids.clear();
    for (ColliderRec* c : attached) {
      Detach(*c, false);
      Queue(*c);
    }
    FreeBody(b);
  }

  // ---- trigger calls

  // The collider of `h` touched by a contact with child index `index`.
  static ColliderRec* ColliderAt(const Handle& h, int index) {
    if (h.collider) return h.collider;
    if (!h.body) return nullptr;
    const auto& s = h.body->solids;
    if (s.size() == 1) return s[0];
    return index >= 0 && index < static_cast<int>(s.size()) ? s[static_cast<size_t>(index)] : nullptr;
  }

  void FindOverlaps() {
    found.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int contacts = m->getNumContacts();
      if (contacts == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
      const Handle* h0 = HandleOf(o0);
      const Handle* h1 = HandleOf(o1);
      if (h0 && h1 && !h0->ground && !h1->ground) {
        const bool single = h0->collider && h1->collider;
        for (int k = 0; k < contacts; ++k) {
          const btManifoldPoint& pt = m->getContactPoint(k);
          if (pt.getDistance() > 0) continue;
          ColliderRec* c0 = ColliderAt(*h0, pt.m_index0);
          ColliderRec* c1 = ColliderAt(*h1, pt.m_index1);
          if (!c0 || !c1 || (!c0->trigger && !c1->trigger)) continue;
          if (!settings.matrix.Collides(c0->layer, c1->layer)) continue;
          found.push_back(TriggerPair::Of(c0->order, c0->slot, c0->gen, c1->order, c1->slot, c1->gen));
          if (single) break;
        }
      }
    }
  }

  // Bullet keeps old points that went deeper along their normal (a body passing through a
  // trigger): just before a step, the trigger pairs it is about to compute again (one side
  // awake) are emptied, so every step reads fresh points. A pair of sleeping objects is not
  // computed again, and keeps its points (and its overlap).
  void ClearTriggerManifolds() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
      if (o0->isActive() || o1->isActive()) m->clearManifold();
    }
  }

  // ---- the step

  // The collider's own numbers that shape its volume, besides the transforms.
  static std::array<float, 6> SizesOf(const Collider& col) {
    const Vector3& m = col.center;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&col)) return {m.x, m.y, m.z, box->size.x, box->size.y, box->size.z};
    if (const auto* ball = dynamic_cast<const SphereCollider*>(&col)) return {m.x, m.y, m.z, ball->radius, 0, 0};
    if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&col))
      return {m.x, m.y, m.z, cap->radius, cap->height, static_cast<float>(cap->direction)};
    return {m.x, m.y, m.z, 0, 0, 0};
  }
  static std::array<float, 6> SizesOf(const Collider& col, ColliderKind kind) {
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
  static void ReadShape(ColliderRec& c) {
    const Collider& col = *c.collider;
    const std::array<float, 6> sizes = c.hasNow ? SizesOf(col, c.now.kind) : SizesOf(col);
    bool same = c.hasNow && sizes == c.sizes;
    size_t depth = 0;
    for (const Transform* t = &col.transform(); same && t; t = t->parent(), ++depth) {
      if (depth >= c.chain.size()) {
        same = false;
        break;
      }
      const ColliderRec::Link& l = c.chain[depth];
      same = l.transform == t && l.position == t->localPosition() && l.rotation == t->localRotation() &&
             l.scale == t->localScale();
    }
    if (same && depth == c.chain.size()) return;
    c.now = col.WorldShape();
    c.sizes = SizesOf(col, c.now.kind);
    c.chain.clear();
    for (const Transform* t = &col.transform(); t; t = t->parent())
      c.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
    c.hasNow = true;
  }

  // Trigger flag, layer and size changes that need a new place in Bullet.
  void SyncStructure() {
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

  void SyncPoses(float dt) {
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

  static bool SamePlace(const btTransform& a, const btTransform& b) {
    constexpr float kSame = 1e-5f;  // metres, and quaternion components
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    const float dq = std::min((qa - qb).length(), (qa + qb).length());
    return (a.getOrigin() - b.getOrigin()).length() <= kSame && dq <= kSame;
  }

  // A trigger riding a dynamic body sleeps with it: Bullet then skips its pairs with other
  // sleepers (the floor, resting coins), which keep their overlaps as they were. It wakes with
  // the body, or for one step when it moved on its own.
  void FollowBody(ColliderRec& c, bool moved) {
    const BodyRec& b = *c.body;
    int want = DISABLE_DEACTIVATION;
    if (!b.kinematic && b.body && b.inWorld)
      want = b.body->isActive() || moved || c.justPlaced ? ACTIVE_TAG : ISLAND_SLEEPING;
    c.justPlaced = false;
    if (c.object->getActivationState() != want) c.object->forceActivationState(want);
  }

  void WriteBack() {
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

  btRigidBody* BuiltBody(const Rigidbody& rb) {
    BodyRec* b = RecOf(rb);
    if (b && !b->inWorld) {
      Flush();
      b = RecOf(rb);
    }
    return b && b->inWorld ? b->body.get() : nullptr;
  }

  void Step(float dt) {
    SyncStructure();
    Flush();
    if (!(dt > 0) || !std::isfinite(dt)) return;
    SyncPoses(dt);
    ClearTriggerManifolds();
    {
      RawWorkTimer timer(raw);
      world.stepSimulation(dt, 0, dt);
    }
    for (ColliderRec* c : wokenStatics) c->object->forceActivationState(ISLAND_SLEEPING);
    wokenStatics.clear();
    WriteBack();
    FindOverlaps();
    calls.Step(found);
  }
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
  for (ColliderObserver* o : std::vector<ColliderObserver*>(observers_)) o->PhysicsWorldGone();
}

void PhysicsWorld::AddColliderObserver(ColliderObserver& observer) {
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) observers_.push_back(&observer);
}

void PhysicsWorld::RemoveColliderObserver(ColliderObserver& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

bool PhysicsWorld::LoadSettings(const std::string& path) {
  PhysicsSettings s = impl_->settings;
  bool clean = ReadPhysicsSettings(path, s);
  ApplySettings(s);
  return clean;
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& s) {
  SetGravity(s.gravity);
  if (!(s.matrix == impl_->settings.matrix)) {
    impl_->settings.matrix = s.matrix;
    impl_->refilterAll = true;
  }
}

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(const Vector3& g) {
  if (!Finite(g)) {
    Log::Error("PhysicsWorld::SetGravity: gravity must be finite; kept the current one");
    return;
  }
  impl_->settings.gravity = g;
  impl_->world.setGravity(ToBt(g));
  // Bullet's setGravity skips sleeping bodies.
  for (auto& b : impl_->bodies)
    if (b->used && b->body) {
      if (b->gravity && !b->kinematic) b->body->setGravity(ToBt(g));
      b->body->activate(true);
    }
}

Vector3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
    Log::Error("Physics::IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " +
               std::to_string(b) + ")");
    return;
  }
  if (impl_->settings.matrix.Collides(a, b) == !ignore) return;
  impl_->settings.matrix.Ignore(a, b, ignore);
  impl_->refilterAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->settings.matrix.Collides(a, b); }

void PhysicsWorld::SetGroundPlane(float y) {
  if (!std::isfinite(y)) {
    Log::Error("PhysicsWorld::SetGroundPlane: the height must be finite");
    return;
  }
  ClearGroundPlane();
  Impl& m = *impl_;
  m.groundShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), y);
  m.ground = std::make_unique<btCollisionObject>();
  m.ground->setCollisionShape(m.groundShape.get());
  m.ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  m.ground->forceActivationState(ISLAND_SLEEPING);
  m.ground->setUserPointer(&m.groundHandle);
  m.world.addCollisionObject(m.ground.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  for (auto& b : m.bodies)
    if (b->used && b->body) b->body->activate(true);
}

void PhysicsWorld::ClearGroundPlane() {
  Impl& m = *impl_;
  if (!m.ground) return;
  m.world.removeCollisionObject(m.ground.get());
  m.ground.reset();
  m.groundShape.reset();
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

// ---------------------------------------------------------------- queries

namespace {

bool Wanted(const ColliderRec& c, int layerMask, bool queryTriggers) {
  if (c.layer < 0 || c.layer >= Layers::kCount) return false;  // an object on no real layer
  return (static_cast<uint32_t>(layerMask) >> c.layer & 1u) && (queryTriggers || !c.trigger);
}

// Whether a Bullet object may hold a collider the query wants (a body's parts are checked one by one).
bool MayWant(const btBroadphaseProxy* proxy, int layerMask, bool queryTriggers) {
  const Handle* h = HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!h || h->ground) return false;
  if (h->collider) return Wanted(*h->collider, layerMask, queryTriggers);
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
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = h ? PhysicsWorld::Impl::ColliderAt(*h, child) : nullptr;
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
  if (!Finite(origin) || !Finite(direction) || !(length > 1e-12f) || !(maxDistance > 0)) return false;
  impl_->Flush();
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  NearestRay cb(layerMask, queryTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hit) return false;
  hit.collider = cb.hit->collider;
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
  btSphereShape sphere(std::max(radius, collider_shape::kMinExtent));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(Pose(center, math::kIdentity));
  Touching cb(&probe, layerMask, queryTriggers);
  impl_->world.contactTest(&probe, cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; });
  cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end()), cb.hits.end());
  for (ColliderRec* c : cb.hits) out.push_back(c->collider);
  return out;
}

void PhysicsWorld::OnPhase(FramePhase phase, World&) {
  if (phase == FramePhase::PhysicsStep) Step(Time::fixedDeltaTime);
}

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
  // Normally gone already (OnDisable runs first); this covers anything left.
  for (auto& comp : object.components()) {
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physicsHandle_) Remove(*c);
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physicsHandle_) Remove(*rb);
  }
}

int PhysicsWorld::colliderCount() const { return impl_->colliderCount; }
int PhysicsWorld::bodyCount() const { return impl_->bodyCount; }
int PhysicsWorld::triggerPairCount() const { return static_cast<int>(impl_->calls.table().pairs().size()); }

int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (const auto& b : impl_->bodies)
    if (b->used && b->inWorld && !b->kinematic && b->body->isActive()) ++n;
  return n;
}

const RawWorkStats& PhysicsWorld::rawStats() const { return impl_->raw; }
void PhysicsWorld::ResetRawStats() { impl_->raw = RawWorkStats{}; }

void PhysicsWorld::Add(Collider& c) {
  if (c.physicsHandle_) return;
  ColliderRec* r = impl_->NewCollider(c);
  c.physicsHandle_ = r;
  impl_->Queue(*r);
  for (ColliderObserver* o : observers_) o->ColliderAdded(c);
}

void PhysicsWorld::Remove(Collider& c) {
  ColliderRec* r = Impl::RecOf(c);
  if (!r) return;
  impl_->RemoveCollider(*r);
  for (ColliderObserver* o : observers_) o->ColliderRemoved(c);
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.physicsHandle_) return;
  BodyRec* b = impl_->NewBody(rb);
  rb.physicsHandle_ = b;
  impl_->pendingBodies.push_back({b, b->gen});
  // Colliders below that already have a place may belong to this body now.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (ColliderRec* r = Impl::RecOf(*c); r && r->place != Place::Pending) {
      impl_->Detach(*r);
      impl_->Queue(*r);
    }
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  if (BodyRec* b = Impl::RecOf(rb)) impl_->RemoveBody(*b);
}

// ---------------------------------------------------------------- Rigidbody's body

bool PhysicsWorld::BodyVelocity(const Rigidbody& rb, Vector3& linear, Vector3& angular) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  linear = FromBt(body->getLinearVelocity());
  angular = FromBt(body->getAngularVelocity());
  return true;
}

bool PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3* linear, const Vector3* angular) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  if (linear && Finite(*linear)) body->setLinearVelocity(ToBt(*linear) * body->getLinearFactor());
  if (angular && Finite(*angular)) body->setAngularVelocity(ToBt(*angular) * body->getAngularFactor());
  if (!rb.isKinematic) body->activate(true);
  return true;
}

bool PhysicsWorld::AddBodyForce(Rigidbody& rb, const Vector3& amount, ForceMode mode, bool torque) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  if (body->isStaticOrKinematicObject() || !Finite(amount)) return true;
  const btVector3 a = ToBt(amount);
  const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
  if (!torque) {
    switch (mode) {
      case ForceMode::Force: body->applyCentralForce(a); break;
      case ForceMode::Acceleration: body->applyCentralForce(a * mass); break;
      case ForceMode::Impulse: body->applyCentralImpulse(a); break;
      case ForceMode::VelocityChange: body->applyCentralImpulse(a * mass); break;
    }
  } else {
    const btMatrix3x3& invI = body->getInvInertiaTensorWorld();
    const bool invertible = std::fabs(invI.determinant()) > 1e-20f;
    switch (mode) {
      case ForceMode::Force: body->applyTorque(a); break;
      case ForceMode::Impulse: body->applyTorqueImpulse(a); break;
      case ForceMode::Acceleration:
        if (invertible) body->applyTorque(invI.inverse() * a);
        break;
      case ForceMode::VelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + a * body->getAngularFactor());
        break;
    }
  }
  body->activate(true);
  return true;
}

bool PhysicsWorld::BodyPose(const Rigidbody& rb, Vector3& position, Quaternion& rotation) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  position = ObjectOrigin(body->getWorldTransform(), Impl::RecOf(rb)->offset);
  rotation = FromBt(body->getWorldTransform().getRotation());
  return true;
}

bool PhysicsWorld::TeleportBody(Rigidbody& rb) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  BodyRec& b = *Impl::RecOf(rb);
  const Transform& t = rb.transform();
  b.lastPos = t.position();
  b.lastRot = t.rotation();
  if (!Finite(b.lastPos) || !Finite(b.lastRot)) return true;
  body->setWorldTransform(Pose(b.lastPos, b.lastRot, b.offset));
  body->setInterpolationWorldTransform(body->getWorldTransform());
  impl_->world.updateSingleAabb(body);
  if (!rb.isKinematic) body->activate(true);
  return true;
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb, bool& sleeping) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  sleeping = !body->isActive();
  return true;
}

bool PhysicsWorld::WakeBody(Rigidbody& rb) {
  btRigidBody* body = impl_->BuiltBody(rb);
  if (!body) return false;
  if (!rb.isKinematic) body->activate(true);
  return true;
}

}  // namespace bistro
