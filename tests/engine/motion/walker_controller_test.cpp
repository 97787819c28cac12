/*
 * Drives a walking character through a physics world and checks its position, body velocity,
 * ground state and events. Each test builds boxes to stand on or run into, makes a character with
 * a chosen speed, writes to its input fields and advances the simulation. Input set between two
 * calls to Steps is therefore first acted on in the next step. Steps counts fixed steps, 50 to the
 * second, so an expected distance is the speed times the step count divided by 50.
 */
#include "engine/motion/walker_controller.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "motion_fixture.h"

namespace bistro::testing {
namespace {

using WalkerTest = MotionFixture;

struct DirectionCase {
  const char* name;
  float h, v;
  Vector3 velocity;  // expected, metres per second at movementSpeed 5
};

// Joins the motion fixture with a parameter, so each DirectionCase runs as a test of its own in a
// fresh fixture.
class WalkerDirectionTest : public MotionFixture, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(WalkerDirectionTest, MovesAtMovementSpeedInTheInputDirection) {
  const DirectionCase& c = GetParam();
  Floor();
  Walker w = Character({0, 0, 0}, 5);
  Steps(10);  // settle on the floor
  w.input->horizontal = c.h;
  w.input->vertical = c.v;
  Steps(1);  // the first step at the new speed
  // The start is read after the first moving step, so the 100 measured steps are all at full
  // speed. Input (0.6, 0.8) then covers 6 m in x and 8 m in z, and halving that gives {3, 0, 4}.
  const Vector3 start = Pos(w);
  Steps(100);  // 2 s
  const Vector3 moved = (Pos(w) - start) / 2.0f;
  EXPECT_NEAR(moved.x, c.velocity.x, 1e-3f);
  EXPECT_NEAR(moved.z, c.velocity.z, 1e-3f);
  EXPECT_NEAR(Pos(w).y, 0, 1e-3f) << "stays on the floor";
  EXPECT_NEAR(w.body->velocity().x, c.velocity.x, 1e-3f);
  EXPECT_NEAR(w.body->velocity().z, c.velocity.z, 1e-3f);
}

// The last argument turns the case name into the test's suffix, so names must be unique and hold
// only letters, digits and underscores. The Corner input (1, 1) has length 1.414; clamped to 1 it
// leaves 0.7071 per axis, and 5 * 0.7071 = 3.5355.
INSTANTIATE_TEST_SUITE_P(
    Inputs, WalkerDirectionTest,
    ::testing::Values(DirectionCase{"Right", 1, 0, {5, 0, 0}}, DirectionCase{"Forward", 0, 1, {0, 0, 5}},
                      DirectionCase{"Back", 0, -1, {0, 0, -5}}, DirectionCase{"Diagonal", 0.6f, 0.8f, {3, 0, 4}},
                      DirectionCase{"HalfDeflection", -0.5f, 0, {-2.5f, 0, 0}},
                      // a corner of the square input or a flick past the rim: length clamped to 1
                      DirectionCase{"Corner", 1, 1, {3.5355339f, 0, 3.5355339f}},
                      DirectionCase{"Overlong", 0, 1.6f, {0, 0, 5}}, DirectionCase{"None", 0, 0, {0, 0, 0}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(WalkerTest, ASpeedSetWhileWalkingAppliesFromTheNextStep) {
  Floor();
  Walker w = Character({0, 0, 0}, 5);
  w.input->vertical = 1;
  Steps(20);
  w.walker->movementSpeed = 7;
  // One step passes before z0 is read, so that the change of speed lies outside the measurement.
  // The next 50 steps last 1 s, which makes the distance equal to the speed.
  Steps(1);
  const float z0 = Pos(w).z;
  Steps(50);
  EXPECT_NEAR((Pos(w).z - z0) / 1.0f, 7, 1e-3f);
}

TEST_F(WalkerTest, AWallStopsItAndItSlidesAlongIt) {
  Floor();
  Box("Wall", {5, 1, 0}, {1, 2, 20});  // face at x = 4.5
  Walker w = Character({0, 0, 0}, 7);
  w.input->horizontal = 1;
  Seconds(3);  // long enough to be 21 m away without the wall
  // The centre stops one radius before the face. The two bounds allow 2 cm of overlap and 5 cm of
  // gap.
  EXPECT_LE(Pos(w).x, 4.5f - kRadius + 0.02f);
  EXPECT_GT(Pos(w).x, 4.5f - kRadius - 0.05f) << "it walked up to the wall";
  EXPECT_NEAR(w.body->velocity().x, 0, 0.05f);

  w.input->vertical = 1;  // push diagonally into the wall: it moves along it, not through it
  const float z0 = Pos(w).z;
  Seconds(1);
  EXPECT_LE(Pos(w).x, 4.5f - kRadius + 0.02f);
  // With both inputs at 1 the clamped direction keeps 0.7071 on z, so free sliding would cover
  // about 4.9 m in this second. More than 1 m is enough to show that it does not stick.
  EXPECT_GT(Pos(w).z - z0, 1.0f);
}

TEST_F(WalkerTest, ThinWallsHoldAtSkatingSpeed) {
  Floor();
  Box("Counter", {0, 0.5f, 3}, {10, 1, 0.2f});  // near face at z = 2.9
  // At 12 m/s one step covers 0.24 m, more than the counter's thickness of 0.2 m. A body tested
  // only at the end of each step could skip over it.
  Walker w = Character({0, 0, 0}, 12);
  w.input->vertical = 1;
  Seconds(2);
  EXPECT_LT(Pos(w).z, 2.9f - kRadius + 0.02f);
}

TEST_F(WalkerTest, SwitchedOffItStopsAndGivesTheBodyItsGravityBack) {
  Floor();
  Walker w = Character({0, 0, 0}, 5);
  w.input->horizontal = 1;
  Steps(20);
  EXPECT_FALSE(w.body->useGravity) << "held on the ground while walking";
  w.walker->SetEnabled(false);
  // Gravity and the stopped velocity are read before another step runs, so SetEnabled must act at
  // once.
  EXPECT_TRUE(w.body->useGravity);
  EXPECT_NEAR(w.body->velocity().x, 0, 1e-4f);
  const float x0 = Pos(w).x;
  Steps(50);
  EXPECT_NEAR(Pos(w).x, x0, 0.01f);

  // The input is still 1, so enabling alone sets it walking again. A single lost step would cost
  // 0.1 m, ten times the tolerance below.
  w.walker->SetEnabled(true);
  Steps(50);
  EXPECT_NEAR(Pos(w).x - x0, 5, 0.01f);
}

TEST_F(WalkerTest, WalksOffAnEdgeFallsAndLandsOnce) {
  Box("High", {0, -0.5f, 0}, {4, 1, 4});     // top y = 0, edge at x = 2
  Box("Low", {10, -2.5f, 0}, {16, 1, 16});   // top y = -2
  Walker w = Character({0, 0, 0}, 4);
  int lands = 0;
  w.walker->onLand.Subscribe([&] { ++lands; });
  Steps(10);
  EXPECT_EQ(lands, 0) << "starting on the ground is no landing";
  EXPECT_TRUE(w.walker->isGrounded());
  w.input->horizontal = 1;
  int steps = 0;
  // Walks until the feet have dropped 5 cm. The edge is 2 m away at 4 m/s, about 25 steps, so the
  // cap of 150 ends the loop only if the character never falls.
  while (Pos(w).y > -0.05f && steps < 150) {
    Steps(1);
    ++steps;
  }
  ASSERT_LT(steps, 150) << "it walked off the edge";
  EXPECT_FALSE(w.walker->isGrounded());
  // The input stays on, so it may travel up to 8 m further, to about x = 10. The lower box spans x
  // from 2 to 18, so it is still above it.
  Seconds(2);
  EXPECT_NEAR(Pos(w).y, -2, 0.01f);
  EXPECT_TRUE(w.walker->isGrounded());
  EXPECT_EQ(lands, 1);
}

TEST_F(WalkerTest, JumpsOnlyWithAJumpSpeedAndRaisesJumpThenLand) {
  Floor();
  Walker w = Character({0, 0, 0}, 5);
  int jumps = 0, lands = 0;
  w.walker->onJump.Subscribe([&] { ++jumps; });
  w.walker->onLand.Subscribe([&] { ++lands; });
  Steps(5);
  w.input->jump = true;
  Steps(20);
  EXPECT_EQ(jumps, 0);
  EXPECT_NEAR(Pos(w).y, 0, 1e-3f);

  w.walker->jumpSpeed = 4;
  Steps(1);
  // Released after one step, so that a held jump cannot start a second one on landing and upset
  // the count of landings.
  w.input->jump = false;
  EXPECT_EQ(jumps, 1);
  Steps(10);
  EXPECT_GT(Pos(w).y, 0.3f);
  Seconds(2);
  EXPECT_EQ(lands, 1);
  EXPECT_NEAR(Pos(w).y, 0, 0.01f);
}

TEST_F(WalkerTest, UnsubscribedListenersHearNothing) {
  Box("Low", {0, -0.5f, 0}, {10, 1, 10});
  Walker w = Character({0, 0, 0}, 5);
  int heard = 0;
  int id = w.walker->onLand.Subscribe([&] { ++heard; });
  EXPECT_NE(id, 0);
  // A null callback gets id 0 and adds no listener: once the real one is removed, the count is 0.
  EXPECT_EQ(w.walker->onLand.Subscribe(nullptr), 0);
  Steps(2);
  w.walker->onLand.Unsubscribe(id);
  EXPECT_EQ(w.walker->onLand.listenerCount(), 0);
  // Lifted by 2 m so that a real landing follows; without one, a silent listener would prove
  // nothing.
  w.body->SetPosition({0, 2, 0});
  Seconds(2);
  EXPECT_EQ(heard, 0);
}

TEST_F(WalkerTest, AKinematicBodyMovesByMovePosition) {
  Floor();
  Walker w = Character({0, 0, 0}, 5, /*kinematic=*/true);
  Steps(1);  // started
  w.input->horizontal = -1;
  Steps(50);
  EXPECT_NEAR(Pos(w).x, -5, 1e-3f);
  EXPECT_NEAR(Pos(w).y, 0, 1e-6f);
}

TEST_F(WalkerTest, BrokenInputValuesMoveNothing) {
  Floor();
  Walker w = Character({0, 0, 0}, 5);
  // Infinity divided by its own length gives NaN, and NaN fails every comparison, so a plain
  // length clamp would let both values through to the body.
  w.input->horizontal = std::numeric_limits<float>::quiet_NaN();
  w.input->vertical = std::numeric_limits<float>::infinity();
  Steps(20);
  EXPECT_NEAR(Pos(w).x, 0, 1e-4f);
  EXPECT_NEAR(Pos(w).z, 0, 1e-4f);
}

TEST_F(WalkerTest, ItFreezesTheBodysRotationAndFindsItsPartsOnItsObject) {
  Floor();
  Walker w = Character({0, 0, 0}, 5);
  // No step has run yet, so the references and the rotation lock must be in place as soon as
  // Character returns.
  EXPECT_EQ(w.walker->body.Get(), w.body);
  EXPECT_EQ(w.walker->input.Get(), static_cast<ICharacterInput*>(w.input));
  EXPECT_EQ(w.body->constraints & RigidbodyConstraints::FreezeRotation, RigidbodyConstraints::FreezeRotation);
}

TEST_F(WalkerTest, WithoutAnInputItStandsStill) {
  Floor();
  // Put together by hand because what Character returns carries an input component, and this
  // object must have none.
  GameObject* g = world->CreateGameObject("Statue");
  g->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
  g->AddComponent<Rigidbody>();
  auto* w = g->AddComponent<WalkerController>();
  Steps(20);
  EXPECT_EQ(w->DesiredVelocity(), math::kZero);
  EXPECT_NEAR(g->transform().position().x, 0, 1e-4f);
}

}  // namespace
}  // namespace bistro::testing
