/*
 * Tests Pulse, which sweeps an object's scale along a curve, one step per frame, either once or
 * over and over. The curve used here returns its input, so a recorded scale is the fraction of the
 * sweep that is done. The tests compare lists with one scale per frame.
 */
#include "game/presentation/pulse.h"

#include <vector>

#include <gtest/gtest.h>

#include "presentation_fixture.h"

namespace bistro {
namespace {

class PulseTest : public testing::PresentationFixture {
 protected:
  // The object stays inactive until the fields are set, because autoStartPulsing takes effect on
  // activation.
  Pulse* Make(int frames, bool autoStart = false) {
    GameObject* go = world->CreateGameObject("Label");
    go->SetActive(false);
    auto* p = go->AddComponent<Pulse>();
    p->pulseCurve = AnimationCurve::Linear({{0, 0}, {1, 1}});  // the scale is the step's fraction
    p->frames = frames;
    p->autoStartPulsing = autoStart;
    go->SetActive(true);
    return p;
  }
  std::vector<float> Scales(Pulse* p, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      out.push_back(p->transform().localScale().y);
    }
    return out;
  }
};

TEST_F(PulseTest, SinglePulseSweepsOneStepPerFrameThenEnds) {
  Pulse* p = Make(4);
  p->SinglePulse();
  EXPECT_FLOAT_EQ(p->transform().localScale().x, 0);  // step 0 at once
  // With 4 frames, step n has the scale n/4. Step 0 was applied by the call itself, so the first
  // frame already shows 1/4; after step 4 the scale rests at 1.
  EXPECT_EQ(Scales(p, 6), (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1}));
  Vector3 s = p->transform().localScale();
  EXPECT_FLOAT_EQ(s.x, s.z);  // uniform
}

TEST_F(PulseTest, SecondSinglePulseRestartsTheFirst) {
  Pulse* p = Make(4);
  p->SinglePulse();
  Scales(p, 2);
  p->SinglePulse();
  EXPECT_FLOAT_EQ(p->transform().localScale().x, 0);
  EXPECT_EQ(Scales(p, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
}

TEST_F(PulseTest, PulsingRestartsAfterEachSweep) {
  Pulse* p = Make(2);
  p->StartPulsing();
  // Two frames mean the steps 0, 1 and 2. Step 0 of the next sweep takes a frame of its own, so
  // the pattern repeats every three frames.
  EXPECT_EQ(Scales(p, 6), (std::vector<float>{0.5f, 1, 0, 0.5f, 1, 0}));
}

TEST_F(PulseTest, AutoStartPulsesWhenEnabledAndStopsWhenDeactivated) {
  Pulse* p = Make(2, true);
  EXPECT_EQ(Scales(p, 3), (std::vector<float>{0.5f, 1, 0}));
  p->gameObject().SetActive(false);
  Scales(p, 2);
  // The last scale before the deactivation was 0. A sweep still running would have reached 1 in
  // these two frames.
  EXPECT_FLOAT_EQ(p->transform().localScale().x, 0);
  p->gameObject().SetActive(true);
  EXPECT_EQ(Scales(p, 2), (std::vector<float>{0.5f, 1}));
}

TEST_F(PulseTest, NoFramesDoesNotSpin) {
  Pulse* p = Make(0);
  p->SinglePulse();
  EXPECT_FLOAT_EQ(p->transform().localScale().x, 1);
  p->StartPulsing();
  // With no steps to wait for, a pulsing loop could run forever inside one frame, so returning
  // from here is part of the check.
  RunFrames(3);
  EXPECT_FLOAT_EQ(p->transform().localScale().x, 1);
}

}  // namespace
}  // namespace bistro
