#include "app/bot/bot_taps.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/upgrade_tips_canvas.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class BotTapsTest : public WorldFixture {};

// The tips offer's video button is pressed once the panel has slid in, and
// not while it slides, nor once it is closing.
TEST_F(BotTapsTest, TheTipsOfferIsWatchedOnceItHasSlidIn) {
  GameObject* root = world->CreateGameObject("UpgradeTipsCanvas");
  root->SetActive(false);
  root->AddComponent<ui::RectTransform>();
  GameObject* popup = world->CreateGameObject("Popup", &root->transform());
  popup->AddComponent<ui::RectTransform>();
  GameObject* rv = world->CreateGameObject("RVButton", &popup->transform());
  rv->AddComponent<ui::RectTransform>();
  auto* panel = root->AddComponent<UpgradeTipsCanvas>();
  panel->popup = popup;
  panel->rvButton = rv->AddComponent<ui::Button>();
  root->SetActive(true);
  const app::BotTapContext inRestaurant{true};

  EXPECT_EQ(app::ChooseTap(*world, inRestaurant), nullptr) << "no offer";
  panel->ShowUI([] {}, 0);
  RunSeconds(0.2f);
  EXPECT_EQ(app::ChooseTap(*world, inRestaurant), nullptr) << "still sliding in";
  RunSeconds(0.4f);
  EXPECT_EQ(app::ChooseTap(*world, inRestaurant), rv);
  panel->HideUI();
  EXPECT_EQ(app::ChooseTap(*world, inRestaurant), nullptr) << "closing";
}

}  // namespace
}  // namespace bistro::testing
