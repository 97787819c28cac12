/*
 * Checks how movement becomes a pose and how upper-body actions blend animator layers. Most tests
 * shift a bare object by hand and run frames; the control measures the displacement, smooths it
 * and calls the skin, where PoseSkin keeps the last call for the test to read. Layer weights are
 * read from the animator that the skin hands out. The last test builds the full cook instead,
 * because it needs a walker with events.
 */
#include "game/items/humanoid_animation_control.h"

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "engine/core/component_impl.h"

namespace bistro::testing {
namespace {

// A skin that notes the last pose and its speed.
class PoseSkin final : public Component, public ISkin {
  BISTRO_COMPONENT(PoseSkin)
 public:
  template <class V>
  void Fields(V&) {}
  // No pose call writes "none", so it shows that the control has not posed the skin yet.
  std::string pose = "none";
  float speed = -1;
  Animator* animator = nullptr;
  Animator* GetAnimator() const override { return animator; }
  // Idle carries no speed, so a fixed 1 is noted; the pose table therefore skips the speed check
  // for Idle.
  void Idle() override { Note("Idle", 1); }
  void Walk(float s) override { Note("Walk", s); }
  void Run(float s) override { Note("Run", s); }
  void Skate(float s) override { Note("Skate", s); }
  void EnableRollerSkates() override {}
  void DisableRollerSkates() override {}
  void SetRollerSkateLevel(int) override {}
  void EnableMagnet() override {}
  void DisableMagnet() override {}
  void Note(const char* p, float s) {
    pose = p;
    speed = s;
  }
};
BISTRO_COMPONENT_IMPL(PoseSkin)

class AnimationControlTest : public CharacterFixture {
 protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    GameObject* g = world->CreateGameObject("Walker");
    poses = g->AddComponent<PoseSkin>();
    poses->animator = g->AddComponent<Animator>();
    // Three layers are needed: the blends trade weight between layer 1, full at the start, and
    // layer 2, empty.
    poses->animator->layerWeights = {1, 1, 0};
    hac = g->AddComponent<HumanoidAnimationControl>();
    hac->SetSkin(poses);
    RunFrames(1);
  }
  // Moves the object at `speed` (m/s, along x) for `frames` frames.
  void MoveAt(float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      // Move first, then run the frame, so that the frame sees exactly one step of displacement.
      hac->transform().Translate({speed * kStep, 0, 0});
      RunFrames(1);
    }
  }
  PoseSkin* poses = nullptr;
  HumanoidAnimationControl* hac = nullptr;
};

struct PoseCase {
  const char* name;
  float speed;
  bool skating;
  const char* pose;
};

class PoseTableTest : public AnimationControlTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PoseTableTest, TheSmoothedSpeedPicksThePose) {
  const PoseCase& c = GetParam();
  hac->isSkating = c.skating;
  // Each frame halves the gap to the true speed, so after 30 frames even 9 m/s is off by only 9 /
  // 2^30, far inside the tolerance.
  MoveAt(c.speed, 30);  // the average settles on the speed
  EXPECT_EQ(poses->pose, std::string(c.pose));
  EXPECT_NEAR(hac->speed(), c.speed, 1e-3f);
  if (std::string(c.pose) != "Idle") {
    EXPECT_NEAR(poses->speed, c.speed, 1e-3f);
  }
}

// The cases sit around the limits: 0.05 still counts as standing, 6 still walks and 7 runs. Skates
// turn 3 from Walk into Skate, but 1.5 on skates remains Walk.
INSTANTIATE_TEST_SUITE_P(
    Speeds, PoseTableTest,
    ::testing::Values(PoseCase{"Standing", 0, false, "Idle"}, PoseCase{"Creeping", 0.05f, false, "Idle"},
                      PoseCase{"Walking", 3, false, "Walk"}, PoseCase{"AtRunThreshold", 6, false, "Walk"},
                      PoseCase{"Running", 7, false, "Run"}, PoseCase{"SkatingSlowly", 1.5f, true, "Walk"},
                      PoseCase{"Skating", 3, true, "Skate"}, PoseCase{"SkatingFast", 9, true, "Skate"},
                      PoseCase{"StandingOnSkates", 0, true, "Idle"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(AnimationControlTest, TheVelocityIsAveragedHalfAndHalfAndIgnoresRising) {
  MoveAt(4, 1);
  // (0 + 4) / 2 = 2, and the next frame gives (2 + 4) / 2 = 3.
  EXPECT_NEAR(hac->averageVel.x, 2, 1e-3f);
  MoveAt(4, 1);
  EXPECT_NEAR(hac->averageVel.x, 3, 1e-3f);
  // The sideways average of 3 fades to almost nothing; if height counted, 10 m/s would be a run.
  for (int i = 0; i < 30; ++i) {
    hac->transform().Translate({0, 10 * kStep, 0});
    RunFrames(1);
  }
  EXPECT_EQ(poses->pose, "Idle") << "climbing straight up is no walking";
}

TEST_F(AnimationControlTest, ATeleportSetsTheLastPositionSoItIsNoBurstOfSpeed) {
  hac->transform().SetPosition({50, 0, 0});
  // Must follow SetPosition and precede the frame, or the 50 m jump would be measured as one
  // frame's movement.
  hac->SetLastPositionToCurrentPosition();
  RunFrames(1);
  EXPECT_EQ(poses->pose, "Idle");
  EXPECT_NEAR(hac->speed(), 0, 1e-4f);
}

TEST_F(AnimationControlTest, HoldBlendsToTheActionLayerOverAThirdOfASecond) {
  Animator* a = poses->animator;
  hac->Hold();
  EXPECT_EQ(a->TriggerCount("Hold"), 1);
  EXPECT_NEAR(a->GetLayerWeight(1), 1, 1e-4f) << "w = 0 at the start";
  EXPECT_NEAR(a->GetLayerWeight(2), 0, 1e-4f);
  RunFrames(3);  // 0.1 s
  // A third of the way after 0.1 s fits a linear blend of 0.3 s; the ten frames in total run past
  // its end, so the weights can then be compared exactly.
  EXPECT_NEAR(a->GetLayerWeight(2), 1.0f / 3, 1e-3f);
  EXPECT_NEAR(a->GetLayerWeight(1), 2.0f / 3, 1e-3f);
  RunFrames(7);
  EXPECT_EQ(a->GetLayerWeight(1), 0);
  EXPECT_EQ(a->GetLayerWeight(2), 1);

  hac->StopUpperBodyAction();
  RunFrames(10);
  EXPECT_EQ(a->GetLayerWeight(1), 1);
  EXPECT_EQ(a->GetLayerWeight(2), 0);

  hac->Eat();
  EXPECT_EQ(a->TriggerCount("Eat"), 1);
}

TEST_F(AnimationControlTest, ANewSkinStopsBothBlends) {
  Animator* a = poses->animator;
  hac->Hold();
  RunFrames(3);
  const float midway = a->GetLayerWeight(2);
  // Even the same skin set again cancels the blend, and the weights stay where they were instead
  // of resetting.
  hac->SetSkin(poses);
  RunFrames(10);
  EXPECT_EQ(a->GetLayerWeight(2), midway);
  // The direct switches set both weights at once, with no frame in between.
  hac->SwitchToActionAnimatorLayer();
  EXPECT_EQ(a->GetLayerWeight(1), 0);
  EXPECT_EQ(a->GetLayerWeight(2), 1);
  hac->SwitchToNormalAnimatorLayer();
  EXPECT_EQ(a->GetLayerWeight(1), 1);
  EXPECT_EQ(a->GetLayerWeight(2), 0);
}

TEST_F(AnimationControlTest, WithoutASkinNothingBreaks) {
  hac->SetSkin(nullptr);
  hac->Hold();
  MoveAt(5, 5);
  // Speed is still measured without a skin: five frames at 5 reach about 4.84, and twelve standing
  // frames halve that to about 0.001.
  EXPECT_GT(hac->speed(), 1);
  hac->StopUpperBodyAction();
  RunFrames(12);
  EXPECT_LT(hac->speed(), 0.1f);
}

TEST_F(AnimationControlTest, ItListensToTheWalkersEventsOnlyWhileEnabled) {
  Floor();
  CharacterFixture::Cook({0, 0, 0});
  RunFrames(1);
  EXPECT_EQ(control->controller.Get(), walker);
  EXPECT_EQ(walker->onLand.listenerCount(), 1);
  EXPECT_EQ(walker->onJump.listenerCount(), 1);
  control->SetEnabled(false);
  EXPECT_EQ(walker->onLand.listenerCount(), 0);
  EXPECT_EQ(walker->onJump.listenerCount(), 0);
  control->SetEnabled(true);
  // One listener again, not two: enabling after a disable must not subscribe twice.
  EXPECT_EQ(walker->onLand.listenerCount(), 1);
}

}  // namespace
}  // namespace bistro::testing
