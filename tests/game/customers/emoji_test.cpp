// The reaction emoji: pops in, rises, fades over its second half, then goes.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/customers/emoji.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Builds an emoji by hand in a test world, steps the frame clock and reads back scale, height and
// alpha at chosen moments. The first test follows one emoji through its whole life, so its checks
// depend on running in order, each starting from the time the one before it reached. The second
// leaves out the canvas and image to show that rising and removal do not depend on them.
class EmojiTest : public WorldFixture {
 protected:
  Emoji* MakeEmoji(const Vector3& at, bool withParts = true) {
    GameObject* root = world->CreateGameObject("Emoji");
    root->transform().SetPosition(at);
    auto* e = root->AddComponent<Emoji>();
    if (withParts) {
      GameObject* holder = world->CreateGameObject("Canvas", &root->transform());
      holder->AddComponent<ui::RectTransform>();
      holder->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
      GameObject* img = world->CreateGameObject("Image", &holder->transform());
      img->AddComponent<ui::RectTransform>();
      image = img->AddComponent<ui::Image>();
      e->canvas = &holder->transform();
      e->emojiImage = image;
    }
    return e;
  }
  ui::Image* image = nullptr;
};

TEST_F(EmojiTest, PopsInRisesFadesAndGoes) {
  Emoji* e = MakeEmoji({1, 2, 3});
  e->duration = 2;
  // A Ref turns false once its object is destroyed, so it can still be tested after the emoji is
  // gone, when e must no longer be used.
  Ref<GameObject> root = &e->gameObject();
  Transform* canvas = e->canvas.Get();
  RunFrames(1);
  EXPECT_LT(canvas->localScale().x, 0.9f) << "starts from nothing";
  RunSeconds(Emoji::kPopTime + 0.05f);
  EXPECT_TRUE(math::ApproxEqual(canvas->localScale(), math::kOne, 1e-3f));
  EXPECT_FLOAT_EQ(image->color.a, 1) << "no fading in the first half";

  RunSeconds(1.0f);  // about 1.4 s in
  EXPECT_LT(image->color.a, 1);
  EXPECT_GT(image->color.a, 0);
  const float y = e->transform().position().y;
  // The emoji starts at y = 2 and climbs three units, so in mid-flight it must lie strictly
  // between 2 and 5.
  EXPECT_GT(y, 2);
  EXPECT_LT(y, 5);

  // Half a frame of slack absorbs rounding in the summed clock, so the run stops at the very end
  // of the rise while the object still exists.
  RunUntil([&] { return Time::time >= 2.0f - kStep / 2; }, 1);
  ASSERT_TRUE(root);
  EXPECT_NEAR(e->transform().position().y, 5, 0.05f) << "three units up over the duration";
  EXPECT_NEAR(image->color.a, 0, 0.05f);
  RunFrames(2);
  EXPECT_FALSE(root) << "gone after its duration";
}

TEST_F(EmojiTest, WithoutItsPartsItStillRisesAndGoes) {
  Emoji* e = MakeEmoji({0, 0, 0}, false);
  e->duration = 1;
  Ref<GameObject> root = &e->gameObject();
  RunSeconds(0.5f);
  ASSERT_TRUE(root);
  EXPECT_GT(e->transform().position().y, 0.5f);
  RunSeconds(0.6f);
  EXPECT_FALSE(root);
}

}  // namespace
}  // namespace bistro::testing
