// Bodies at rest fall asleep, and nothing in the physics world keeps waking them;
// triggers riding a sleeping body keep their overlaps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace bistro::testing {
namespace {

class SleepTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    floor = Object("Floor", {0, -0.5f, 0});
    AddBox(floor, {20, 1, 20});
  }
  // Steps until the body sleeps; false when it is still awake after `seconds`.
  bool SleepsWithin(Rigidbody* rb, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Steps(1);
      if (rb->IsSleeping()) return true;
    }
    return false;
  }
  GameObject* floor = nullptr;
};

struct RestCase {
  const char* name;
  Vector3 center;      // of the solid collider on the body's object
  float yaw;           // degrees, the body's turn
  bool triggerSphere;  // a coin's pick-up sphere on the body too
  float mass;
};

class SettledBodySleeps : public SleepTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(SettledBodySleeps, WithinAFewSeconds) {
  const RestCase& c = GetParam();
  LogCapture log;
  Log::SetQuiet(true);
  GameObject* coin = Object("Coin", Vector3(0, 0.3f, 0) - c.center);
  coin->transform().SetRotation(math::Euler(0, c.yaw, 0));
  Rigidbody* rb = AddBody(coin, false);
  rb->mass = c.mass;
  rb->drag = 0.5f;
  rb->angularDrag = 0.5f;
  BoxCollider* box = AddBox(coin, {0.32f, 0.05f, 0.32f});
  box->center = c.center;
  if (c.triggerSphere) AddSphere(coin, 0.6f, true);
  rb->SetAngularVelocity({0, 2, 0});
  EXPECT_TRUE(SleepsWithin(rb, 8)) << "still moving at " << math::Magnitude(rb->velocity()) << " m/s";
  EXPECT_NEAR(box->WorldShape().center.y, 0.025f, 0.01f);
  // Asleep it stays: the physics world itself does not wake it.
  Steps(100);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(physics().awakeBodyCount(), 0);
  Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, SettledBodySleeps,
    ::testing::Values(RestCase{"PlainCoin", {0, 0, 0}, 0, false, 0.1f},
                      RestCase{"CoinWithPickUpSphere", {0, 0, 0}, 0, true, 0.1f},
                      RestCase{"OffCentreCollider", {0.1f, 0.2f, -0.05f}, 0, false, 0.1f},
                      RestCase{"OffCentreTurned", {0.1f, 0.2f, -0.05f}, 37, true, 0.1f},
                      RestCase{"MassNotANumber", {0, 0, 0}, 0, false, std::numeric_limits<float>::quiet_NaN()}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SleepTest, SleepingCoinsTriggerKeepsItsOverlapsAndSeesNewcomers) {
  GameObject* coin = Object("Coin", {0, 0.025f, 0});
  Rigidbody* rb = AddBody(coin, false);
  AddBox(coin, {0.32f, 0.05f, 0.32f});
  AddSphere(coin, 0.6f, true);
  Listen(coin, "coin");
  ASSERT_TRUE(SleepsWithin(rb, 8));
  EXPECT_EQ(Count("coin:Enter:Floor"), 1);
  const int stays = Count("coin:Stay:Floor");
  Steps(10);
  EXPECT_EQ(Count("coin:Stay:Floor"), stays + 10);  // the overlap with the floor goes on while asleep
  EXPECT_EQ(Count("coin:Exit:Floor"), 0);

  // A walker's kinematic body comes through the sleeping coin's sphere: enter, then leave.
  GameObject* walker = Object("Walker", {-3, 0.5f, 0});
  AddBody(walker, true, false);
  AddSphere(walker, 0.3f);
  walker->AddComponent<Mover>()->step = {0.1f, 0, 0};
  Steps(30);
  EXPECT_EQ(Count("coin:Enter:Walker"), 1);
  Steps(40);
  EXPECT_EQ(Count("coin:Exit:Walker"), 1);
  EXPECT_EQ(Count("coin:Exit:Floor"), 0);
}

TEST_F(SleepTest, TriggerAddedToASleepingBodyFindsItsOverlaps) {
  GameObject* coin = Object("Coin", {0, 0.025f, 0});
  Rigidbody* rb = AddBody(coin, false);
  AddBox(coin, {0.32f, 0.05f, 0.32f});
  ASSERT_TRUE(SleepsWithin(rb, 8));
  AddSphere(coin, 0.6f, true);
  Listen(coin, "coin");
  Steps(2);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(Count("coin:Enter:Floor"), 1);
}

}  // namespace
}  // namespace bistro::testing
