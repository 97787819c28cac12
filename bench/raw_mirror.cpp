/*
 * Keeps a second Bullet world and Detour crowd in step with the game's, then advances and times
 * them on their own. Sync must come first: it matches game objects to clones by address, makes,
 * rebuilds or drops clones, and pairs the agents slot by slot. Frame then moves the non-dynamic
 * clones, steps the world, counts touching trigger pairs and updates the crowd. Frame reads poses
 * straight from the game's objects, so those listed at the last Sync must still exist when it
 * runs. Clones, layer table and crowd all live in Impl, which owns them.
 */
#include "raw_mirror.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/trigger_overlap.h"

namespace bistro::bench {

namespace {

// What the raw world's pair filter knows of an object: the rule of which pairs exist at
// all (layers that collide, parts of one body never, a trigger or a moving body needed).
struct Tag {
  int layer = 0;
  // A solidless object pairs with nothing, and a ground object skips the layer table altogether.
  bool trigger = false, hasBody = false, dynamic = false, solidless = false, ground = false;
  // Compared by address and not dereferenced. Null means no owner, so two ownerless objects can
  // still meet.
  const void* owner = nullptr;
};

// Takes the place of Bullet's group and mask test for new pairs, so the table and the tags decide
// alone which pairs the broadphase keeps.
struct LayerRule : btOverlapFilterCallback {
  // Bit b of row a is set when a meets b: a row of 0b101 meets layers 0 and 2.
  uint32_t collides[32] = {};  // per layer, the layers it meets

  bool Collides(int a, int b) const {
    // A layer outside 0..31 has no row or bit, and shifting by 32 or more would be undefined, so
    // it counts as meeting everything.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (collides[a] >> b) & 1u;
  }
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Relies on every object of this world carrying a Tag, or null, as its user pointer. An object
    // without one gets no pairs, which is why Make sets the pointer before adding the object.
    const auto* a = static_cast<const Tag*>(static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* b = static_cast<const Tag*>(static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b || a->solidless || b->solidless) return false;
    if (!a->hasBody && !b->hasBody) return false;
    if (a->owner && a->owner == b->owner) return false;
    // Ground is settled before the layer table is read: a dynamic non-trigger meets it whatever
    // its layer, while triggers and objects at rest or moved by hand do not.
    if (a->ground || b->ground) return !a->trigger && !b->trigger && (a->dynamic || b->dynamic);
    if (!Collides(a->layer, b->layer)) return false;
    // Two solid objects that are both non-dynamic make no pair, even when their layers collide.
    return a->trigger || b->trigger || a->dynamic || b->dynamic;
  }
};

// A copy of a shape the game made (the kinds the engine makes); null for any other kind.
std::unique_ptr<btCollisionShape> CloneShape(const btCollisionShape& s) {
  std::unique_ptr<btCollisionShape> out;
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& b = static_cast<const btBoxShape&>(s);
      // The constructor takes the full half extents, margin included, and setMargin keeps that
      // outer size while it shifts the inner box. With a half extent of 0.5 and a margin of 0.01
      // the inner part becomes 0.49 and the outside stays 0.5.
      auto box = std::make_unique<btBoxShape>(b.getHalfExtentsWithMargin());
      box->setMargin(b.getMargin());
      out = std::move(box);
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      out = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(s).getRadius());
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(s);
      // Bullet's capsule height is the distance between the cap centres, without the caps: a half
      // height of 0.6 and radius 0.5 give h = 1.2 and a capsule 2.2 long.
      const float r = c.getRadius(), h = 2 * c.getHalfHeight();
      if (c.getUpAxis() == 0)
        out = std::make_unique<btCapsuleShapeX>(r, h);
      else if (c.getUpAxis() == 2)
        out = std::make_unique<btCapsuleShapeZ>(r, h);
      else
        out = std::make_unique<btCapsuleShape>(r, h);
      break;
    }
    case STATIC_PLANE_PROXYTYPE: {
      const auto& p = static_cast<const btStaticPlaneShape&>(s);
      out = std::make_unique<btStaticPlaneShape>(p.getPlaneNormal(), p.getPlaneConstant());
      break;
    }
    case EMPTY_SHAPE_PROXYTYPE:
      out = std::make_unique<btEmptyShape>();
      break;
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCompoundShape&>(s);
      auto compound = std::make_unique<btCompoundShape>(true, c.getNumChildShapes());
      for (int i = 0; i < c.getNumChildShapes(); ++i) {
        std::unique_ptr<btCollisionShape> child = CloneShape(*c.getChildShape(i));
        // One child of an unknown kind rejects the whole compound, so a half-filled copy does not
        // pass for the game's shape.
        if (!child) return nullptr;
        compound->addChildShape(c.getChildTransform(i), child.release());  // freed with the compound (below)
      }
      out = std::move(compound);
      break;
    }
    default:
      return nullptr;
  }
  return out;
}

// btCompoundShape does not delete its children, so they go first, depth first, before the parent
// that lists them.
void FreeShape(btCollisionShape* s) {
  if (!s) return;
  if (s->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    auto* c = static_cast<btCompoundShape*>(s);
    for (int i = 0; i < c->getNumChildShapes(); ++i) FreeShape(c->getChildShape(i));
  }
  delete s;
}

// The entry for one game object. Bullet holds the address of its tag, so a Clone must stay where
// it is while its object is in the world; the nodes of the unordered_map give that.
struct Clone {
  const btCollisionObject* game = nullptr;
  // The game's shape and flags as they were at copying. SyncBodies compares them with the current
  // ones to see whether the clone must be rebuilt.
  const btCollisionShape* gameShape = nullptr;
  int gameFlags = 0;
  btCollisionObject* object = nullptr;  // a btRigidBody for the game's bodies
  btCollisionShape* shape = nullptr;
  Tag tag;
  // True for a body with mass that is not kinematic. It decides who sets the pose: SyncBodies for
  // these, Frame for the rest.
  bool dynamic = false;
  // The epoch of the last Sync that met the game object; an older value marks the clone for
  // removal.
  uint64_t seen = 0;
};

// Exact comparison without tolerance, so even the smallest move made by the game is passed on.
bool SamePose(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
         a.getBasis()[2] == b.getBasis()[2];
}

}  // namespace

// Declaration order matters: the world is built from the four members above it and is destroyed
// before them.
struct RawMirror::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerRule rule;
  std::unordered_map<const btCollisionObject*, Clone> clones;
  // Points into the nodes of clones. Rehashing leaves these valid but erasing does not, so
  // SyncBodies refills the list after its removals.
  std::vector<Clone*> placed;  // static and kinematic: they take the game's poses each frame
  uint64_t epoch = 0;
  int skipped = 0;  // game objects of a shape the copy cannot make, at the last Sync

  const dtNavMesh* mesh = nullptr;
  const dtCrowd* gameCrowd = nullptr;
  dtCrowd* crowd = nullptr;
  // Per game slot: the raw slot of its twin (-1: none), and the target last asked for.
  std::vector<int> twin;
  std::vector<float> sentTarget;
  std::vector<dtPolyRef> sentRef;
  std::vector<unsigned char> sentState;

  Impl() {
    world.getPairCache()->setOverlapFilterCallback(&rule);
    dispatcher.setNearCallback(&physics_internal::TriggerAwareNearCallback);
  }

  ~Impl() {
    // Runs while the world member is still alive, since Drop must take each object out of it.
    // Bullet deletes neither the objects nor the shapes itself.
    for (auto& [game, c] : clones) Drop(c);
    dtFreeCrowd(crowd);
  }

  // Removes from the world first, then frees the object, then the shape it points to. The map
  // entry stays; erasing it is up to the caller.
  void Drop(Clone& c) {
    if (auto* body = btRigidBody::upcast(c.object))
      world.removeRigidBody(body);
    else
      world.removeCollisionObject(c.object);
    delete c.object;
    FreeShape(c.shape);
    c.object = nullptr;
    c.shape = nullptr;
  }

  // Builds the copy and adds it to the world. An unsupported shape returns false before c or the
  // world is touched, so the caller can simply erase the entry. c must already sit at its final
  // address, because its tag's address is handed to Bullet.
  bool Make(Clone& c, const btCollisionObject& g) {
    std::unique_ptr<btCollisionShape> shape = CloneShape(*g.getCollisionShape());
    if (!shape) return false;
    c.game = &g;
    c.gameShape = g.getCollisionShape();
    c.gameFlags = g.getCollisionFlags();
    // Without a handle the default tag stands: layer 0, no body, no owner.
    if (const physics_internal::Handle* h = physics_internal::HandleOf(&g))
      c.tag = Tag{h->layer, h->trigger, h->hasBody, h->dynamic, h->solidless, h->ground, h->owner};
    const btBroadphaseProxy* proxy = g.getBroadphaseHandle();
    const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
    const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
    if (const btRigidBody* gb = btRigidBody::upcast(&g)) {
      // Bullet stores inverses, so they are turned back for the constructor: an inverse mass of
      // 0.5 gives mass 2. Zero means immovable and stays 0, which also avoids dividing by it; the
      // same goes for each inertia axis below.
      const float mass = gb->getInvMass() > 0 ? 1.0f / gb->getInvMass() : 0.0f;
      btVector3 inertia(0, 0, 0);
      const btVector3 inv = gb->getInvInertiaDiagLocal();
      for (int i = 0; i < 3; ++i) inertia[i] = inv[i] > 0 ? 1.0f / inv[i] : 0.0f;
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = gb->getWorldTransform();
      info.m_friction = gb->getFriction();
      info.m_rollingFriction = gb->getRollingFriction();
      info.m_restitution = gb->getRestitution();
      info.m_linearDamping = gb->getLinearDamping();
      info.m_angularDamping = gb->getAngularDamping();
      info.m_linearSleepingThreshold = gb->getLinearSleepingThreshold();
      info.m_angularSleepingThreshold = gb->getAngularSleepingThreshold();
      auto* body = new btRigidBody(info);
      // Must precede addRigidBody, which looks at the static flag to decide whether the body joins
      // the list of those it simulates.
      body->setCollisionFlags(g.getCollisionFlags());
      body->setFlags(gb->getFlags());
      body->setLinearFactor(gb->getLinearFactor());
      body->setAngularFactor(gb->getAngularFactor());
      body->setCcdMotionThreshold(gb->getCcdMotionThreshold());
      body->setCcdSweptSphereRadius(gb->getCcdSweptSphereRadius());
      c.object = body;
      c.shape = shape.release();
      // Set before the body is added, since the broadphase may ask the filter about pairs during
      // the add, and a missing tag would refuse them.
      body->setUserPointer(&c.tag);
      world.addRigidBody(body, group, mask);
      // addRigidBody may overwrite a body's gravity with the world's, so the body's own value is
      // set afterwards.
      body->setGravity(gb->getGravity());
      c.dynamic = mass > 0 && !gb->isStaticOrKinematicObject();
    } else {
      auto* o = new btCollisionObject();
      o->setCollisionShape(shape.get());
      o->setWorldTransform(g.getWorldTransform());
      o->setCollisionFlags(g.getCollisionFlags());
      o->setFriction(g.getFriction());
      o->setRestitution(g.getRestitution());
      c.object = o;
      c.shape = shape.release();
      o->setUserPointer(&c.tag);
      world.addCollisionObject(o, group, mask);
      c.dynamic = false;
    }
    c.object->setContactProcessingThreshold(g.getContactProcessingThreshold());
    // Comes after the add, which puts static bodies to sleep. The force variant also replaces
    // states that setActivationState would refuse to change.
    c.object->forceActivationState(g.getActivationState());
    c.object->setDeactivationTime(g.getDeactivationTime());
    return true;
  }

  // A mark and sweep over the game's objects: each one found gets the current epoch, and clones
  // left with an older one are dropped at the end.
  void SyncBodies(const PhysicsWorld& physics) {
    const btDiscreteDynamicsWorld& game = physics.bulletWorld();
    world.setGravity(game.getGravity());
    world.getSolverInfo() = const_cast<btDiscreteDynamicsWorld&>(game).getSolverInfo();
    world.setForceUpdateAllAabbs(game.getForceUpdateAllAabbs());
    // Rebuilt from nothing on each call, so a changed layer setting leaves no stale bit. If the
    // game ignores layers 2 and 5, bit 5 of row 2 stays 0.
    for (int a = 0; a < 32; ++a) {
      rule.collides[a] = 0;
      for (int b = 0; b < 32; ++b)
        if (!physics.GetIgnoreLayerCollision(a, b)) rule.collides[a] |= 1u << b;
    }
    ++epoch;
    skipped = 0;
    const btCollisionObjectArray& objects = game.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* g = objects[i];
      auto it = clones.find(g);
      if (it != clones.end() && (it->second.gameShape != g->getCollisionShape() ||
                                 it->second.gameFlags != g->getCollisionFlags())) {
        Drop(it->second);  // the game rebuilt it: so does the copy
        clones.erase(it);
        it = clones.end();
      }
      if (it == clones.end()) {
        Clone c;
        // The entry goes into the map before Make runs, so that the tag address given to Bullet is
        // the one in the node and not that of the local c.
        it = clones.emplace(g, c).first;
        if (!Make(it->second, *g)) {
          clones.erase(it);
          // No entry is kept for it, so the object is tried and counted again at the next Sync.
          ++skipped;
          continue;
        }
      }
      Clone& c = it->second;
      c.seen = epoch;
      // Dynamic clones drift from the game through their own stepping, so their whole motion state
      // is overwritten, sleep state and timer included. Other clones get their poses in Frame.
      if (const btRigidBody* gb = btRigidBody::upcast(g); gb && c.dynamic) {
        auto* body = static_cast<btRigidBody*>(c.object);
        body->setWorldTransform(gb->getWorldTransform());
        body->setInterpolationWorldTransform(gb->getInterpolationWorldTransform());
        body->setLinearVelocity(gb->getLinearVelocity());
        body->setAngularVelocity(gb->getAngularVelocity());
        body->setInterpolationLinearVelocity(gb->getInterpolationLinearVelocity());
        body->setInterpolationAngularVelocity(gb->getInterpolationAngularVelocity());
        body->forceActivationState(gb->getActivationState());
        body->setDeactivationTime(gb->getDeactivationTime());
      }
    }
    placed.clear();
    for (auto it = clones.begin(); it != clones.end();) {
      if (it->second.seen != epoch) {
        // The game object may be gone by now; Drop uses just the clone's own object and shape, not
        // the game pointer.
        Drop(it->second);
        it = clones.erase(it);
        continue;
      }
      if (!it->second.dynamic) placed.push_back(&it->second);
      ++it;
    }
  }

  // Starts over with an empty crowd and no twins; SyncCrowd then adds the active agents in the
  // same call. Without a mesh or a game crowd, crowd stays null and the crowd work is skipped.
  void RebuildCrowd(const dtNavMesh* m, const dtCrowd* game) {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    mesh = m;
    gameCrowd = game;
    twin.clear();
    sentTarget.clear();
    sentRef.clear();
    sentState.clear();
    if (!m || !game) return;
    crowd = dtAllocCrowd();
    // The radius the engine's crowd is made with (its neighbour grid; engine/nav/nav_crowd.cpp).
    if (!crowd->init(game->getAgentCount(), 2.0f, const_cast<dtNavMesh*>(m))) {
      // mesh and gameCrowd keep their new values, so a failed init is not repeated at each Sync
      // but waits until one of them changes.
      dtFreeCrowd(crowd);
      crowd = nullptr;
      return;
    }
    // Agents refer to avoidance settings and query filters by index, so both tables are copied
    // whole for the same index to mean the same thing in both crowds.
    for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
      crowd->setObstacleAvoidanceParams(i, game->getObstacleAvoidanceParams(i));
    for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i) *crowd->getEditableFilter(i) = *game->getFilter(i);
    const auto n = static_cast<size_t>(game->getAgentCount());
    twin.assign(n, -1);
    sentTarget.assign(n * 3, 0);
    sentRef.assign(n, 0);
    sentState.assign(n, DT_CROWDAGENT_TARGET_NONE);
  }

  void SyncCrowd(const NavMesh& nav) {
    const dtNavMesh* m = nav.detourMesh();
    const dtCrowd* game = nav.detourCrowd();
    // Detour's getAgentCount is the number of slots, not of active agents, so agents joining or
    // leaving does not cause a rebuild.
    if (m != mesh || game != gameCrowd || (game && crowd && game->getAgentCount() != crowd->getAgentCount()))
      RebuildCrowd(m, game);
    if (!crowd) return;
    // Detour's agent getter is not const-qualified; it only reads.
    auto* g = const_cast<dtCrowd*>(game);
    for (int i = 0; i < g->getAgentCount(); ++i) {
      const auto k = static_cast<size_t>(i);
      const dtCrowdAgent* ga = g->getAgent(i);
      // A reference: the assignments below update the twin table itself. Raw slot numbers may
      // differ from the game's.
      int& slot = twin[k];
      if (!ga->active) {
        if (slot >= 0) crowd->removeAgent(slot);
        slot = -1;
        continue;
      }
      const dtCrowdAgent* ra = slot >= 0 ? crowd->getAgent(slot) : nullptr;
      const float dx = ra ? ga->npos[0] - ra->npos[0] : 0, dz = ra ? ga->npos[2] - ra->npos[2] : 0;
      // Squared distance on the ground plane, height left out. Offsets of 0.6 and 0.9 give 1.17
      // and the agent is placed anew; 0.6 and 0.7 give 0.85 and it walks on.
      if (!ra || dx * dx + dz * dz > 1.0f) {  // new, or warped by the game
        if (slot >= 0) crowd->removeAgent(slot);
        slot = crowd->addAgent(ga->npos, &ga->params);
        // The raw crowd had no room. The slot stays -1, so the next Sync tries again.
        if (slot < 0) continue;
        // A fresh raw agent has no target. Clearing the record makes the code below send the
        // game's target again, even if it has not changed.
        sentState[k] = DT_CROWDAGENT_TARGET_NONE;
        sentRef[k] = 0;
      } else if (std::memcmp(&ga->params, &ra->params, sizeof(dtCrowdAgentParams)) != 0) {
        crowd->updateAgentParameters(slot, &ga->params);
      }
      float* sent = &sentTarget[k * 3];
      const unsigned char state = ga->targetState;
      const bool velocity = state == DT_CROWDAGENT_TARGET_VELOCITY;
      const bool moving = state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED;
      const bool isMove = moving && !velocity;
      // Compares with what was last sent, not with the raw agent's own state, which moves on by
      // itself as its path request is worked through.
      const bool wasMove = sentState[k] != DT_CROWDAGENT_TARGET_NONE && sentState[k] != DT_CROWDAGENT_TARGET_VELOCITY;
      if (!moving) {
        if (sentState[k] != DT_CROWDAGENT_TARGET_NONE) crowd->resetMoveTarget(slot);
        sentState[k] = DT_CROWDAGENT_TARGET_NONE;
      } else if (velocity) {
        // In the velocity state Detour keeps the wanted velocity in targetPos, so the same three
        // floats serve both kinds of request.
        if (sentState[k] != DT_CROWDAGENT_TARGET_VELOCITY || std::memcmp(sent, ga->targetPos, sizeof(float) * 3)) {
          crowd->requestMoveVelocity(slot, ga->targetPos);
          std::memcpy(sent, ga->targetPos, sizeof(float) * 3);
        }
        sentState[k] = DT_CROWDAGENT_TARGET_VELOCITY;
      } else if (isMove && (!wasMove || ga->targetRef != sentRef[k] || std::memcmp(sent, ga->targetPos, sizeof(float) * 3))) {
        crowd->requestMoveTarget(slot, ga->targetRef, ga->targetPos);
        sentRef[k] = ga->targetRef;
        std::memcpy(sent, ga->targetPos, sizeof(float) * 3);
        // Stands for any move in progress; the game's later path states all count as a move too,
        // so its progress from one to the next triggers no new request.
        sentState[k] = DT_CROWDAGENT_TARGET_REQUESTING;
      }
    }
  }
};

RawMirror::RawMirror() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
RawMirror::~RawMirror() = default;

void RawMirror::Sync(const PhysicsWorld& physics, const NavMesh& nav) {
  impl_->SyncBodies(physics);
  impl_->SyncCrowd(nav);
}

// Expects a Sync beforehand. Poses, step and trigger count repeat per step, while the crowd
// advances once, even when steps is 0.
void RawMirror::Frame(int steps, float fixedStep, float frameSeconds) {
  Impl& m = *impl_;
  for (int s = 0; s < steps; ++s) {
    // Static and kinematic objects are where the game put them for this step.
    for (Clone* c : m.placed) {
      const btTransform& want = c->game->getWorldTransform();
      if (SamePose(c->object->getWorldTransform(), want)) continue;
      c->object->setWorldTransform(want);
      c->object->setInterpolationWorldTransform(want);
      // The step may pass over inactive objects when it refreshes bounds, so a moved object
      // without a body gets its broadphase box updated by hand; otherwise pairs would be sought at
      // its old place.
      if (!c->tag.hasBody) m.world.updateSingleAabb(c->object);
    }
    {
      RawWorkTimer timer(bulletTime_);
      // With 0 substeps Bullet advances once by exactly the time given, with no accumulator or
      // interpolation. The timer's scope covers this call and leaves out the pose copying and the
      // pair count.
      m.world.stepSimulation(fixedStep, 0, fixedStep);
    }
    // Reset for each step, so the value left is that of the last one; a frame of 0 steps keeps the
    // earlier count.
    triggerPairs_ = 0;
    const btBroadphasePairArray& pairs = m.world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& p = pairs[i];
      // A pair whose boxes overlap may have no algorithm yet, and so nothing to read.
      if (!p.m_algorithm) continue;
      const auto* o0 = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
      const auto* o1 = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
      // This test must come before the cast below, which relies on the near callback having given
      // trigger pairs a TriggerOverlap.
      if (!physics_internal::IsTriggerPair(*o0, *o1)) continue;
      if (!static_cast<const physics_internal::TriggerOverlap*>(p.m_algorithm)->touching().empty()) ++triggerPairs_;
    }
  }
  if (m.crowd) {
    RawWorkTimer timer(crowdTime_);
    m.crowd->update(frameSeconds, nullptr);
  }
}

int RawMirror::objectCount() const { return impl_->world.getNumCollisionObjects(); }
int RawMirror::skippedCount() const { return impl_->skipped; }

int RawMirror::agentCount() const {
  if (!impl_->crowd) return 0;
  int n = 0;
  // Walks all slots, since free ones can lie between active ones.
  for (int i = 0; i < impl_->crowd->getAgentCount(); ++i) n += impl_->crowd->getAgent(i)->active ? 1 : 0;
  return n;
}

int RawMirror::awakeBodies() const {
  int n = 0;
  // Reads the copies, not the game's bodies, so after Frame it shows the sleep states the raw
  // world reached itself.
  for (const auto& [game, c] : impl_->clones) n += c.dynamic && c.object->isActive() ? 1 : 0;
  return n;
}

}  // namespace bistro::bench
