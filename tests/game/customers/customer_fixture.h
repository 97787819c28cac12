// A world for customer tests: an in-memory store, every component type, the
// shipped physics layers, a current level with its spawn point, real tables
// and a small customer template made in code.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_roots.h"
#include "engine/assets/component_registry.h"
#include "engine/engine_components.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_positioning_round_table.h"
#include "game/customers/table.h"
#include "game/levels/level.h"
#include "game/register.h"
#include "world_fixture.h"

namespace bistro::testing {

// SetUp leaves a level with a spawn point but no tables and no manager. A test adds those before
// it runs the first frame, which is when the manager starts and takes its tables from the level.
class CustomerFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    // Prefs is given a plain pointer, and the fixture keeps the ownership. The store is in place
    // before any component exists, so none can run against the store of an earlier test.
    Prefs::Use(store.get());
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterEngineComponents(r);
    RegisterGameComponents(r);
    std::optional<std::string> settings = AssetRoots::Resolve("data/physics");
    // A fatal failure here returns from SetUp at once, and level and guest are then not made for
    // this run.
    ASSERT_TRUE(settings.has_value());
    ASSERT_TRUE(world->GetSystem<PhysicsWorld>().LoadSettings(*settings));
    levelObject = world->CreateGameObject("Level");
    level = levelObject->AddComponent<Level>();
    GameObject* spawn = world->CreateGameObject("CustomerSpawn", &levelObject->transform());
    spawn->transform().SetPosition(kSpawn);
    level->customerSpawnPos = &spawn->transform();
    guest = MakeCustomerTemplate("Guest");
  }
  void TearDown() override {
    // The world goes first, while Prefs still has its store, and only then is Prefs detached. This
    // order also lets a test call TearDown and SetUp again: the next SetUp replaces the store when
    // nothing points at it.
    WorldFixture::TearDown();
    Prefs::Use(nullptr);
  }

  static inline const Vector3 kSpawn{0, 0, -6};

  // A template with what a customer carries: agent, obstacle, body, particles.
  Customer* MakeCustomerTemplate(const std::string& name) {
    GameObject* t = world->CreateTemplate(name);
    auto* capsule = t->AddComponent<CapsuleCollider>();
    // The capsule is 1.8 high, so a centre at 0.9 puts its lowest point at 0, the object's origin.
    capsule->center = {0, 0.9f, 0};  // standing on the floor, as the shipped looks do
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    auto* body = t->AddComponent<Rigidbody>();
    // Physics may push the body but not tip it over.
    body->constraints = RigidbodyConstraints::FreezeRotation;
    t->AddComponent<NavMeshAgent>()->speed = 3.2f;
    t->AddComponent<NavMeshObstacle>();
    t->AddComponent<HumanoidAnimationControl>();
    GameObject* fx = world->CreateTemplate("EatingParticles", &t->transform());
    auto* particles = fx->AddComponent<ParticleSystem>();
    // The effect must wait to be started by the customer instead of playing as soon as a copy
    // appears.
    particles->playOnAwake = false;
    auto* c = t->AddComponent<Customer>();
    c->eatingParticles = particles;
    c->humanoidAnimationControl = t->GetComponent<HumanoidAnimationControl>();
    return c;
  }

  // A dining table on the level, seats round it.
  Table* AddTable(const std::string& name, const Vector3& at, bool listed = true) {
    GameObject* g = world->CreateGameObject(name, &levelObject->transform());
    g->transform().SetPosition(at);
    auto* table = g->AddComponent<Table>();
    table->customerPositioning = g->AddComponent<CustomerPositioningRoundTable>();
    // The level lists tables through their interface. With listed = false the table still stands
    // under the level but is missing from this list, which is how the VIP table is kept apart.
    if (listed) level->tables.emplace_back(static_cast<ITable*>(table));
    return table;
  }

  // The manager does nothing until a frame runs, so a test can still change its templates, the
  // day's budget or the level after this call. The cook is an empty object that gives the waiting
  // customers something to look at.
  CustomerManager* AddManager() {
    GameObject* g = world->CreateGameObject("CustomerManager");
    auto* m = g->AddComponent<CustomerManager>();
    m->customerPrefabs = {guest};
    GameObject* cook = world->CreateGameObject("Cook");
    m->mainPlayer = &cook->transform();
    return m;
  }

  Customer* SpawnCustomer(const Vector3& at) { return world->Instantiate(*guest, at, math::kIdentity); }

  // A 30 x 30 floor under the level, baked for walking.
  void BakeFloor() {
    // The floor has to be a child of the level object, since that is the root handed to the bake,
    // and navStatic marks its collider for it. The box is 1 high with its centre at -0.5, so the
    // walking surface is at y = 0.
    GameObject* floor = world->CreateGameObject("Floor", &levelObject->transform());
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* box = floor->AddComponent<BoxCollider>();
    box->size = {30, 1, 30};
    box->navStatic = true;
    // A failed assertion leaves this helper but not the test that called it, which would go on
    // without a mesh.
    ASSERT_TRUE(world->GetSystem<NavMesh>().Bake(*levelObject, "CustomerTest"));
  }

  // Must stay alive for as long as Prefs uses it, from SetUp to the end of TearDown.
  std::unique_ptr<PrefsStore> store;
  GameObject* levelObject = nullptr;
  Level* level = nullptr;
  Customer* guest = nullptr;
};

}  // namespace bistro::testing
