/*
 * Follows a FloatingText from Show to the moment it destroys its own object. Show sets the text,
 * colour and starting scale at once; the frames after it raise the object and scale it by the
 * curve. Frame length and curve are chosen so that the expected positions and scales can be worked
 * out by hand.
 */
#include "game/presentation/floating_text.h"

#include <gtest/gtest.h>

#include "presentation_fixture.h"

namespace bistro {
namespace {

class FloatingTextTest : public testing::PresentationFixture {
 protected:
  // The curve is a straight line from 0 to 2, so the scale at any moment is twice the elapsed
  // fraction times the scale given to Show.
  FloatingText* Make(const Vector3& at) {
    GameObject* go = world->CreateGameObject("Floating");
    go->transform().SetPosition(at);
    auto* f = go->AddComponent<FloatingText>();
    f->text = world->CreateGameObject("Label", &go->transform())->AddComponent<ui::Text>();
    f->scaleCurve = AnimationCurve::Linear({{0, 0}, {1, 2}});
    return f;
  }
  static constexpr float kFrame = 0.125f;  // exact in binary: the last frame lands on the duration
};

TEST_F(FloatingTextTest, RisesGrowsAndDestroysItself) {
  FloatingText* f = Make({1, 0, 0});
  Ref<GameObject> object = &f->gameObject();
  f->Show("+5", 3, 1.0f, Vector3(1, 1, 1), Color{1, 0, 0, 1});
  EXPECT_EQ(f->text->text, "+5");
  EXPECT_EQ(f->text->color, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(math::ApproxEqual(f->transform().localScale(), Vector3(0, 0, 0)));  // grows from nothing
  EXPECT_TRUE(math::ApproxEqual(f->transform().position(), Vector3(1, 0, 0)));
  // 4 * 0.125 s is half of the one second: the height is 3 * 0.5 = 1.5 and the scale 1 * (2 * 0.5)
  // = 1.
  RunFrames(4, kFrame);  // half way
  EXPECT_NEAR(f->transform().position().y, 1.5f, 1e-3f);
  EXPECT_NEAR(f->transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(f->transform().localScale().x, 1.0f, 1e-3f);  // scale x curve(0.5)
  RunFrames(4, kFrame);
  ASSERT_TRUE(object);  // the last frame of its duration
  EXPECT_NEAR(f->transform().position().y, 3.0f, 1e-3f);
  EXPECT_NEAR(f->transform().localScale().x, 2.0f, 1e-3f);
  // The end pose lasts for one frame; the object goes in the frame after it.
  RunFrames(1, kFrame);
  EXPECT_FALSE(object);
}

TEST_F(FloatingTextTest, ZeroDurationEndsAtOnce) {
  FloatingText* f = Make({0, 0, 0});
  Ref<GameObject> object = &f->gameObject();
  // With no duration there is no elapsed fraction to divide out, and the object must still go
  // away.
  f->Show("x", 1, 0, Vector3(1, 1, 1), Color{});
  RunFrames(2, kFrame);
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace bistro
