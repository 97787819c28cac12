/*
 * Moves a cook made of a body, an arm and a hand through world steps and checks where the poser
 * would have each part drawn. The poser fills a map from renderer to matrix, and that matrix goes
 * on top of the renderer's own. The poser lives as long as the test, so strides and reactions
 * build up and fade over frames. For that reason many tests run some frames before they measure.
 */
#include "engine/render/character_pose.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "world_fixture.h"

namespace bistro::render {
namespace {

class CharacterPoseTest : public bistro::testing::WorldFixture {
 protected:
  // The base must run first, since it provides the world that the cook is created in.
  void SetUp() override {
    WorldFixture::SetUp();
    cook = world->CreateGameObject("Cook");
    animator = cook->AddComponent<Animator>();
    // The body rests at height 1, which the tests subtract or compare with.
    body = Part("Body", cook->transform(), {0, 1, 0});
    // The hand hangs 0.5 below the arm's pivot at 1.4, so it rests at height 0.9.
    GameObject* arm = world->CreateGameObject("ArmRight", &cook->transform());
    arm->transform().SetLocalPosition({0.4f, 1.4f, 0});
    hand = Part("Hand", arm->transform(), {0, -0.5f, 0});
  }
  MeshRenderer* Part(const char* name, Transform& parent, Vector3 at) {
    GameObject* g = world->CreateGameObject(name, &parent);
    g->transform().SetLocalPosition(at);
    return g->AddComponent<MeshRenderer>();
  }
  // Steps a frame (moving the cook by `step` first) and returns where `r` is drawn.
  Vector3 Frame(const MeshRenderer* r, Vector3 step = {0, 0, 0}) {
    // The move comes before the step and the pose, so that the poser sees this frame's movement.
    cook->transform().Translate(step);
    world->Step(kStep);
    poser.Pose(*world, poses);
    Matrix4x4 m = r->ShapeToWorldMatrix();
    // A part without an entry is drawn unposed. The pose multiplies from the left, so it acts in
    // world space after the part's own matrix.
    auto it = poses.find(r);
    if (it != poses.end()) m = it->second * m;
    // Matrices are stored by column, and the fourth column is the translation.
    return Vector3(m[3]);
  }
  GameObject* cook = nullptr;
  Animator* animator = nullptr;
  MeshRenderer* body = nullptr;
  MeshRenderer* hand = nullptr;
  CharacterPoser poser;
  PoseMap poses;
};

TEST_F(CharacterPoseTest, WalkingBobsAndStandingStillDoesNot) {
  float highest = 0;
  for (int i = 0; i < 30; ++i) {
    // 3 * kStep on each step of kStep is a speed of 3 units a second.
    Vector3 p = Frame(body, {0, 0, 3 * kStep});
    highest = std::max(highest, p.y - 1);
  }
  EXPECT_GT(highest, 0.04f);
  EXPECT_LT(highest, 0.1f);
  // The stride needs time to fade, so these frames are not measured.
  for (int i = 0; i < 30; ++i) Frame(body);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(Frame(body).y, 1, 1e-3) << "still";
}

TEST_F(CharacterPoseTest, AnimatorSpeedZeroFreezesTheStride) {
  for (int i = 0; i < 10; ++i) Frame(body, {0, 0, 0.1f});
  animator->speed = 0;
  // One frame passes with the speed at 0 before the reference height is taken. The cook keeps
  // moving throughout, so a steady height comes from the animator's speed and not from standing
  // still.
  Frame(body, {0, 0, 0.1f});
  float y = Frame(body, {0, 0, 0.1f}).y;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(Frame(body, {0, 0, 0.1f}).y, y, 2e-3);
}

TEST_F(CharacterPoseTest, AnUpperLayerRaisesTheArmsForward) {
  Vector3 down = Frame(hand);
  EXPECT_NEAR(down.z, 0, 1e-4);
  animator->SetLayerWeight(1, 1);
  // A quarter turn about the shoulder would take the hand from 0.5 below it to 0.5 in front,
  // raising it from 0.9 to 1.4. The limits leave some slack.
  Vector3 up = Frame(hand);
  EXPECT_GT(up.z, 0.45f) << "in front of the cook";
  EXPECT_GT(up.y, down.y + 0.3f);
  EXPECT_NEAR(Frame(body).z, 0, 1e-4) << "the body stays";
  cook->transform().SetEulerAngles({0, 90, 0});  // facing +x now
  up = Frame(hand);
  EXPECT_GT(up.x, 0.45f) << "forward follows the cook's turn";
}

TEST_F(CharacterPoseTest, SittingSwingsTheLegsForwardAtTheHipAndStopsTheBob) {
  MeshRenderer* leg = Part("LegLeft", cook->transform(), {-0.14f, 0.2f, 0});
  leg->mesh = PrimitiveMesh::Cylinder;
  leg->size = {0.18f, 0.2f, 0.18f};  // 0.4 tall: the hip at 0.4
  const Vector3 standing = Frame(leg);
  EXPECT_NEAR(standing.y, 0.2f, 1e-4);
  cook->transform().SetEulerAngles({0, 90, 0});  // facing +x
  animator->SetBool(CharacterPoser::kSitParameter, true);
  for (int i = 0; i < 5; ++i) Frame(body, {0, 0, 3 * kStep});  // drifting along does not bob a seated body
  const Vector3 seated = Frame(leg);
  // The leg's centre lies 0.2 below the hip. Swung forward by 90 degrees it is level with the hip
  // at 0.4 and 0.2 ahead along x, while its sideways offset of -0.14 falls on the z axis.
  EXPECT_NEAR(seated.y, 0.4f, 1e-3) << "level with the hip";
  EXPECT_NEAR(seated.x - cook->transform().position().x, 0.2f, 1e-3) << "pointing the way the character faces";
  EXPECT_NEAR(Frame(body).y, 1, 1e-3) << "no stride while seated";
  animator->SetBool(CharacterPoser::kSitParameter, false);
  for (int i = 0; i < 30; ++i) Frame(body);  // the drift's stride dies away
  EXPECT_NEAR(Frame(leg).y, 0.2f, 1e-3) << "standing again";
}

TEST_F(CharacterPoseTest, SkatesGlideWithoutBobbing) {
  animator->controller = "Skates";
  // The extremes start beyond real heights, so the first posed frame replaces both.
  float lowest = 1e9f, highest = -1e9f, lean = 0;
  for (int i = 0; i < 30; ++i) {
    cook->transform().Translate({0, 0, 3 * kStep});
    world->Step(kStep);
    poser.Pose(*world, poses);
    if (!poses.count(body)) continue;  // not moving yet
    // With w at 0 only the rotation acts, so the z part shows how far the upright axis tips
    // forward.
    Vector3 up = Vector3(poses[body] * Vector4(0, 1, 0, 0));
    lean = std::max(lean, up.z);
    // With w at 1 the cook's own ground point is moved in full, and its height must not change.
    Vector3 origin = Vector3(poses[body] * Vector4(cook->transform().position(), 1));
    lowest = std::min(lowest, origin.y);
    highest = std::max(highest, origin.y);
  }
  EXPECT_GT(lean, 0.1f) << "leaning into the glide";
  EXPECT_NEAR(highest - lowest, 0, 1e-4) << "the feet stay on the ground";
}

TEST_F(CharacterPoseTest, EatingSquashesBriefly) {
  Frame(body);
  animator->SetTrigger("Eat");
  bool squashed = false;
  for (int i = 0; i < 6; ++i) {
    Frame(body);
    // The second column's length is the vertical scale, 1 when unposed. The count check comes
    // first because indexing the map would insert a missing entry.
    if (poses.count(body)) squashed |= glm::length(Vector3(poses[body][1])) < 0.95f;
  }
  EXPECT_TRUE(squashed);
  for (int i = 0; i < 20; ++i) Frame(body);
  EXPECT_FALSE(poses.count(body)) << "back to normal";
}

}  // namespace
}  // namespace bistro::render
