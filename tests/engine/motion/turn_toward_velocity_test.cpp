/*
 * Checks that TurnTowardVelocity yaws its target transform toward the direction of travel. Two
 * tests walk a character with a Rigidbody and watch a separate pivot; the last has no body and
 * moves the object by hand. A turnSpeed of 0 means the turn is made at once, so those tests can
 * check headings without waiting.
 */
#include "engine/motion/turn_toward_velocity.h"

#include <gtest/gtest.h>

#include "motion_fixture.h"

namespace bistro::testing {
namespace {

class TurnTest : public MotionFixture {
 protected:
  // The cook's layout: the body on the root, a pivot that turns, the model under it.
  TurnTowardVelocity* AddTurn(Walker& w, float turnSpeed) {
    // As a child of the body, the pivot can turn without rotating the root that carries the
    // capsule and Rigidbody.
    GameObject* pivot = world->CreateGameObject("Pivot", &w.go->transform());
    auto* turn = w.go->AddComponent<TurnTowardVelocity>();
    turn->target = &pivot->transform();
    turn->turnSpeed = turnSpeed;
    return turn;
  }
  static Vector3 Facing(TurnTowardVelocity* t) { return t->target->forward(); }
};

TEST_F(TurnTest, TheModelTurnsToFaceTheWalkAtItsTurnSpeed) {
  Floor();
  Walker w = Character({0, 0, 0}, 5);
  TurnTowardVelocity* turn = AddTurn(w, 600);
  w.input->horizontal = 1;  // a quarter turn from facing +z
  Steps(3);
  const float firstAngle = math::Angle(Facing(turn), math::kForward);
  EXPECT_GT(firstAngle, 1.0f);
  // 600 degrees per second is 12 per step, so two turning steps allow 24. The full 90 degrees need
  // eight, well within the 23 steps run in all.
  EXPECT_LE(firstAngle, 600 * 0.02f * 2 + 1e-3f) << "at most the turn speed per frame (after the first step)";
  Steps(20);
  EXPECT_TRUE(math::ApproxEqual(Facing(turn), math::kRight, 1e-3f));
  EXPECT_TRUE(math::ApproxEqual(w.go->transform().forward(), math::kForward, 1e-4f)) << "the body itself never turns";
}

TEST_F(TurnTest, StandingStillKeepsTheLastHeading) {
  Floor();
  Walker w = Character({0, 0, 0}, 5);
  TurnTowardVelocity* turn = AddTurn(w, 0);  // at once
  // (-0.6, -0.8) has length 1, so the expected facing equals the input.
  w.input->horizontal = -0.6f;
  w.input->vertical = -0.8f;
  Steps(3);
  EXPECT_TRUE(math::ApproxEqual(Facing(turn), Vector3(-0.6f, 0, -0.8f), 1e-3f));
  w.input->horizontal = w.input->vertical = 0;
  Steps(10);
  EXPECT_TRUE(math::ApproxEqual(Facing(turn), Vector3(-0.6f, 0, -0.8f), 1e-3f));
}

TEST_F(TurnTest, WithoutABodyItFollowsHowTheObjectMoved) {
  GameObject* g = world->CreateGameObject("Agent");
  auto* turn = g->AddComponent<TurnTowardVelocity>();
  turn->turnSpeed = 0;
  // Gives the component a first position to measure the later moves from.
  Steps(1);
  for (int i = 0; i < 5; ++i) {
    g->transform().Translate({0, 0.5f, -0.1f});  // rising does not tilt it
    Steps(1);
  }
  EXPECT_TRUE(math::ApproxEqual(g->transform().forward(), -math::kForward, 1e-4f));
}

}  // namespace
}  // namespace bistro::testing
