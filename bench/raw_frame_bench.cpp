// The raw library work of one 1/30 s frame of a fully grown restaurant, and
// the same scene through the engine.
//
// The scene, a 40 x 40 m room:
//   60 static boxes    floor, four walls, 55 tables (nav-static: the mesh is baked from them);
//   40 trigger boxes   station zones beside the tables, no body, layer Station;
//   35 crowd agents    crossing the room between two points of a ring, back and forth;
//   30 of them carry a kinematic capsule (layer Customer) that follows the agent;
//  120 coins           small dynamic boxes resting on the floor in four corner piles (layer Coin).
// Layers collide as in assets/data/physics.json: coin-coin and customer-customer never.
//
// One frame, per iteration: one Bullet step of 0.02 s, then one crowd update of 1/30 s.
//   raw:    Bullet and DetourCrowd called directly, collision groups standing for the
//           layer matrix, the capsules set to the agents' positions, trigger pairs
//           tested as yes-or-no overlaps (no contact generation), as the engine does;
//   engine: the same objects as colliders, bodies and agents in a World; PhysicsWorld::Step
//           and NavMesh's frame phase (sync, crowd update, write back to transforms).
// Both walk the same baked mesh (baked once by NavMeshData: baking is not per-frame work).
// Coins asleep is the normal case (they settle during the warm-up); "Awake" keeps them
// from ever sleeping (raw: DISABLE_DEACTIVATION; engine: WakeUp() each frame).
// "ShippedCoins" gives the engine's coins their pick-up trigger sphere as well.
//
// Counters: awake bodies after the run, trigger pairs, mean agent speed (shows the crowd walks),
// and the time per frame inside Bullet and DetourCrowd (the engine's RawWorkStats; the raw
// side times its calls the same way). "ratio ..._over_its_raw" sets each side's whole frame
// against its own library time (the last repetition's): the two crowds do not walk exactly
// alike, and their update costs wander with where the agents bunch up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/frame_stats.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_overlap.h"
#include "ratio.h"

namespace bistro {
namespace {

constexpr float kStep = 0.02f;
constexpr float kFrame = 1.0f / 30;
constexpr int kTables = 55, kTriggers = 40, kAgents = 35, kCapsules = 30, kCoins = 120;
constexpr int kWarmupFrames = 120;  // 4 s: the coins settle and fall asleep
constexpr int kLayerCoin = 10, kLayerCustomer = 11, kLayerStation = 12;
const Vector3 kCoinSize{0.3f, 0.06f, 0.3f};
constexpr float kCoinMass = 0.1f;
constexpr float kPickUpRadius = 0.6f;  // the shipped coin's trigger sphere (assets/prefabs/Items/Coin.json)
constexpr float kCapsuleRadius = 0.4f, kCapsuleHeight = 1.8f;
constexpr float kAgentRadius = 0.5f;  // NavMeshAgent's default

// ---- the scene, as plain numbers both sides build from

struct Box {
  Vector3 center, size;
};

std::vector<Box> StaticBoxes() {
  std::vector<Box> b;
  b.push_back({{0, -0.5f, 0}, {40, 1, 40}});
  b.push_back({{0, 1, 20}, {40, 2, 0.5f}});
  b.push_back({{0, 1, -20}, {40, 2, 0.5f}});
  b.push_back({{20, 1, 0}, {0.5f, 2, 40}});
  b.push_back({{-20, 1, 0}, {0.5f, 2, 40}});
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 11; ++j) b.push_back({{-12.0f + 6.0f * i, 0.5f, -15.0f + 3.0f * j}, {1.2f, 1, 1.2f}});
  return b;
}

std::vector<Box> TriggerBoxes() {
  std::vector<Box> b;
  const std::vector<Box> s = StaticBoxes();
  for (int i = 0; i < kTriggers; ++i) {
    const Vector3 table = s[static_cast<size_t>(5 + i)].center;
    b.push_back({{table.x + 1.5f, 0.5f, table.z}, {1.5f, 1, 1.5f}});
  }
  return b;
}

Vector3 CoinAt(int i) {
  const int pile = i / 30, k = i % 30;
  const float cx = pile % 2 ? 17.5f : -17.5f, cz = pile / 2 ? 17.5f : -17.5f;
  return {cx + (static_cast<float>(k % 6) - 2.5f) * 0.35f, kCoinSize.y / 2,
          cz + (static_cast<float>(k / 6) - 2.0f) * 0.35f};
}

// Agent i walks between A, its place on a ring of 14 m, and B, a point on a ring of 6 m a
// third of a turn further on: paths cross the room in all directions without all meeting
// in the middle.
Vector3 RingPoint(int i, bool inner) {
  const float turn = 6.2831853f / kAgents;
  const float a = static_cast<float>(i) * turn + (inner ? 2.0943951f : 0.0f);
  const float r = inner ? 6.0f : 14.0f;
  return {std::cos(a) * r, 0, std::sin(a) * r};
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// ---- the engine scene

struct EngineScene {
  std::unique_ptr<World> world;
  GameObject* level = nullptr;
  std::vector<NavMeshAgent*> agents;
  std::vector<bool> toB;
  std::vector<Rigidbody*> coins;
  PhysicsWorld* physics = nullptr;
  NavMesh* nav = nullptr;

  bool Build(bool pickUpSpheres) {
    Time::Reset();
    world = std::make_unique<World>();
    level = world->CreateGameObject("Level");
    for (const Box& b : StaticBoxes()) {
      GameObject* g = world->CreateGameObject("Static", &level->transform());
      g->transform().SetPosition(b.center);
      auto* c = g->AddComponent<BoxCollider>();
      c->size = b.size;
      c->navStatic = true;
    }
    for (const Box& b : TriggerBoxes()) {
      GameObject* g = world->CreateGameObject("Zone", &level->transform());
      g->layer = kLayerStation;
      g->transform().SetPosition(b.center);
      auto* c = g->AddComponent<BoxCollider>();
      c->size = b.size;
      c->isTrigger = true;
    }
    physics = &world->GetSystem<PhysicsWorld>();
    physics->IgnoreLayerCollision(kLayerCoin, kLayerCoin);
    physics->IgnoreLayerCollision(kLayerCustomer, kLayerCustomer);
    nav = &world->GetSystem<NavMesh>();
    if (!nav->Bake(*level, "RawFrame")) return false;
    for (int i = 0; i < kCoins; ++i) {
      GameObject* g = world->CreateGameObject("Coin");
      g->layer = kLayerCoin;
      g->transform().SetPosition(CoinAt(i));
      auto* rb = g->AddComponent<Rigidbody>();
      rb->mass = kCoinMass;
      g->AddComponent<BoxCollider>()->size = kCoinSize;
      if (pickUpSpheres) {
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = kPickUpRadius;
      }
      coins.push_back(rb);
    }
    for (int i = 0; i < kAgents; ++i) {
      GameObject* g = world->CreateGameObject("Customer");
      g->layer = kLayerCustomer;
      g->transform().SetPosition(RingPoint(i, false));
      auto* agent = g->AddComponent<NavMeshAgent>();
      if (i < kCapsules) {
        g->AddComponent<Rigidbody>()->isKinematic = true;
        auto* cap = g->AddComponent<CapsuleCollider>();
        cap->radius = kCapsuleRadius;
        cap->height = kCapsuleHeight;
        cap->center = {0, kCapsuleHeight / 2, 0};
      }
      agent->SetDestination(RingPoint(i, true));
      agents.push_back(agent);
      toB.push_back(true);
    }
    for (int f = 0; f < kWarmupFrames; ++f) Frame(false);
    physics->ResetRawStats();
    nav->ResetRawStats();
    return true;
  }

  void Frame(bool wakeCoins) {
    for (size_t i = 0; i < agents.size(); ++i) {
      const Vector3 goal = RingPoint(static_cast<int>(i), toB[i]);
      if (Flat(agents[i]->transform().position(), goal) < 1.0f) {
        toB[i] = !toB[i];
        agents[i]->SetDestination(RingPoint(static_cast<int>(i), toB[i]));
      }
    }
    if (wakeCoins)
      for (Rigidbody* c : coins) c->WakeUp();
    physics->Step(kStep);
    Time::deltaTime = kFrame;
    nav->OnPhase(FramePhase::Tweens, *world);
  }

  float MeanSpeed() const {
    float s = 0;
    for (NavMeshAgent* a : agents) s += math::Magnitude(a->velocity());
    return s / static_cast<float>(agents.size());
  }
};

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The whole frame against the library time inside it, from the same frames: unlike the
// engine/raw pair this does not depend on the two crowds walking exactly alike.
void ReportOverOwnRaw(const std::string& name, double wall, double library) {
  if (library > 0) bench::ReportRatio(name, wall / library);
}

void EngineFrames(benchmark::State& state, bool wakeCoins, bool pickUpSpheres, const char* ratioName) {
  EngineScene scene;
  if (!scene.Build(pickUpSpheres)) {
    state.SkipWithError("bake failed");
    return;
  }
  const int awakeBefore = scene.physics->awakeBodyCount();
  const double start = Now();
  for (auto _ : state) scene.Frame(wakeCoins);
  const double wall = Now() - start;
  const double frames = static_cast<double>(state.iterations());
  const double bullet = scene.physics->rawStats().seconds(), crowd = scene.nav->rawStats().seconds();
  state.counters["awake_at_start"] = awakeBefore;
  state.counters["awake_bodies"] = scene.physics->awakeBodyCount();
  state.counters["trigger_pairs"] = scene.physics->triggerPairCount();
  state.counters["mean_speed"] = scene.MeanSpeed();
  state.counters["bullet_us"] = bullet / frames * 1e6;
  state.counters["crowd_us"] = crowd / frames * 1e6;
  ReportOverOwnRaw(ratioName, wall, bullet + crowd);
}

void BM_EngineFrame(benchmark::State& state) { EngineFrames(state, false, false, "engine_frame_over_its_raw"); }
void BM_EngineFrameCoinsAwake(benchmark::State& state) {
  EngineFrames(state, true, false, "engine_frame_over_its_raw_coins_awake");
}

// The coins as shipped: a solid box and a pick-up trigger sphere each, whose pairs with the
// floor (and the piles' neighbours) Bullet computes only while the coin is awake.
void BM_EngineFrameShippedCoins(benchmark::State& state) {
  EngineFrames(state, false, true, "engine_frame_over_its_raw_shipped_coins");
}
BENCHMARK(BM_EngineFrameShippedCoins)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrameCoinsAwake)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- the raw scene

btTransform At(const Vector3& p) { return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)); }

// Collision groups standing for the layers: which kinds may meet at all.
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupCharacter = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupCoin = 1 << 6;

struct RawScene {
  // The mesh: baked by our baker from the same boxes (setup, not frame work).
  std::unique_ptr<World> bakeWorld;
  std::unique_ptr<NavMeshData> mesh;
  dtCrowd* crowd = nullptr;
  std::vector<bool> toB;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;  // boxes and triggers
  std::vector<std::unique_ptr<btRigidBody>> bodies;         // coins, then capsules
  std::vector<btRigidBody*> coins, capsules;
  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> pairs;
  RawWorkStats bulletTime, crowdTime;  // timed as the engine times its own calls

  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
    dtFreeCrowd(crowd);
  }

  btBoxShape* BoxShape(const Vector3& size) {
    auto s = std::make_unique<btBoxShape>(btVector3(size.x / 2, size.y / 2, size.z / 2));
    s->setMargin(std::min(0.04f, std::min({size.x, size.y, size.z}) * 0.1f));
    btBoxShape* p = s.get();
    shapes.push_back(std::move(s));
    return p;
  }

  bool Build(bool coinsNeverSleep) {
    // Mesh.
    bakeWorld = std::make_unique<World>();
    GameObject* level = bakeWorld->CreateGameObject("Level");
    for (const Box& b : StaticBoxes()) {
      GameObject* g = bakeWorld->CreateGameObject("Static", &level->transform());
      g->transform().SetPosition(b.center);
      auto* c = g->AddComponent<BoxCollider>();
      c->size = b.size;
      c->navStatic = true;
    }
    mesh = std::make_unique<NavMeshData>();
    std::string why;
    if (mesh->Build(CollectNavGeometry(*level), NavMeshBuildSettings{}, why) != NavMeshData::Result::Built) return false;
    crowd = dtAllocCrowd();
    if (!crowd->init(128, 2.0f, mesh->mesh())) return false;
    // The avoidance the engine's crowd uses (engine/nav/nav_crowd.cpp).
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    for (int i = 0; i < kAgents; ++i) {
      dtCrowdAgentParams p{};
      p.radius = kAgentRadius;
      p.height = 2.0f;
      p.maxAcceleration = 8.0f;
      p.maxSpeed = 3.5f;
      p.collisionQueryRange = std::max(kAgentRadius * 12.0f, 3.0f);
      p.pathOptimizationRange = std::max(kAgentRadius * 30.0f, 10.0f);
      p.separationWeight = 0.5f + 3.0f * 50 / 99.0f;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                      DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
      Vector3 at;
      if (!mesh->Nearest(RingPoint(i, false), {4, 3, 4}, at)) return false;
      const float pos[3] = {at.x, at.y, at.z};
      if (crowd->addAgent(pos, &p) < 0) return false;
      toB.push_back(true);
      if (!Send(i)) return false;
    }

    // Bodies.
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    // Trigger pairs as yes-or-no overlap tests, as the engine asks them.
    dispatcher.setNearCallback(&physics_internal::TriggerAwareNearCallback);
    auto addStatic = [&](const Box& b, bool trigger) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(BoxShape(b.size));
      o->setWorldTransform(At(b.center));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      o->forceActivationState(ISLAND_SLEEPING);
      if (trigger)
        world.addCollisionObject(o.get(), kGroupTrigger, kGroupCharacter | kGroupCoin);
      else
        world.addCollisionObject(o.get(), kGroupStatic, kGroupCoin);
      statics.push_back(std::move(o));
    };
    for (const Box& b : StaticBoxes()) addStatic(b, false);
    for (const Box& b : TriggerBoxes()) addStatic(b, true);
    btBoxShape* coinShape = BoxShape(kCoinSize);
    btVector3 inertia;
    coinShape->calculateLocalInertia(kCoinMass, inertia);
    for (int i = 0; i < kCoins; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(kCoinMass, nullptr, coinShape, inertia);
      info.m_startWorldTransform = At(CoinAt(i));
      auto b = std::make_unique<btRigidBody>(info);
      b->setSleepingThresholds(0.1f, 0.1f);
      if (coinsNeverSleep) b->forceActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(b.get(), kGroupCoin, kGroupStatic | kGroupCharacter | kGroupTrigger);
      coins.push_back(b.get());
      bodies.push_back(std::move(b));
    }
    auto capsule = std::make_unique<btCapsuleShape>(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius);
    btCollisionShape* capsuleShape = capsule.get();
    shapes.push_back(std::move(capsule));
    for (int i = 0; i < kCapsules; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, capsuleShape);
      info.m_startWorldTransform = At(AgentPos(i) + Vector3(0, kCapsuleHeight / 2, 0));
      auto b = std::make_unique<btRigidBody>(info);
      b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      b->forceActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(b.get(), kGroupCharacter, kGroupCoin | kGroupTrigger);
      capsules.push_back(b.get());
      bodies.push_back(std::move(b));
    }
    for (int f = 0; f < kWarmupFrames; ++f) Frame();
    bulletTime = crowdTime = RawWorkStats{};
    return true;
  }

  Vector3 AgentPos(int i) const {
    const float* p = crowd->getAgent(i)->npos;
    return {p[0], p[1], p[2]};
  }

  bool Send(int i) {
    Vector3 target;
    uint32_t poly = 0;
    if (!mesh->Nearest(RingPoint(i, toB[static_cast<size_t>(i)]), {4, 3, 4}, target, &poly)) return false;
    const float t[3] = {target.x, target.y, target.z};
    return crowd->requestMoveTarget(i, poly, t);
  }

  void Frame() {
    for (int i = 0; i < kAgents; ++i)
      if (Flat(AgentPos(i), RingPoint(i, toB[static_cast<size_t>(i)])) < 1.0f) {
        toB[static_cast<size_t>(i)] = !toB[static_cast<size_t>(i)];
        Send(i);
      }
    {
      RawWorkTimer timer(bulletTime);
      world.stepSimulation(kStep, 0, kStep);
    }
    pairs.clear();
    const btBroadphasePairArray& overlapping = world.getPairCache()->getOverlappingPairArray();
    for (int m = 0; m < overlapping.size(); ++m) {
      const btBroadphasePair& p = overlapping[m];
      const auto* o0 = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
      const auto* o1 = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
      if (!p.m_algorithm || !physics_internal::IsTriggerPair(*o0, *o1)) continue;
      if (!static_cast<const physics_internal::TriggerOverlap*>(p.m_algorithm)->touching().empty())
        pairs.emplace_back(o0, o1);
    }
    {
      RawWorkTimer timer(crowdTime);
      crowd->update(kFrame, nullptr);
    }
    for (int i = 0; i < kCapsules; ++i) {
      btRigidBody& b = *capsules[static_cast<size_t>(i)];
      b.setWorldTransform(At(AgentPos(i) + Vector3(0, kCapsuleHeight / 2, 0)));
      b.setInterpolationWorldTransform(b.getWorldTransform());
    }
  }

  int AwakeCoins() const {
    int n = 0;
    for (btRigidBody* c : coins) n += c->isActive() ? 1 : 0;
    return n;
  }

  float MeanSpeed() const {
    float s = 0;
    for (int i = 0; i < kAgents; ++i) {
      const float* v = crowd->getAgent(i)->vel;
      s += std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
    return s / kAgents;
  }
};

void RawFrames(benchmark::State& state, bool coinsNeverSleep) {
  RawScene scene;
  if (!scene.Build(coinsNeverSleep)) {
    state.SkipWithError("raw scene setup failed");
    return;
  }
  const double start = Now();
  for (auto _ : state) scene.Frame();
  ReportOverOwnRaw(coinsNeverSleep ? "raw_frame_over_its_raw_coins_awake" : "raw_frame_over_its_raw", Now() - start,
                   scene.bulletTime.seconds() + scene.crowdTime.seconds());
  const double frames = static_cast<double>(state.iterations());
  state.counters["awake_coins"] = scene.AwakeCoins();
  state.counters["bullet_us"] = scene.bulletTime.seconds() / frames * 1e6;
  state.counters["crowd_us"] = scene.crowdTime.seconds() / frames * 1e6;
  state.counters["trigger_pairs"] = static_cast<double>(scene.pairs.size());
  state.counters["mean_speed"] = scene.MeanSpeed();
}

void BM_RawFrame(benchmark::State& state) { RawFrames(state, false); }
void BM_RawFrameCoinsAwake(benchmark::State& state) { RawFrames(state, true); }
BENCHMARK(BM_RawFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawFrameCoinsAwake)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

BISTRO_RATIO("engine_physics_nav_over_raw", "BM_EngineFrame", "BM_RawFrame");
BISTRO_RATIO("engine_physics_nav_over_raw_coins_awake", "BM_EngineFrameCoinsAwake", "BM_RawFrameCoinsAwake");
BISTRO_RATIO("engine_shipped_coins_over_raw", "BM_EngineFrameShippedCoins", "BM_RawFrame");
BISTRO_RATIO("raw_coins_awake_over_asleep", "BM_RawFrameCoinsAwake", "BM_RawFrame");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
