/*
 * Tests ScaleIn, which grows an object from nothing to the scale it was set up with. Growth begins
 * on enabling or through StartScaling, after an optional delay, and may be instant, linear or
 * overshooting. The checks advance the world by seconds or frames and read the x scale, whose
 * target is 2.
 */
#include "game/presentation/scale_in.h"

#include <gtest/gtest.h>

#include "presentation_fixture.h"

namespace bistro {
namespace {

class ScaleInTest : public testing::PresentationFixture {
 protected:
  // The object is activated last: startScale is taken from the transform's scale of 2, and the
  // enabling and hiding options act on activation.
  ScaleIn* Make(bool onEnable, bool instant = false, bool hide = false, float delay = 0) {
    GameObject* go = world->CreateGameObject("Pop");
    go->SetActive(false);
    go->transform().SetLocalScale({2, 2, 2});
    auto* s = go->AddComponent<ScaleIn>();
    s->scaleInOnEnable = onEnable;
    s->scaleInInstant = instant;
    s->hideOnAwake = hide;
    s->delay = delay;
    s->duration = 0.5f;
    s->linearEase = true;
    go->SetActive(true);
    return s;
  }
  float ScaleX(const ScaleIn* s) const { return s->transform().localScale().x; }
};

TEST_F(ScaleInTest, OnEnableShrinksWhenDisabledAndGrowsEachTimeItIsEnabled) {
  ScaleIn* s = Make(true);
  EXPECT_TRUE(math::ApproxEqual(s->startScale, Vector3(2, 2, 2)));
  EXPECT_FLOAT_EQ(ScaleX(s), 0);
  RunSeconds(0.3f);
  // 0.3 s of 0.5 s is about 60 percent, so roughly 1.2. The wide bounds leave room for the length
  // of the frames.
  EXPECT_GT(ScaleX(s), 0.5f);
  EXPECT_LT(ScaleX(s), 2);
  RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(ScaleX(s), 2);
  for (int round = 0; round < 2; ++round) {
    s->gameObject().SetActive(false);
    // Deactivating resets the scale by itself, so the next round begins from nothing again.
    EXPECT_FLOAT_EQ(ScaleX(s), 0);
    s->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(ScaleX(s), 0);
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(ScaleX(s), 2);
  }
}

TEST_F(ScaleInTest, InstantJumpsToItsScale) {
  ScaleIn* s = Make(true, true);
  EXPECT_FLOAT_EQ(ScaleX(s), 2);
}

TEST_F(ScaleInTest, HideOnAwakeWaitsForStartScalingAndItsDelay) {
  ScaleIn* s = Make(false, false, true, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(s), 0);
  // With scaleInOnEnable off nothing starts by itself, however long the world runs.
  RunSeconds(1);
  EXPECT_FLOAT_EQ(ScaleX(s), 0);
  s->StartScaling();
  RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(ScaleX(s), 0);  // still in its delay
  // Together with the 0.4 s above this makes 1.1 s, just past the delay and duration of 0.5 s
  // each.
  RunSeconds(0.7f);
  EXPECT_FLOAT_EQ(ScaleX(s), 2);
}

TEST_F(ScaleInTest, OutBackOvershootsBeforeSettling) {
  ScaleIn* s = Make(false);
  s->linearEase = false;
  s->StartScaling();
  float most = 0;
  for (int i = 0; i < 20; ++i) {
    RunFrames(1);
    // The overshoot is over before the last frame, so the largest scale is kept along the way. The
    // 20 frames must also cover the whole duration, as the final check needs the settled scale.
    most = std::max(most, ScaleX(s));
  }
  EXPECT_GT(most, 2.0f);
  EXPECT_FLOAT_EQ(ScaleX(s), 2);
}

}  // namespace
}  // namespace bistro
