// The exchange driven by the physics engine: a carrier with a kinematic body
// and a capsule walks, one move per physics step, into a static trigger box.
#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "items_fixture.h"

namespace bistro::testing {
namespace {

// Walks its object along +x by `stride` each physics step until it reaches `stopX`;
// then, once `leave` is set, walks on.
class StepWalker final : public Component {
  BISTRO_COMPONENT(StepWalker)
 public:
  float stride = 0.1f;
  float stopX = 0;
  bool leave = false;
  template <class V>
  void Fields(V&) {}
  void FixedUpdate() override {
    if (transform().position().x < stopX || leave) transform().Translate({stride, 0, 0});
  }
};
BISTRO_COMPONENT_IMPL(StepWalker)

// Counts the stay calls its object gets from one volume.
class StayCounter final : public Component {
  BISTRO_COMPONENT(StayCounter)
 public:
  std::string volume;
  int stays = 0;
  int enters = 0;
  int exits = 0;
  template <class V>
  void Fields(V&) {}
  void OnTriggerEnter(Collider& c) override { enters += c.gameObject().name == volume; }
  void OnTriggerStay(Collider& c) override { stays += c.gameObject().name == volume; }
  void OnTriggerExit(Collider& c) override { exits += c.gameObject().name == volume; }
};
BISTRO_COMPONENT_IMPL(StayCounter)

class PlayerPhysicsTest : public ItemsFixture {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step(kPhysicsStep);
  }
  // A station box 2 m wide at `x`, with a raw source of `items`.
  ItemPool* Station(float x, int items) {
    ItemPool* pool = Pool("Bay", PoolType::Source, ItemType::Raw, 20);
    pool->transform().SetPosition({x, 1, 0});
    pool->GetComponent<BoxCollider>()->size = {2, 2, 2};
    Fill(pool->stack.Get(), ItemType::Raw, items);
    return pool;
  }
  Player* Walker(float startX, float stopX) {
    Player* p = Carrier(10);
    GameObject& g = p->gameObject();
    g.transform().SetPosition({startX, 0, 0});
    auto* capsule = g.AddComponent<CapsuleCollider>();
    capsule->center = {0, 1, 0};
    capsule->radius = 0.4f;
    capsule->height = 2;
    auto* body = g.AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    walker = g.AddComponent<StepWalker>();
    walker->stopX = stopX;
    counter = g.AddComponent<StayCounter>();
    counter->volume = "Bay";
    return p;
  }
  StepWalker* walker = nullptr;
  StayCounter* counter = nullptr;
};

TEST_F(PlayerPhysicsTest, WalkingIntoASourceTakesAtFirstStayThenOnePerDelay) {
  ItemPool* bay = Station(0, 10);
  Player* p = Walker(-3, 0);
  for (int i = 0; i < 200 && counter->stays == 0; ++i) Steps(1);
  ASSERT_EQ(counter->enters, 1);
  ASSERT_EQ(counter->stays, 1);
  EXPECT_EQ(p->stack->Count(), 1) << "the first stay call acts at once";

  Steps(7);
  EXPECT_EQ(p->stack->Count(), 1);
  Steps(1);  // the 9th stay call: 8 steps after the first, 0.15 s at 0.02 s
  EXPECT_EQ(p->stack->Count(), 2);
  Steps(40);
  EXPECT_EQ(counter->stays, 49);
  EXPECT_EQ(p->stack->Count(), 7);  // calls 1, 9, 17, 25, 33, 41, 49
  EXPECT_EQ(bay->Count(), 3);
  RunSeconds(0.2f, kPhysicsStep);
  EXPECT_TRUE(math::ApproxEqual(p->stack->ItemAt(6)->transform().localPosition(), {0, 6 * 0.65f, 0}));
}

TEST_F(PlayerPhysicsTest, LeavingMidRhythmCarriesTheTimerToTheNextPool) {
  Station(0, 10);
  ItemPool* second = Pool("Bay2", PoolType::Source, ItemType::Raw, 20);
  second->transform().SetPosition({6, 1, 0});
  second->GetComponent<BoxCollider>()->size = {2, 2, 2};
  Fill(second->stack.Get(), ItemType::Raw, 10);
  Player* p = Walker(-3, 0);
  for (int i = 0; i < 200 && counter->stays < 3; ++i) Steps(1);
  ASSERT_EQ(p->stack->Count(), 1);
  walker->leave = true;
  for (int i = 0; i < 200 && counter->exits == 0; ++i) Steps(1);
  const int carried = p->stack->Count();
  const float timer = p->pickupTimer;
  EXPECT_GT(timer, 0);
  walker->stopX = 6;
  walker->leave = false;
  counter->volume = "Bay2";
  counter->stays = 0;
  int waited = 0;
  for (int i = 0; i < 300 && p->stack->Count() == carried; ++i) {
    Steps(1);
    waited = counter->stays;
  }
  EXPECT_EQ(p->stack->Count(), carried + 1);
  EXPECT_EQ(waited, static_cast<int>(std::ceil(timer / kPhysicsStep - 1e-4f)));
}

TEST_F(PlayerPhysicsTest, WalkingIntoABinEmptiesThePile) {
  Player* p = Walker(-3, 0);
  Fill(p->stack.Get(), ItemType::Raw, 3);
  GarbageCan* bin = Bin({0, 1, 0});
  bin->gameObject().name = "Bay";
  bin->GetComponent<BoxCollider>()->size = {2, 2, 2};
  Steps(120);
  EXPECT_EQ(p->stack->Count(), 0);
  EXPECT_EQ(pose->stops, 1);
}

}  // namespace
}  // namespace bistro::testing
