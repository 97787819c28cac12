// Physics world against the Bullet loop it wraps.
//
// triggers: 200 kinematic spheres circle through a grid of 500 static trigger
// boxes. Per iteration: the spheres move, then one physics step.
//   ours:      PhysicsWorld::Step: syncing every transform, the Bullet step,
//              the trigger pair table and OnTriggerEnter/Stay/Exit delivered to
//              an empty component on each object;
//   reference: the same Bullet world built by hand, stepped, and its contact
//              manifolds read for the overlapping pairs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "ratio.h"

namespace bistro {
namespace {

// Row-major grid, 25 along x and 20 along z, so it spans 48 m by 38 m.
constexpr int kColumns = 25, kRows = 20;  // 500 trigger boxes, 2 m apart
constexpr int kMovers = 200;
constexpr float kStep = 0.02f;
constexpr float kCircle = 3.0f;  // radius of each mover's path

// Index 27 is column 2 of row 1, which lands at (4, 0, 2).
Vector3 TriggerAt(int i) { return {static_cast<float>(i % kColumns) * 2.0f, 0, static_cast<float>(i / kColumns) * 2.0f}; }
// Depends only on the index and the frame, so both benchmarks drive their spheres along the same
// paths. The angle grows by 0.02 * 1.5 = 0.03 rad a frame, about 9 cm along the 3 m circle, and
// each mover starts i radians round it.
Vector3 MoverAt(int i, int frame) {
  const Vector3 centre{static_cast<float>(i % 20) * 2.5f + 1, 0, static_cast<float>(i / 20) * 4.0f + 1};
  const float a = static_cast<float>(frame) * kStep * 1.5f + static_cast<float>(i);
  return centre + Vector3(std::cos(a), 0, std::sin(a)) * kCircle;
}

struct Empty : Component {
  BISTRO_COMPONENT(Empty)
  template <class V>
  void Fields(V&) {}
};
BISTRO_COMPONENT_IMPL(Empty)

void BM_OurTriggers(benchmark::State& state) {
  Time::Reset();
  World world;
  for (int i = 0; i < kColumns * kRows; ++i) {
    GameObject* g = world.CreateGameObject("Station");
    g->transform().SetPosition(TriggerAt(i));
    g->AddComponent<BoxCollider>()->isTrigger = true;
    g->AddComponent<Empty>();
  }
  std::vector<Transform*> movers;
  for (int i = 0; i < kMovers; ++i) {
    GameObject* g = world.CreateGameObject("Mover");
    g->transform().SetPosition(MoverAt(i, 0));
    g->AddComponent<Rigidbody>()->isKinematic = true;
    g->AddComponent<SphereCollider>()->radius = 0.4f;
    g->AddComponent<Empty>();
    movers.push_back(&g->transform());
  }
  // Stepped directly instead of through World::Step, so the timing holds the physics system alone.
  PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
  int frame = 0;
  // An untimed step at frame 0 keeps the first sight of all 700 objects out of the measured loop.
  physics.Step(kStep);
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kMovers; ++i) movers[static_cast<size_t>(i)]->SetPosition(MoverAt(i, frame));
    physics.Step(kStep);
  }
  state.counters["pairs"] = physics.triggerPairCount();
}
BENCHMARK(BM_OurTriggers);

btTransform At(const Vector3& p) { return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)); }

void BM_BulletTriggers(benchmark::State& state) {
  // The world keeps pointers to these four, so they are declared before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet then refreshes bounding boxes for active objects only, which skips the 500 sleeping
  // triggers.
  world.setForceUpdateAllAabbs(false);
  // Each kind's mask names only the other kind, so trigger-trigger and mover-mover pairs are
  // filtered out in the broadphase.
  const int kMoving = btBroadphaseProxy::KinematicFilter, kStatic = btBroadphaseProxy::StaticFilter;

  // Half extents: each box is 1 m wide, with 1 m gaps between neighbours.
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  box.setMargin(0.04f);
  std::vector<std::unique_ptr<btCollisionObject>> triggers;
  for (int i = 0; i < kColumns * kRows; ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&box);
    o->setWorldTransform(At(TriggerAt(i)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get(), kStatic, kMoving);
    triggers.push_back(std::move(o));
  }
  btSphereShape sphere(0.4f);
  std::vector<std::unique_ptr<btRigidBody>> movers;
  for (int i = 0; i < kMovers; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &sphere);
    info.m_startWorldTransform = At(MoverAt(i, 0));
    auto b = std::make_unique<btRigidBody>(info);
    // Zero mass marked the body static; this replaces that flag, and must come before
    // addRigidBody, which handles static bodies differently.
    b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet skips a pair when both sides are inactive, and the triggers sleep, so the movers must
    // stay awake.
    b->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.get(), kMoving, kStatic);
    movers.push_back(std::move(b));
  }
  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> pairs;
  int frame = 0;
  // Zero substeps means one step of exactly kStep, with no time accumulator.
  world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kMovers; ++i) {
      btRigidBody& b = *movers[static_cast<size_t>(i)];
      b.setWorldTransform(At(MoverAt(i, frame)));
      // Bullet derives a kinematic body's velocity from the difference between these two
      // transforms; keeping them equal leaves it at zero.
      b.setInterpolationWorldTransform(b.getWorldTransform());
    }
    world.stepSimulation(kStep, 0, kStep);
    pairs.clear();
    // A manifold can exist for boxes that merely come close, with no points or with points still
    // apart, so only a distance of zero or less counts as touching.
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
      for (int k = 0; k < man->getNumContacts(); ++k)
        if (man->getContactPoint(k).getDistance() <= 0) {
          pairs.emplace_back(man->getBody0(), man->getBody1());
          // One touching point is enough; going on would list the same pair again.
          break;
        }
    }
    benchmark::DoNotOptimize(pairs.data());
  }
  state.counters["pairs"] = static_cast<double>(pairs.size());
  // The world does not own its objects, and both vectors are destroyed before it, so they are
  // taken out while still alive.
  for (auto& b : movers) world.removeRigidBody(b.get());
  for (auto& o : triggers) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_BulletTriggers);

BISTRO_RATIO("triggers", "BM_OurTriggers", "BM_BulletTriggers");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
