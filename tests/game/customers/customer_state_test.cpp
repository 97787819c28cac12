// A customer's life at its table: walking to the seat, arriving, eating,
// turning, the VIP weight gain and leaving.
#include <set>

#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/component_impl.h"
#include "engine/core/time.h"
#include "game/items/cook_skin.h"

namespace bistro::testing {
namespace {

// The VIP table as a customer sees it.
class VIPTableStandIn final : public Table {
  BISTRO_COMPONENT(VIPTableStandIn)
 public:
  // The one difference from a plain Table. Weight gain depends on this answer, so the same feeding
  // steps can be run with and without it.
  bool IsVIPTable() const override { return true; }
};
BISTRO_COMPONENT_IMPL(VIPTableStandIn)

class CustomerStateTest : public CustomerFixture {
 protected:
  // A table whose own update is off: these tests drive the customer side alone.
  template <class T = Table>
  T* QuietTable(const Vector3& at) {
    GameObject* g = world->CreateGameObject("Table", &levelObject->transform());
    g->transform().SetPosition(at);
    auto* t = g->AddComponent<T>();
    t->customerPositioning = g->AddComponent<CustomerPositioningRoundTable>();
    // Disabling stops the table's own update, but direct calls such as AddCustomers still work.
    // Without this the table could feed or clear its customers in the middle of a test.
    t->SetEnabled(false);
    level->tables.emplace_back(static_cast<ITable*>(t));
    return t;
  }
  // A customer that stands still without a floor (no navigation mesh, no gravity).
  Customer* StandingCustomer(const Vector3& at) {
    Customer* c = SpawnCustomer(at);
    // With no floor under it the customer would fall, and distances to the seat would change from
    // frame to frame.
    c->rb->useGravity = false;
    return c;
  }
  // Wears a skin with an animator, so the eating animation can be seen.
  Animator* GiveSkin(Customer* c) {
    GameObject* model = world->CreateGameObject("Model", &c->transform());
    auto* animator = model->AddComponent<Animator>();
    auto* skin = model->AddComponent<CookSkin>();
    // The skin is given its animator before SetSkin hands it to the animation control, so triggers
    // can be counted on the animator returned here.
    skin->animator = animator;
    c->humanoidAnimationControl->SetSkin(skin);
    return animator;
  }
  // A bare object with no food component is enough, because Feed takes any GameObject.
  GameObject* Dish(const Vector3& at) {
    GameObject* d = world->CreateGameObject("Dish");
    d->transform().SetPosition(at);
    return d;
  }
  bool Animating(Customer* c) const {
    // Asks whether the routine is running, which also catches an animation that has been started
    // but has not yet fired its trigger.
    return world->routines().IsRunning(c->humanoidAnimationControl->id(),
                                       HumanoidAnimationControl::kToActionRoutine);
  }
};

TEST_F(CustomerStateTest, AtCreationTheAgentLeadsAndTheObstacleIsOff) {
  Customer* c = SpawnCustomer({1, 0, 2});
  EXPECT_EQ(c->state, Customer::State::Waiting);
  ASSERT_TRUE(c->agent && c->rb && c->obstacle);
  EXPECT_TRUE(c->agent->enabled());
  EXPECT_FALSE(c->obstacle->enabled());
  EXPECT_GE(c->agent->avoidancePriority, 1);
  EXPECT_LE(c->agent->avoidancePriority, 39);
  EXPECT_TRUE(math::ApproxEqual(c->startPos, {1, 0, 2}));
}

TEST_F(CustomerStateTest, AvoidancePrioritiesSpreadOverOneToThirtyNine) {
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    Customer* c = SpawnCustomer({0, 0, 0});
    seen.insert(c->agent->avoidancePriority);
    // Destroyed at once, so 400 customers do not pile up on the same spot.
    world->DestroyImmediate(&c->gameObject());
  }
  // Checking both ends of the range proves the bounds are inclusive; with 39 values and 400 draws,
  // missing an end is very unlikely.
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 39);
}

// The cases sit on either side of the 0.3 limit: 0.29 arrives and 0.31 does not.
struct ArrivalCase {
  float distance;
  bool arrives;
};

class Arrival : public CustomerStateTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(Arrival, HappensWithinThirtyCentimetresOfTheSeat) {
  Table* table = QuietTable({0, 0, 4});
  const Vector3 seat = table->customerPositioning->GetCustomerPosition(0, 1);
  // There is no floor to walk on, so the customer stays exactly this far from its seat and the
  // distance alone decides the outcome.
  Customer* c = StandingCustomer(seat + Vector3{GetParam().distance, 0, 0});
  RunFrames(1);
  // Joining the table sets state, table and destPos at once; the distance is not tested until the
  // customer's next update.
  table->AddCustomers({Ref<Customer>(c)});
  EXPECT_EQ(c->state, Customer::State::Walking);
  EXPECT_EQ(c->table.Get(), table);
  EXPECT_TRUE(math::ApproxEqual(c->destPos, seat));
  RunFrames(1);
  if (!GetParam().arrives) {
    EXPECT_EQ(c->state, Customer::State::Walking);
    EXPECT_TRUE(c->agent->enabled());
    EXPECT_FALSE(table->hasOrdered);
    return;
  }
  EXPECT_EQ(c->state, Customer::State::AtTable);
  // Arrival swaps the roles: the agent goes off, the obstacle comes on, and the body turns
  // kinematic so that physics no longer moves it.
  EXPECT_FALSE(c->agent->enabled());
  EXPECT_TRUE(c->obstacle->enabled());
  EXPECT_TRUE(c->rb->isKinematic);
  EXPECT_TRUE(table->hasOrdered) << "the first arrival makes the table order";
}

INSTANTIATE_TEST_SUITE_P(Seats, Arrival,
                         ::testing::Values(ArrivalCase{0.0f, true}, ArrivalCase{0.29f, true},
                                           ArrivalCase{0.31f, false}, ArrivalCase{2.0f, false}));

TEST_F(CustomerStateTest, WalksOverTheFloorToItsSeatAndLeavesBackToWhereItAppeared) {
  BakeFloor();
  Table* table = QuietTable({0, 0, 5});
  Customer* c = SpawnCustomer({0, 0, -5});
  RunFrames(2);
  table->AddCustomers({Ref<Customer>(c)});
  ASSERT_TRUE(RunUntil([&] { return c->state == Customer::State::AtTable; }, 15));
  const Vector3 seat = c->destPos;
  // Height is dropped because only the distance along the floor matters for reaching the seat.
  const Vector3 flat{c->transform().position().x, 0, c->transform().position().z};
  EXPECT_LT(math::Distance(flat, seat), Customer::kArrivalDistance + 0.05f);

  c->Leave();
  EXPECT_EQ(c->state, Customer::State::Leaving);
  EXPECT_FALSE(c->obstacle->enabled());
  EXPECT_FALSE(c->rb->isKinematic);
  EXPECT_FALSE(c->agent->enabled()) << "the obstacle makes way before the agent returns";
  RunFrames(1);
  EXPECT_FALSE(c->agent->enabled());
  // The agent comes back after kLeaveAgentDelay, counted from Leave, and must then already be
  // heading for startPos.
  RunSeconds(Customer::kLeaveAgentDelay + 0.05f);
  ASSERT_TRUE(c->agent->enabled());
  EXPECT_LT(math::Distance(c->agent->destination(), c->startPos), 0.2f);

  // The reference turns false once the customer is destroyed, where a raw pointer would dangle.
  Ref<Customer> ref = c;
  // The six seconds count from Leave. This wait of 5.6 plus the short ones above ends just before
  // that, and the half second further down goes past it.
  RunSeconds(Customer::kDestroyAfterLeave - 0.4f);
  ASSERT_TRUE(ref) << "still walking away";
  // The seat is near z = 5 and the spawn point at z = -5, so walking home means z falls.
  EXPECT_LT(c->transform().position().z, seat.z - 3) << "on its way back to the spawn point";
  RunSeconds(0.5f);
  EXPECT_FALSE(ref) << "gone six seconds after it started leaving";
}

struct EatCase {
  float eatTime;
  bool animated;
};

class Eating : public CustomerStateTest, public ::testing::WithParamInterface<EatCase> {};

TEST_P(Eating, OneDishTakesEatTimeAndOnlyLongerMealsAreAnimated) {
  const EatCase& e = GetParam();
  Table* table = QuietTable({0, 0, 4});
  Customer* c = StandingCustomer(table->customerPositioning->GetCustomerPosition(0, 1));
  c->eatTime = e.eatTime;
  Animator* animator = GiveSkin(c);
  RunFrames(1);
  table->AddCustomers({Ref<Customer>(c)});
  RunFrames(1);
  ASSERT_EQ(c->state, Customer::State::AtTable);

  // The dish starts over the middle of the table, so finding it elsewhere later proves that
  // feeding moved it.
  GameObject* dish = Dish(table->transform().position() + Vector3{0, 0.8f, 0});
  Ref<GameObject> dishRef = dish;
  c->Feed(dish);
  EXPECT_EQ(c->state, Customer::State::Eating);
  EXPECT_EQ(c->currFood.Get(), dish);
  EXPECT_FLOAT_EQ(c->eatTimer, e.eatTime);
  EXPECT_EQ(c->lookAt.Get(), &table->transform());
  EXPECT_EQ(animator->TriggerCount("Eat"), 0) << "the animation waits 0.1 s";
  RunSeconds(0.15f);
  EXPECT_EQ(animator->TriggerCount("Eat"), e.animated ? 1 : 0);
  EXPECT_EQ(c->eatingParticles->isPlaying(), e.animated);
  // The dish sits on the table, 0.7 towards the customer, 1.1 above the table's origin.
  const Vector3 tablePos = table->transform().position();
  // This vector points from the customer to the table, so subtracting 0.7 of it moves the dish
  // back towards the customer. Height is set separately from the table's origin.
  const Vector3 toTable = math::Normalized(tablePos - c->transform().position());
  const Vector3 expected{tablePos.x - 0.7f * toTable.x, tablePos.y + 1.1f, tablePos.z - 0.7f * toTable.z};
  ASSERT_TRUE(dishRef);
  EXPECT_TRUE(math::ApproxEqual(dish->transform().position(), expected, 1e-3f));

  ASSERT_TRUE(RunUntil([&] { return c->state == Customer::State::AtTable; }, e.eatTime + 1));
  EXPECT_NEAR(Time::time, 2 * kStep + 0.15f + e.eatTime, 0.2f);
  EXPECT_FALSE(c->eatingParticles->isPlaying());
  // The meal's end marks the dish for destruction, and the object is gone one frame later.
  RunFrames(1);
  EXPECT_FALSE(dishRef) << "the eaten dish is gone";
  EXPECT_EQ(c->endWeight, 0) << "a regular table never fattens";
}

INSTANTIATE_TEST_SUITE_P(Meals, Eating,
                         ::testing::Values(EatCase{0.3f, false}, EatCase{0.5f, false}, EatCase{0.6f, true},
                                           EatCase{3.0f, true}));

TEST_F(CustomerStateTest, AShortMealStillTakesItsTimeWithoutAnyAnimation) {
  Table* table = QuietTable({0, 0, 4});
  Customer* c = StandingCustomer(table->customerPositioning->GetCustomerPosition(0, 1));
  c->eatTime = 0.5f;
  GiveSkin(c);
  RunFrames(1);
  table->AddCustomers({Ref<Customer>(c)});
  RunFrames(1);
  c->Feed(Dish(table->transform().position()));
  bool everAnimated = false;
  // The state is sampled each frame, so even a brief animation would be caught. The three-second
  // limit ends the loop if the meal never finishes, and the state check after it then fails.
  while (c->state == Customer::State::Eating && Time::time < 3) {
    RunFrames(1);
    everAnimated = everAnimated || Animating(c) || c->eatingParticles->isPlaying();
  }
  EXPECT_EQ(c->state, Customer::State::AtTable);
  EXPECT_FALSE(everAnimated);
}

TEST_F(CustomerStateTest, FeedingWithNoDishChangesNothing) {
  Table* table = QuietTable({0, 0, 4});
  Customer* c = StandingCustomer({0, 0, 0});
  table->AddCustomers({Ref<Customer>(c)});
  c->Feed(nullptr);
  // The missing dish leaves the customer on its way to the seat, with no meal timer to end and no
  // food to remove.
  EXPECT_EQ(c->state, Customer::State::Walking);
  EXPECT_FALSE(c->currFood);
}

TEST_F(CustomerStateTest, ASeatedCustomerTurnsAtMostFiveDegreesAFrameTowardsWhatItLooksAt) {
  Table* table = QuietTable({0, 0, 4});
  Customer* c = StandingCustomer(table->customerPositioning->GetCustomerPosition(0, 1));
  GameObject* cook = world->CreateGameObject("Cook");
  const Vector3 here = c->transform().position();
  cook->transform().SetPosition(here + Vector3{10, 3, 0});  // to the right, higher up
  RunFrames(1);
  table->AddCustomers({Ref<Customer>(c)});
  RunFrames(1);  // arrives, and sits facing the table
  ASSERT_EQ(c->state, Customer::State::AtTable);
  EXPECT_EQ(c->lookAt.Get(), &table->transform());
  // Called after the arrival, because arriving points lookAt at the table and would overwrite this
  // target.
  c->LookAt(&cook->transform());
  c->transform().SetRotation(math::kIdentity);  // facing +z
  const Quaternion before = c->transform().rotation();
  RunFrames(1);
  EXPECT_NEAR(math::Angle(before, c->transform().rotation()), 5, 1e-2);
  // The target is 90 degrees to the right, which takes 18 frames at 5 degrees each; 1 + 30 frames
  // are more than enough.
  RunFrames(30);
  const Vector3 f = c->transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-3) << "faces the target at its own height";
  // The cook is 3 higher at a distance of 10, so a customer that looked straight at it would tilt
  // up by about 17 degrees. A level forward vector shows that height is ignored.
  EXPECT_NEAR(f.y, 0, 1e-3);
}

TEST_F(CustomerStateTest, AVIPGainsTenWeightPerDishUpToAHundred) {
  auto* table = QuietTable<VIPTableStandIn>({0, 0, 4});
  Customer* c = StandingCustomer(table->customerPositioning->GetCustomerPosition(0, 1));
  auto* body = c->gameObject().AddComponent<BlendShapes>();
  body->SetBlendShapeWeight(0, 75);
  // Body and target weight start out equal at 75, so the steps are 85, 95, then 105 cut to 100,
  // and the fourth dish adds nothing.
  c->endWeight = 75;
  c->eatTime = 0.3f;
  RunFrames(1);
  table->AddCustomers({Ref<Customer>(c)});
  RunFrames(1);

  float previous = 75;
  for (float weight : {85.0f, 95.0f, 100.0f, 100.0f}) {
    c->Feed(Dish(table->transform().position()));
    // Checked 0.1 s before the delay ends and again 0.1 s after it. The 0.3 s meal is long over by
    // then, so the gain follows its own delay and not the end of eating.
    RunSeconds(Customer::kAddWeightDelay - 0.1f);
    EXPECT_FLOAT_EQ(c->endWeight, previous) << "not before a second";
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(c->endWeight, weight);
    RunSeconds(Customer::kFatTime + 0.1f);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), weight) << "the body has grown to it";
    previous = weight;
  }
}

TEST_F(CustomerStateTest, TheWeightBlendFollowsTheCurve) {
  auto* table = QuietTable<VIPTableStandIn>({0, 0, 4});
  Customer* c = StandingCustomer({0, 0, 0});
  auto* body = c->gameObject().AddComponent<BlendShapes>();
  c->fatCurve = AnimationCurve::Linear({{0, 0}, {0.5f, 1}, {1, 1}});  // all of it in the first half
  // Set by hand so that SetFat can be tried without a meal; the blend then runs from 0 to 40.
  c->endWeight = 40;
  (void)table;
  RunFrames(1);
  c->SetFat();  // starts at once: elapsed 0
  EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 0);
  RunFrames(1);  // 1/30 s of 0.2: a third of the way up the curve's first half
  // One step is 1/6 of the 0.2 s blend, and the curve reaches 1 at half time, so it stands at 1/3:
  // 40 / 3 is about 13.3.
  EXPECT_NEAR(body->GetBlendShapeWeight(0), 40 * (kStep / Customer::kFatTime) / 0.5f, 0.5f);
  // Four steps make 0.133 s, or 2/3 of the blend, which is on the flat part of the curve. The full
  // weight is therefore reached before the blend time is over.
  RunFrames(3);  // past 0.1 s: the curve has reached 1
  EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 40);
}

TEST_F(CustomerStateTest, ARegularCustomerNeverChangesWeight) {
  Table* table = QuietTable({0, 0, 4});
  Customer* c = StandingCustomer(table->customerPositioning->GetCustomerPosition(0, 1));
  auto* body = c->gameObject().AddComponent<BlendShapes>();
  body->SetBlendShapeWeight(0, 30);
  c->endWeight = 30;
  c->eatTime = 0.3f;
  RunFrames(1);
  table->AddCustomers({Ref<Customer>(c)});
  RunFrames(1);
  for (int i = 0; i < 3; ++i) {
    c->Feed(Dish(table->transform().position()));
    // 1.5 s covers the one-second delay and the 0.2 s blend, so a gain after any of the three
    // dishes would have shown.
    RunSeconds(1.5f);
  }
  EXPECT_FLOAT_EQ(c->endWeight, 30);
  EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 30);
}

TEST_F(CustomerStateTest, AWalkingCustomerFedOnTheWayEatsThenSitsWithoutArriving) {
  Table* table = QuietTable({0, 0, 4});
  Customer* c = StandingCustomer({0, 0, -4});  // far from its seat; no mesh to walk on
  c->eatTime = 0.3f;
  RunFrames(1);
  table->AddCustomers({Ref<Customer>(c)});
  // Feeding does not require a seated customer: it goes from Walking straight to Eating, and the
  // end of the meal sets AtTable wherever it stands.
  c->Feed(Dish({0, 1, 4}));
  ASSERT_TRUE(RunUntil([&] { return c->state == Customer::State::AtTable; }, 1));
  EXPECT_TRUE(c->agent->enabled()) << "the arrival steps did not run";
  // Ordering is part of the arrival, which this customer skipped, so the table has not ordered
  // even though its guest counts as seated.
  EXPECT_FALSE(table->hasOrdered);
}

}  // namespace
}  // namespace bistro::testing
