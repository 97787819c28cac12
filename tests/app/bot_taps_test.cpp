// What the bot presses on the panels that ask for a choice.
#include "app/bot/bot_taps.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/engine_components.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/upgrade_tips_canvas.h"
#include "game/levels/complete_level.h"
#include "game/register.h"
#include "platform/fake_distribution_sdk.h"
#include "platform/fake_publisher_sdk.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// Puts an in-memory prefs store and two fake SDKs in place as the process-wide services before
// each test, and takes them away afterwards so that nothing later calls into a destroyed fixture.
class BotTapsTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    // No video is ready unless a test says so, which is why the completion panel first offers its
    // plain continue button.
    dist.readyByDefault = false;
    Distribution::Use(&dist);
    Publisher::Use(&publisher);
  }
  void TearDown() override {
    // The world is torn down while the SDKs and the store are still installed, so components that
    // reach for them on the way out still find them.
    WorldFixture::TearDown();
    Distribution::Use(nullptr);
    Publisher::Use(nullptr);
    Prefs::Use(nullptr);
  }
  // Only asks which object the bot would press, null for none; nothing is pressed, so the tests
  // call Continue or HideUI themselves.
  GameObject* Tap() { return app::ChooseTap(*world, app::BotTapContext{true}); }

  std::unique_ptr<PrefsStore> store;
  FakeDistributionSdk dist;
  FakePublisherSdk publisher;
};

TEST_F(BotTapsTest, TheCompletionPanelIsContinuedOnceItHasSlidIn) {
  GameObject* tpl = Resources::Load("UI/CompleteLevelCanvas");
  ASSERT_NE(tpl, nullptr);
  GameObject* canvas = world->Instantiate(*tpl);
  auto* panel = canvas->GetComponent<CompleteLevel>();
  EXPECT_EQ(Tap(), nullptr) << "no panel shown";
  canvas->SetActive(true);
  EXPECT_EQ(Tap(), nullptr) << "still sliding in";
  RunSeconds(0.6f);
  EXPECT_EQ(Tap(), &panel->btnContinue->gameObject()) << "no video ready: the plain continue";
  // Nothing else changes here, so the choice moving from the plain button to this one shows that
  // the video takes precedence.
  panel->objRewardBtn->SetActive(true);  // as it shows with a video ready
  EXPECT_EQ(Tap(), panel->objRewardBtn.Get()) << "the video where it shows";
  panel->Continue(1);
  EXPECT_EQ(Tap(), nullptr) << "continued";
}

// The tips offer's video button is pressed once the panel has slid in, and
// not while it slides, nor once it is closing.
TEST_F(BotTapsTest, TheTipsOfferIsWatchedOnceItHasSlidIn) {
  GameObject* root = world->CreateGameObject("UpgradeTipsCanvas");
  // Inactive until popup and rvButton are filled in, so the panel is first activated with both in
  // place.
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

  EXPECT_EQ(Tap(), nullptr) << "no offer";
  panel->ShowUI([] {}, 0);
  RunSeconds(0.2f);
  EXPECT_EQ(Tap(), nullptr) << "still sliding in";
  // 0.2 s was still within the slide; 0.2 + 0.4 = 0.6 s is past its end.
  RunSeconds(0.4f);
  EXPECT_EQ(Tap(), rv);
  // No frame runs before the next Tap, so the refusal has to follow from HideUI itself, not from
  // the end of a slide.
  panel->HideUI();
  EXPECT_EQ(Tap(), nullptr) << "closing";
}

}  // namespace
}  // namespace bistro::testing
