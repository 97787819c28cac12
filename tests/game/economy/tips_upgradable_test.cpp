/*
 * Checks the pad that raises tips in return for a watched video: the arithmetic of the raise, when
 * the pad arms, and the way from stepping on it to a saved step. Level number and saved step go
 * into the store before the pad is built, because the pad picks them up while loading. From there
 * EnterArea opens the offer panel, the panel's button starts a video, and the result given to the
 * fake SDK either takes one step or leaves the count alone.
 */
#include "game/economy/tips_upgradable.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "fake_distribution_use.h"
#include "game/economy/upgrade_tips_canvas.h"
#include "platform/fake_distribution_sdk.h"
#include "player_pad_fixture.h"

namespace bistro::testing {
namespace {

class TipsUpgradableTest : public PlayerPadFixture {
 protected:
  void SetUp() override {
    PlayerPadFixture::SetUp();
    // Lets the pad find a video without each test setting one up; a test that needs none sets the
    // pad's own placement to false in dist.ready.
    dist.readyByDefault = true;
  }

  TipsUpgradable* TipsPad(int upgradeCounts = 5) {
    GameObject* g = world->CreateGameObject("TipsUpgradable");
    g->AddComponent<SphereCollider>()->isTrigger = true;
    auto* pad = g->AddComponent<TipsUpgradable>();
    pad->costCanvas = Canvas(g->transform());
    pad->descText = TextChild(g->transform(), "Desc");
    pad->upgradeCounts = upgradeCounts;
    GameObject* marker = world->CreateGameObject("Marker", &g->transform());
    pad->thesholdScaler = marker->AddComponent<ThesholdScaler>();
    // Comes after the fields are set and the saved step is in the store. The frame that follows
    // runs the first video check, so a returned pad is already armed or disarmed.
    pad->Load();
    RunFrames(1);
    return pad;
  }

  UpgradeTipsCanvas* Panel() {
    GameObject* root = world->CreateGameObject("UpgradeTipsCanvas");
    root->SetActive(false);  // awakes with its fields set, as a loaded scene does
    root->AddComponent<ui::RectTransform>();
    GameObject* popup = world->CreateGameObject("Popup", &root->transform());
    popup->AddComponent<ui::RectTransform>();
    auto* panel = root->AddComponent<UpgradeTipsCanvas>();
    panel->popup = popup;
    panel->descriptionText = TextChild(popup->transform(), "Desc");
    GameObject* rv = world->CreateGameObject("RV", &popup->transform());
    rv->AddComponent<ui::RectTransform>();
    panel->rvButton = rv->AddComponent<ui::Button>();
    GameObject* close = world->CreateGameObject("Close", &popup->transform());
    close->AddComponent<ui::RectTransform>();
    panel->btnClose = close->AddComponent<ui::Button>();
    root->SetActive(true);
    return panel;
  }

  bool MarkerShown(const TipsUpgradable& pad) const { return pad.thesholdScaler->gameObject().activeSelf(); }

  FakeDistributionSdk dist;
  // Members are destroyed in reverse order, so this goes before the dist it refers to.
  UseDistribution usingDist{dist};
};

// Steps add to the base tip and do not compound: 3 at four steps is 3 x 1.8 = 5.4, cut to 5, where
// compounding would give 6. A negative step count leaves the tip as it is.
TEST(TipsRaise, EachStepAddsTwentyPercentTruncated) {
  struct Case {
    int tip, steps, raised;
  } cases[] = {{10, 0, 10}, {10, 2, 14}, {5, 2, 7}, {7, 1, 8}, {3, 4, 5}, {0, 3, 0}, {10, -1, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(TipsUpgradable::RaiseTip(c.tip, c.steps), c.raised) << c.tip << " at step " << c.steps;
}

TEST_F(TipsUpgradableTest, OnTheFirstLevelThePadShowsItsLockedMessage) {
  TipsUpgradable* pad = TipsPad();
  EXPECT_TRUE(MessageShows(*pad->costCanvas, "下一关解锁等级"));
  EXPECT_TRUE(MarkerShown(*pad));
  EXPECT_FALSE(ColliderOn(*pad));
  EXPECT_TRUE(pad->CanTrigger()) << "loaded";
  EXPECT_EQ(pad->descText->text, "小费+20%");
}

// Two steps per level number, upgradeCounts in all; armed only while the video is ready.
TEST_F(TipsUpgradableTest, ThePadIsArmedWhileItsVideoIsReadyAndTheLevelAllowsAStep) {
  // A step is on offer while saved is below both twice the level and counts. Level 1 at step 2 has
  // used its 2 x 1, so the collider is off but the marker stays; level 3 at step 5 has used all
  // five counts, so both go, as they do without a video.
  struct Case {
    int level, saved, counts;
    bool videoReady, collider, marker;
  } cases[] = {{1, 0, 5, true, true, true},   {1, 1, 5, true, true, true},   {1, 2, 5, true, false, true},
               {3, 5, 5, true, false, false}, {3, 2, 5, false, false, false}, {4, 2, 5, true, true, true}};
  for (const Case& c : cases) {
    Restart(c.level);
    Prefs::SetInt("TipsUpgradablecurrIdx", c.saved);
    dist.ready[TipsUpgradable::kPlacement] = c.videoReady;
    TipsUpgradable* pad = TipsPad(c.counts);
    const std::string what = "level " + std::to_string(c.level) + " step " + std::to_string(c.saved) +
                             (c.videoReady ? "" : " no video");
    EXPECT_EQ(ColliderOn(*pad), c.collider) << what;
    EXPECT_EQ(MarkerShown(*pad), c.marker) << what;
  }
}

TEST_F(TipsUpgradableTest, TheVideoCheckRunsEveryFiveSeconds) {
  SetLevelNumber(2);
  TipsUpgradable* pad = TipsPad();
  ASSERT_TRUE(ColliderOn(*pad)) << "checked on the first frame";
  dist.ready[TipsUpgradable::kPlacement] = false;
  // The first check ran while the pad was built, so 4.8 seconds is still before the second one and
  // 5.2 is past it. The later 5.1 seconds reach the third.
  RunSeconds(4.8f);
  EXPECT_TRUE(ColliderOn(*pad));
  RunSeconds(0.4f);
  EXPECT_FALSE(ColliderOn(*pad)) << "disarmed while no video is ready";
  dist.ready[TipsUpgradable::kPlacement] = true;
  RunSeconds(5.1f);
  EXPECT_TRUE(ColliderOn(*pad));
}

// Standing on the pad opens the panel for the next step; the watched video
// takes the step, saves it and closes the panel. A table tip of 10 is 14 after two.
TEST_F(TipsUpgradableTest, AWatchedVideoOnThePanelTakesAStepThatTheNextRestaurantKeeps) {
  SetLevelNumber(2);
  Prefs::SetInt("TipsUpgradablecurrIdx", 1);
  UpgradeTipsCanvas* panel = Panel();
  TipsUpgradable* pad = TipsPad();
  EXPECT_EQ(pad->descText->text, "小费+40%");
  pad->EnterArea();
  EXPECT_TRUE(panel->showing);
  EXPECT_EQ(panel->descriptionText->text, "永久增加小费40%");
  RunSeconds(0.6f);
  ASSERT_TRUE(panel->popup->activeSelf());
  panel->rvButton->onClick.Invoke();
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  EXPECT_EQ(pad->currIdx, 2);
  EXPECT_EQ(pad->descText->text, "小费+60%");
  EXPECT_EQ(Prefs::GetInt("TipsUpgradablecurrIdx", -1), 2);
  EXPECT_FALSE(panel->showing);
  RunSeconds(0.6f);
  EXPECT_FALSE(panel->popup->activeSelf());
  EXPECT_EQ(TipsUpgradable::RaiseTip(10, pad->currIdx), 14);

  // Level 2 allows four steps and only two are taken, so it is the used-up offer that refuses this
  // reward, not the allowance.
  panel->HandleRVReward(true);
  EXPECT_EQ(pad->currIdx, 2) << "one reward per offer";

  Restart(3);
  pad = TipsPad();
  EXPECT_EQ(pad->currIdx, 2);
  EXPECT_TRUE(ColliderOn(*pad)) << "level 3 allows up to 6";
}

TEST_F(TipsUpgradableTest, AFailedVideoOrTheCloseButtonTakesNoStep) {
  SetLevelNumber(2);
  UpgradeTipsCanvas* panel = Panel();
  TipsUpgradable* pad = TipsPad();
  pad->EnterArea();
  RunSeconds(0.6f);
  panel->rvButton->onClick.Invoke();
  ASSERT_TRUE(dist.FinishVideo(AdResult::Failed));
  EXPECT_EQ(pad->currIdx, 0);
  EXPECT_TRUE(panel->showing) << "the offer stays while the cook stands there";
  panel->btnClose->onClick.Invoke();
  EXPECT_FALSE(panel->showing);
  pad->LeaveArea();  // closing twice changes nothing
  EXPECT_EQ(pad->currIdx, 0);
  // Neither the failed video nor closing writes the key, not even as 0.
  EXPECT_FALSE(Prefs::HasKey("TipsUpgradablecurrIdx"));
}

// A reward arriving when the level allows no more steps is not applied.
TEST_F(TipsUpgradableTest, ARewardPastTheLevelsAllowanceIsRefused) {
  // Level 1 allows 2 x 1 = 2 steps and both are saved, so Upgrade must leave the count and the
  // store at 2.
  SetLevelNumber(1);
  Prefs::SetInt("TipsUpgradablecurrIdx", 2);
  TipsUpgradable* pad = TipsPad();
  pad->Upgrade();
  EXPECT_EQ(pad->currIdx, 2);
  EXPECT_EQ(Prefs::GetInt("TipsUpgradablecurrIdx", -1), 2);
}

}  // namespace
}  // namespace bistro::testing
