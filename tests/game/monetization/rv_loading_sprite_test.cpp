// The video button's loading look: what it keeps and what it hands back.
#include "game/monetization/rv_loading_sprite.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class RVLoadingSpriteTest : public WorldFixture {
 protected:
  // Builds the button on an inactive object and activates it last, so the component first wakes
  // with the image, its sprite and colour, the button and HandleInteractivity all in place. That
  // is when it finds its parts and notes the look to restore.
  RVLoadingSprite* Indicator(bool handleInteractivity) {
    GameObject* g = world->CreateGameObject("VideoButton");
    g->SetActive(false);
    g->AddComponent<ui::RectTransform>();
    image = g->AddComponent<ui::Image>();
    image->sprite = "button_video";
    image->color = Color{0.5f, 0.6f, 0.7f, 1};
    button = g->AddComponent<ui::Button>();
    auto* s = g->AddComponent<RVLoadingSprite>();
    s->HandleInteractivity = handleInteractivity;
    s->LoadingSprite = "loading";
    g->SetActive(true);
    return s;
  }
  // Both point to the parts of the latest Indicator() call; the world owns them.
  ui::Image* image = nullptr;
  ui::Button* button = nullptr;
};

TEST_F(RVLoadingSpriteTest, FindsItsOwnButtonAndImageAndStraightensTheImage) {
  for (bool handle : {false, true}) {
    SCOPED_TRACE(handle ? "handles interactivity" : "leaves the button alone");
    RVLoadingSprite* s = Indicator(handle);
    EXPECT_EQ(s->RVButton.Get(), button);
    EXPECT_EQ(s->DefaultImage.Get(), image);
    EXPECT_EQ(button->interactable, !handle) << "enabling prepares the button";
    // With handling on, enabling has just turned the button off, so it is turned on by hand for
    // the press to go through.
    button->interactable = true;
    // A quarter turn stands for a spinner stopped midway; the press has to bring the angle back to
    // 0.
    image->transform().SetLocalRotation(math::Euler(0, 0, 90));
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(button->interactable, !handle) << "a press prepares it again";
    EXPECT_NEAR(math::EulerAngles(image->transform().localRotation()).z, 0, 1e-3f);
    RunSeconds(0.2f);
    EXPECT_EQ(button->interactable, !handle) << "no readiness is reported in this edition";

    // Puts on a loading look by hand. Readiness must bring back the values from activation, not
    // the ones found now, and end the subscription.
    image->sprite = "loading";
    image->color = Color{1, 0, 0, 1};
    s->OnRewardedVideoReady();
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(image->sprite.name, "button_video") << "the sprite it had at first";
    EXPECT_EQ(image->color, (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_FALSE(s->subscribed());
  }
}

}  // namespace
}  // namespace bistro::testing
