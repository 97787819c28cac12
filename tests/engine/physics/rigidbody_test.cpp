/*
 * Drops, pushes, teleports and reconfigures bodies, then compares their transforms and velocities
 * with simple mechanics at 0.02 s per step. Tests usually set fields or call the body first and
 * then run Steps, because most changes reach the simulation at the next step. Expected values are
 * worked out from step counts, with tolerances that leave room for the solver. The last test
 * covers a body whose only collider is off its origin.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace bistro::testing {
namespace {

class RigidbodyTest : public PhysicsFixture {
 protected:
  // Adds the body before the collider and keeps it in `ball`, so a second call would leave `ball`
  // pointing at the newer one.
  GameObject* Ball(const Vector3& at, float radius = 0.5f) {
    GameObject* g = Object("Ball", at);
    ball = AddBody(g, false);
    AddSphere(g, radius);
    return g;
  }
  Rigidbody* ball = nullptr;
};

struct FloorCase {
  const char* name;
  bool groundPlane;  // else a static box floor
  float radius;
  float scale;       // of the ball's object
};

class RestsOnFloor : public RigidbodyTest, public ::testing::WithParamInterface<FloorCase> {};

// The box floor is 1 thick and centred at -0.5, so its top is at y = 0 like the ground plane. A
// sphere then rests with its centre one scaled radius up: 0.25 * 2 = 0.5 for ScaledBall. 150 steps
// are 3 s, and the fall itself takes about 0.7 s.
TEST_P(RestsOnFloor, DroppedSphereComesToRestOnTheFloor) {
  const FloorCase& c = GetParam();
  if (c.groundPlane) {
    physics().SetGroundPlane(0);
  } else {
    GameObject* floor = Object("Floor", {0, -0.5f, 0});
    AddBox(floor, {20, 1, 20});
  }
  GameObject* g = Ball({0, 3, 0}, c.radius);
  g->transform().SetLocalScale(Vector3(c.scale));
  Steps(150);
  const float restY = c.radius * c.scale;
  EXPECT_NEAR(g->transform().position().y, restY, 0.02f);
  EXPECT_NEAR(g->transform().position().x, 0, 1e-3f);
  EXPECT_LT(math::Magnitude(ball->velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Floors, RestsOnFloor,
                         ::testing::Values(FloorCase{"BoxFloor", false, 0.5f, 1}, FloorCase{"GroundPlane", true, 0.5f, 1},
                                           FloorCase{"ScaledBall", false, 0.25f, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsTransform) {
  GameObject* g = Ball({0, 10, 0});
  Steps(50);  // one second
  EXPECT_NEAR(ball->velocity().y, -9.81f, 0.05f);
  // Stepwise integration falls a little further than the formula, about 5.0 m against 4.9 m in one
  // second, which the tolerance of 0.15 allows for.
  EXPECT_NEAR(g->transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_EQ(ball->position(), g->transform().position());
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedDv;  // for 10 units along x on a 2 kg body over one 0.02 s step
};

class AddForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

// Force divides by mass and multiplies by time: 10 / 2 * 0.02 = 0.1. Acceleration leaves out the
// mass (0.2), Impulse leaves out the time (5), and VelocityChange leaves out both (10).
TEST_P(AddForceModes, ChangeVelocityByMode) {
  Ball({0, 0, 0});
  ball->useGravity = false;
  ball->mass = 2;
  Steps(1);
  ball->AddForce({10, 0, 0}, GetParam().mode);
  Steps(1);
  EXPECT_NEAR(ball->velocity().x, GetParam().expectedDv, 1e-4f);
  EXPECT_NEAR(ball->velocity().y, 0, 1e-6f);
  // A kinematic body ignores forces.
  ball->isKinematic = true;
  Steps(1);
  ball->AddForce({10, 0, 0}, GetParam().mode);
  Steps(1);
  EXPECT_NEAR(ball->transform().position().y, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Modes, AddForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

// The velocity is set before the simulation has run and must still be there when it does: 10 steps
// * 0.02 s * 5 m/s = 1 m.
TEST_F(RigidbodyTest, VelocitySetBeforeTheFirstStepCarriesOver) {
  GameObject* g = Ball({0, 0, 0});
  ball->useGravity = false;
  ball->SetVelocity({0, 0, 5});
  EXPECT_EQ(ball->velocity(), Vector3(0, 0, 5));
  Steps(10);
  EXPECT_NEAR(g->transform().position().z, 1.0f, 1e-4f);
}

// Gravity stays on and a spin is set, so only the constraints can hold y and the rotation. The
// free x axis covers about 0.4 m in 20 steps.
TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
  GameObject* g = Ball({0, 5, 0});
  ball->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  ball->SetVelocity({1, 0, 0});
  ball->SetAngularVelocity({0, 3, 0});
  Steps(20);
  EXPECT_FLOAT_EQ(g->transform().position().y, 5);
  EXPECT_GT(g->transform().position().x, 0.3f);
  EXPECT_TRUE(math::ApproxEqual(g->transform().rotation(), math::kIdentity));
}

TEST_F(RigidbodyTest, DragSlowsTheBody) {
  Ball({0, 0, 0});
  ball->useGravity = false;
  ball->drag = 5;
  ball->SetVelocity({10, 0, 0});
  Steps(50);
  // An upper bound: a factor of 1 / (1 + 5 * 0.02) per step, taken 49 times out of 50 steps,
  // leaves about 0.09 m/s. Drag must not reverse the motion either.
  EXPECT_LT(ball->velocity().x, 10 * std::pow(1 / 1.1f, 49.0f));
  EXPECT_GT(ball->velocity().x, 0);
}

// There are two ways to move a kinematic body: setting the transform, which the body takes over at
// the next step, and MovePosition, which leaves the transform alone until that step.
TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndMovePosition) {
  GameObject* g = Object("Lift", {0, 0, 0});
  auto* rb = AddBody(g, true);
  AddBox(g, {1, 1, 1});
  Steps(1);
  g->transform().SetPosition({0, 2, 0});
  Steps(1);
  EXPECT_EQ(rb->position(), Vector3(0, 2, 0));
  rb->MovePosition({1, 2, 0});
  EXPECT_EQ(g->transform().position(), Vector3(0, 2, 0));  // moves with the next step
  Steps(1);
  EXPECT_EQ(g->transform().position(), Vector3(1, 2, 0));
  EXPECT_EQ(rb->position(), Vector3(1, 2, 0));
  Steps(5);
  EXPECT_EQ(g->transform().position(), Vector3(1, 2, 0));  // no gravity for kinematic bodies
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesADynamicBody) {
  physics().SetGroundPlane(0);
  GameObject* pusher = Object("Pusher", {-2, 0.5f, 0});
  auto* rb = AddBody(pusher, true);
  AddBox(pusher, {1, 1, 1});
  GameObject* crate = Object("Crate", {0, 0.5f, 0});
  AddBody(crate, false);
  AddBox(crate, {1, 1, 1});
  for (int i = 0; i < 60; ++i) {
    // The target is based on the pose the previous step reached, so each step advances 0.05 m and
    // the 60 steps cover 3 m. The gap to the crate is 1 m, so contact comes after about 20 steps.
    rb->MovePosition(pusher->transform().position() + Vector3(0.05f, 0, 0));
    Steps(1);
  }
  // Touching unit boxes have centres 1 m apart; 0.9 allows for a slight overlap.
  EXPECT_GT(crate->transform().position().x, pusher->transform().position().x + 0.9f);
  EXPECT_GT(crate->transform().position().x, 0.5f);
}

// A transform changed from outside is taken over at the next step instead of being overwritten by
// the simulation. SetPosition updates the body and the transform at once.
TEST_F(RigidbodyTest, GameCodeTeleportsADynamicBody) {
  GameObject* g = Ball({0, 0, 0});
  ball->useGravity = false;
  Steps(2);
  g->transform().SetPosition({5, 0, 0});
  Steps(1);
  EXPECT_EQ(ball->position(), Vector3(5, 0, 0));
  ball->SetPosition({7, 0, 0});
  EXPECT_EQ(ball->position(), Vector3(7, 0, 0));
  EXPECT_EQ(g->transform().position(), Vector3(7, 0, 0));
}

TEST_F(RigidbodyTest, ColliderAddedBeforeItsBodyStillBelongsToIt) {
  // Component order Collider, Rigidbody on an object that becomes active later.
  GameObject* g = Object("Late", {0, 5, 0});
  // While the object is inactive both components can be added, so activation meets the collider
  // before its body. The collider must still join that body, leaving one body in the world.
  g->SetActive(false);
  auto* s = AddSphere(g, 0.5f);
  auto* rb = AddBody(g, false);
  g->SetActive(true);
  Steps(10);
  EXPECT_EQ(s->attachedRigidbody(), rb);
  EXPECT_LT(g->transform().position().y, 4.9f);
  EXPECT_EQ(physics().bodyCount(), 1);
}

// Without its body the collider stays in the world as a static one: no bodies, one collider, and
// rays still hit it. Enabling the body again resumes the fall with the stored velocity.
TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsColliderStatic) {
  GameObject* g = Ball({0, 5, 0});
  Steps(5);
  const Vector3 v = ball->velocity();
  ball->SetEnabled(false);
  EXPECT_EQ(ball->velocity(), v);  // kept for when it comes back
  const float y = g->transform().position().y;
  Steps(5);
  EXPECT_EQ(g->transform().position().y, y);
  EXPECT_EQ(physics().bodyCount(), 0);
  EXPECT_EQ(physics().colliderCount(), 1);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 100, hit));
  ball->SetEnabled(true);
  EXPECT_EQ(ball->velocity(), v);
  Steps(5);
  EXPECT_LT(g->transform().position().y, y);
}

TEST_F(RigidbodyTest, ColliderSettingsChangedAtRunTimeApplyAtTheNextStep) {
  physics().SetGroundPlane(0);
  GameObject* g = Ball({0, 0.5f, 0});
  auto* s = g->GetComponent<SphereCollider>();
  Steps(30);
  EXPECT_NEAR(g->transform().position().y, 0.5f, 0.02f);
  s->radius = 1;  // grows: pushed up out of the ground
  Steps(60);
  EXPECT_NEAR(g->transform().position().y, 1.0f, 0.02f);
  // The sphere of radius 1 still rests with its centre at y = 1, now 0.5 above the object's
  // origin, so the object sinks to 0.5. The sphere's top stays at 2, where the ray below meets it.
  s->center = {0, 0.5f, 0};  // the ball now sits on a lower point of its object
  Steps(60);
  EXPECT_NEAR(g->transform().position().y, 0.5f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 0.05f);
}

// A sleeping body is not simulated, so new gravity has to wake it. In 25 steps (0.5 s) it rises
// about 0.5 * 9.81 * 0.25 = 1.2 m from 0.5; a body left asleep would stay put.
TEST_F(RigidbodyTest, NewGravityReachesSleepingBodies) {
  physics().SetGroundPlane(0);
  GameObject* g = Ball({0, 0.5f, 0});
  // Waits at most 500 steps, so a ball that never falls asleep fails the assertion below instead
  // of hanging the test.
  for (int i = 0; i < 500 && !ball->IsSleeping(); ++i) Steps(1);
  ASSERT_TRUE(ball->IsSleeping());
  physics().SetGravity({0, 9.81f, 0});
  Steps(25);
  EXPECT_GT(g->transform().position().y, 1.5f);
}

// Two steps run but only one error is logged, so the bad mass is not reported again each step. The
// body still falls with the substitute mass.
TEST_F(RigidbodyTest, ZeroMassIsReportedAndClamped) {
  LogCapture log;
  Log::SetQuiet(true);
  Ball({0, 5, 0});
  ball->mass = 0;
  Steps(2);
  Log::SetQuiet(false);
  EXPECT_TRUE(log.Contains("Ball: Rigidbody.mass must be above zero (is 0.000000); using 1e-7"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_LT(ball->velocity().y, 0);
}

// The copy drifts level for 50 steps, 1 m at 1 m/s, which needs the template's switched-off
// gravity. The template itself is not simulated and stays at the origin.
TEST_F(RigidbodyTest, CopiedFromATemplateWithItsSettings) {
  GameObject* prefab = world->CreateTemplate("Coin");
  auto* rb = prefab->AddComponent<Rigidbody>();
  rb->mass = 0.1f;
  rb->useGravity = false;
  auto* s = prefab->AddComponent<SphereCollider>();
  s->radius = 0.2f;
  GameObject* copy = world->Instantiate(*prefab, Vector3(0, 1, 0), math::kIdentity);
  copy->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
  Steps(50);
  EXPECT_NEAR(copy->transform().position().x, 1, 1e-3f);
  EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass, 0.1f);
  EXPECT_EQ(copy->GetComponent<SphereCollider>()->radius, 0.2f);
  EXPECT_EQ(prefab->transform().position(), math::kZero);
}

// A character: one capsule standing on its feet (centre above the object's origin), the
// body's only solid. The object stands on the floor, turns, is teleported, and the
// capsule stays where its object says.
TEST_F(RigidbodyTest, ALoneOffCentreColliderFollowsItsObject) {
  GameObject* floor = Object("Floor", {0, -0.5f, 0});
  AddBox(floor, {20, 1, 20});
  GameObject* g = Object("Walker", {1, 0.5f, 2});
  g->transform().SetRotation(math::Euler(0, 90, 0));
  Rigidbody* rb = AddBody(g, false);
  // Keeps the tall capsule upright and its sideways offset pointing along -z, which the ray checks
  // below depend on.
  rb->constraints = RigidbodyConstraints::FreezeRotation;
  auto* capsule = g->AddComponent<CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  // A centre at 0.9, half the height, puts the capsule's lower end level with the object's origin,
  // so the object comes to rest at y = 0.
  capsule->center = {0.3f, 0.9f, 0};  // off to the object's right, which the turn points along -z
  Steps(100);
  EXPECT_NEAR(g->transform().position().y, 0, 0.03f);  // feet on the floor
  EXPECT_NEAR(g->transform().position().x, 1, 1e-3f);
  EXPECT_NEAR(g->transform().position().z, 2, 1e-3f);
  // The body reports the object's origin, not the capsule's centre, although the two are apart.
  EXPECT_NEAR(math::Distance(rb->position(), g->transform().position()), 0, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 0.9f, 5}, {0, 0, -1}, 10, hit));
  EXPECT_EQ(hit.collider, capsule);
  // The ray comes from +z and meets the near side: the centre at 1.7 plus the radius 0.4 gives
  // 2.1.
  EXPECT_NEAR(hit.point.z, 2 - 0.3f + 0.4f, 0.02f);  // the capsule's centre is 0.3 m along -z

  rb->SetPosition({-3, 0, 0});
  Steps(1);
  // The offset lies wholly along z after the turn, so the capsule's centre shares the object's x.
  // A capsule left behind by the teleport would still be near x = 1.
  EXPECT_NEAR(capsule->WorldShape().center.x, -3, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({-3, 0.9f, 5}, {0, 0, -1}, 10, hit));
  EXPECT_NEAR(hit.point.z, -0.3f + 0.4f, 0.02f);
  EXPECT_NEAR(g->transform().position().x, -3, 1e-3f);
}

}  // namespace
}  // namespace bistro::testing
