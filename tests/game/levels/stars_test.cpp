// The star bar, the level exit and its pad, and the completion panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/component_impl.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "engine/ui/slider.h"
#include "game/economy/coin_count.h"
#include "game/economy/level_complete_unlock_area.h"
#include "game/economy/player_profile.h"
#include "game/economy/unlock_enabler.h"
#include "game/levels/complete_level.h"
#include "game/levels/level.h"
#include "game/levels/level_complete_area.h"
#include "game/levels/star_manager.h"
#include "game/economy/unlock_fixture.h"
#include "game/presentation/progress_bar.h"
#include "game/tutorial/view_target_link.h"
#include "platform/fake_distribution_sdk.h"

namespace bistro::testing {
namespace {

// Checks how points become stars, how stars and payment together open the level exit, and what the
// completion panel grants. Points go into a StarManager, which saves them and tells the exit when
// enough stars are reached; the exit's pad takes the coins, and the level completes only when both
// conditions hold. Two small components stand in for effects: this one records the camera's timed
// looks, the other marks confetti so it can be counted. The level number must be saved before the
// bar and the exit are built, since both depend on it.
class ViewProbe final : public Component, public IViewTarget {
  BISTRO_COMPONENT(ViewProbe)
 public:
  std::vector<std::pair<Transform*, float>> views;
  template <class V>
  void Fields(V&) {}
  void View(Transform*) override {}
  void View(Transform* target, float seconds) override { views.emplace_back(target, seconds); }
  void ViewOriginal() override {}
};

// Has no behaviour; it exists so that copies of the confetti template can be found by type.
class ConfettiMark final : public Component {
  BISTRO_COMPONENT(ConfettiMark)
 public:
  template <class V>
  void Fields(V&) {}
};

// ---- stars from points

struct PointsCase {
  int points, stars, floor;
  // The ratio equals the stars earned, plus a half when the points lie past the last threshold: 10
  // gives 1, 11 to 24 give 1.5, and 25 gives 2. The same holds from zero, where 1 point gives 0.5.
  float ratio;
};

// The cases sit on and beside the thresholds 10, 25 and 50, where an off-by-one comparison would
// show.
TEST(StarPoints, StarsFloorAndRewardFollowTheThresholds) {
  for (const PointsCase& c : {PointsCase{0, 0, 0, 0}, PointsCase{1, 0, 0, 0.5f}, PointsCase{9, 0, 0, 0.5f},
                              PointsCase{10, 1, 10, 1}, PointsCase{11, 1, 10, 1.5f}, PointsCase{24, 1, 10, 1.5f},
                              PointsCase{25, 2, 25, 2}, PointsCase{26, 2, 25, 2.5f}, PointsCase{49, 2, 25, 2.5f},
                              PointsCase{50, 3, 50, 3}}) {
    EXPECT_EQ(StarManager::StarsFor(c.points), c.stars) << c.points;
    EXPECT_EQ(StarManager::FloorFor(c.points), c.floor) << c.points;
    EXPECT_FLOAT_EQ(StarManager::RewardRatioFor(c.points), c.ratio) << c.points;
  }
}

// The steps fall between levels 0 and 1, 3 and 4, and 9 and 10, so each side of a change is
// covered. Level 40 shows that the demand stays at three.
TEST(StarPoints, TheExitAsksForMoreStarsOnLaterLevels) {
  for (const auto& [level, stars] : std::vector<std::pair<int, int>>{
           {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {9, 2}, {10, 3}, {40, 3}})
    EXPECT_EQ(StarManager::PassStarsFor(level), stars) << "level " << level;
}

class StarsTest : public UnlockFixture {
 protected:
  void SetUp() override {
    UnlockFixture::SetUp();
    Feedback();
  }

  // The feedback services, the confetti marked, and the camera's view as a probe.
  void Feedback() {
    Services();
    auto* effects = EffectsManager::Instance();
    GameObject* confetti = world->CreateTemplate("Confetti");
    confetti->AddComponent<ConfettiMark>();
    // Replaces the prefab with the marked template, so the confetti spawned by the exit carries
    // the mark that Confetti() counts.
    effects->confettiPrefab = confetti;
    view = world->CreateGameObject("Camera")->AddComponent<ViewProbe>();
    IViewTarget::Instance = view;
  }

  void AtLevel(int n) { Prefs::SetInt(LevelManager::kLevelNumberKey, n); }

  // Points are written straight into the field, so SetPointsLevel must follow to bring the stars
  // in line with them.
  StarManager* Bar(int points) {
    auto* bar = world->CreateGameObject("StarBar")->AddComponent<StarManager>();
    bar->curLevelPoints = points;
    bar->SetPointsLevel();
    return bar;
  }

  // The exit with its doors, its pad from the shipped template (price `price`) and the level that holds it.
  void Exit(int price) {
    GameObject* root = world->CreateGameObject("Level");
    root->AddComponent<Level>();
    GameObject* exit = world->CreateGameObject("Exit", &root->transform());
    exit->SetActive(false);  // wakes with its fields set
    area = exit->AddComponent<LevelCompleteArea>();
    area->leftDoor = &world->CreateGameObject("LeftDoor", &exit->transform())->transform();
    area->rightDoor = &world->CreateGameObject("RightDoor", &exit->transform())->transform();
    GameObject* tpl = Resources::Load("Economy/LevelCompleteUnlockArea");
    ASSERT_NE(tpl, nullptr);
    GameObject* padObject = world->Instantiate(*tpl, &exit->transform());
    // The object's name is part of the pad's saved key, so it must stay the same for a payment to
    // be found after a restart.
    padObject->name = "ExitPad";
    pad = padObject->GetComponent<LevelCompleteUnlockArea>();
    ASSERT_NE(pad, nullptr);
    pad->cost = price;
    area->unlockArea = pad;
    // The exit and the pad share this object, so Completed() sees the completion whichever of them
    // switches it on.
    area->completeLevel = pad->unlockedGO;
    area->starsCanvas = &padObject->transform().Find("Visual/StarsCanvas")->gameObject();
    root->GetComponent<Level>()->levelCompleteArea = exit;
    exit->SetActive(true);
  }

  // An enabled collider means the cook can step on the pad; it is off before arming and again
  // after completion.
  bool PadVolumeOn() const { return pad->GetComponent<Collider>()->enabled(); }
  bool Completed() const { return pad->unlockedGO->activeInHierarchy(); }
  int Confetti() const { return static_cast<int>(world->FindObjectsOfType<ConfettiMark>(false).size()); }

  ViewProbe* view = nullptr;
  LevelCompleteArea* area = nullptr;
  LevelCompleteUnlockArea* pad = nullptr;
};

TEST_F(StarsTest, DeductionsStopAtTheLastThresholdAndPointsStopAtFifty) {
  // 30 minus 10 would be 20, below the 25 already reached, so the bar stops at 25. Further down,
  // 45 plus 20 would be 65 and is held at 50.
  StarManager* bar = Bar(30);
  bar->ReducePoints(10);
  EXPECT_EQ(bar->curLevelPoints, 25);
  bar->ReducePoints(10);
  EXPECT_EQ(bar->curLevelPoints, 25) << "a threshold reached is kept";
  bar->curLevelPoints = 45;
  bar->AddPoints(20);
  EXPECT_EQ(bar->curLevelPoints, 50);
  EXPECT_EQ(Prefs::GetInt(StarManager::PointsKey(kLevel)), 50);
  EXPECT_EQ(StarManager::SavedStarsOf(kLevel), 3);
}

TEST_F(StarsTest, ALevelWithoutAStarTargetShowsTheBarFull) {
  StarManager* bar = Bar(0);
  GameObject* tpl = Resources::Load("UI/StarProgressBar");
  ASSERT_NE(tpl, nullptr);
  bar->progressBar = world->Instantiate(*tpl)->GetComponent<ProgressBar>();
  // Target 4 starts at 1 star and the call makes it 2, so the bar shows 2/4 = 0.5. Target 0 would
  // divide by zero, hence the check for a finite value and the full bar expected.
  for (const auto& [target, shown] : std::vector<std::pair<int, float>>{{0, 1.0f}, {4, 0.5f}}) {
    bar->Set(target / 2 - 1, target);  // one short of half, then the star the call counts
    bar->AddStarToProgress();
    const float value = bar->progressBar->slider->value;
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_FLOAT_EQ(value, shown) << target << " stars asked for";
  }
  EXPECT_EQ(Prefs::GetInt(StarManager::StarsKey(kLevel)), 2);
}

TEST_F(StarsTest, OnTheFirstLevelPayingTheExitCompletesAtOnce) {
  AtLevel(0);
  Bar(0);
  Exit(40);
  RunFrames(1);
  EXPECT_FALSE(PadVolumeOn()) << "disarmed until an enabler arms it";
  EXPECT_FALSE(pad->starText->gameObject().activeSelf()) << "no stars asked for";
  EXPECT_FALSE(area->starsCanvas->activeSelf());
  // Nothing can be paid into the exit until this arms it; here it stands in for the enabler.
  pad->SetCanUnlock(true);
  EXPECT_TRUE(pad->AddCoins(40, true));
  EXPECT_TRUE(Completed());
  EXPECT_TRUE(pad->IsOpened());
  EXPECT_FALSE(PadVolumeOn());
  RunFrames(1);
  EXPECT_TRUE(area->doorsOpened);
  EXPECT_EQ(Confetti(), 1);
}

// Level 5 asks for 2 stars; 24 points are 1.
TEST_F(StarsTest, APaidExitWaitsForTheStarsThenOpensTheDoorsAndCompletesOnTheNextVisit) {
  AtLevel(5);
  StarManager* bar = Bar(24);
  Exit(30);
  RunFrames(1);
  EXPECT_TRUE(pad->starText->gameObject().activeSelf());
  EXPECT_EQ(pad->starText->text, "2");
  EXPECT_TRUE(area->starsCanvas->activeSelf());
  pad->SetCanUnlock(true);

  // Pays the full price with one star of two, so the payment is saved but the level does not
  // complete.
  pad->AddCoins(30, true);
  EXPECT_EQ(Prefs::GetInt(Key("ExitPad", "unlocked", 5)), 1);
  EXPECT_FALSE(Completed());
  EXPECT_TRUE(PadVolumeOn()) << "paid, it waits for the stars";
  RunFrames(2);
  EXPECT_FALSE(area->doorsOpened);
  EXPECT_TRUE(view->views.empty());
  // Remembered here so that the later visit, which completes the level without coins, can be shown
  // to leave the count alone.
  const int paidUnlocks = Global::GameUpgradeOrUnlockTimes;

  // 24 plus 3 passes the threshold at 25. The camera look and the doors are checked without
  // running a frame, so both must happen inside this call.
  bar->AddPoints(3);  // 27: two stars
  ASSERT_EQ(view->views.size(), 1u);
  EXPECT_EQ(view->views[0].first, &pad->transform());
  EXPECT_FLOAT_EQ(view->views[0].second, 2.0f);
  EXPECT_TRUE(area->doorsOpened);
  EXPECT_FALSE(area->starsCanvas->activeSelf());
  EXPECT_FALSE(Completed()) << "the completion waits for the cook";
  bar->AddPoints(5);
  EXPECT_EQ(view->views.size(), 1u) << "the camera looks once";

  pad->AddCoins(0, true);  // the cook steps on again
  EXPECT_TRUE(Completed());
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, paidUnlocks) << "a visit pays nothing and counts nothing";
  RunFrames(2);
  EXPECT_EQ(Confetti(), 1) << "the doors open once";
}

// Paid with too few stars, quit, and back with enough: the exit completes as the level opens.
TEST_F(StarsTest, APaidExitKeepsItsPaymentOverARestart) {
  AtLevel(5);
  Bar(24);
  Exit(30);
  RunFrames(1);
  pad->SetCanUnlock(true);
  pad->AddCoins(30, true);
  ASSERT_FALSE(Completed());
  // Each pass rebuilds the scene from saved data. The first stays at one star and must keep the
  // payment for the second, where 27 points give two stars. The price is set to 30 again each
  // time, so an amount left of 0 can only come from the saved payment.
  for (const auto& [points, completes] : std::vector<std::pair<int, bool>>{{24, false}, {27, true}}) {
    Restart();
    Feedback();
    Bar(points);
    Exit(30);
    RunFrames(1);
    pad->SetCanUnlock(true);  // the enabler in the restored last purchase
    EXPECT_EQ(pad->GetAmountLeft(), 0) << points << " points";
    EXPECT_EQ(Completed(), completes) << points << " points";
    EXPECT_EQ(PadVolumeOn(), !completes) << points << " points";
  }
}

TEST_F(StarsTest, StarsWithoutPayingOpenNothing) {
  AtLevel(5);
  StarManager* bar = Bar(0);
  Exit(30);
  RunFrames(1);
  pad->SetCanUnlock(true);
  // Gives enough stars with no coins paid, so neither the camera nor the doors may react.
  bar->AddPoints(27);
  EXPECT_TRUE(view->views.empty());
  EXPECT_FALSE(area->doorsOpened);
  EXPECT_FALSE(Completed());
  EXPECT_EQ(pad->GetAmountLeft(), 30);
  // Leaves 20 of the 30 to pay. The next payment covers it and completes the level at once, as the
  // stars are already there.
  pad->AddCoins(10, true);
  EXPECT_FALSE(Completed()) << "coins short";
  pad->AddCoins(20, true);
  EXPECT_TRUE(Completed());
}

TEST_F(StarsTest, TheEnablerInsideTheLastPurchaseArmsTheExit) {
  AtLevel(1);
  Bar(0);
  Exit(30);
  GameObject* waiter = world->CreateGameObject("Waiter");
  // Switched off before the enabler is added, so that arming happens when the waiter appears and
  // not while the scene is built.
  waiter->SetActive(false);
  waiter->AddComponent<UnlockEnabler>()->unlockArea = pad;
  RunFrames(1);
  EXPECT_FALSE(PadVolumeOn());
  waiter->SetActive(true);
  EXPECT_TRUE(PadVolumeOn());
  EXPECT_TRUE(pad->IsArmed());
}

// Adds a fake distribution service and a wallet to the exit's fixture. No video is ready unless a
// test says so, which keeps the reward button hidden by default. Tear-down runs the base first and
// then clears the service pointer, because the fake is a member and dies with the fixture.
class CompletePanelTest : public StarsTest {
 protected:
  void SetUp() override {
    StarsTest::SetUp();
    dist.readyByDefault = false;
    Distribution::Use(&dist);
    wallet = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
  }
  void TearDown() override {
    StarsTest::TearDown();
    Distribution::Use(nullptr);
  }
  // The template comes inactive, so bar points, wallet and video readiness must be set before this
  // call: the panel reads them as it is shown.
  CompleteLevel* Panel() {
    GameObject* tpl = Resources::Load("UI/CompleteLevelCanvas");
    EXPECT_NE(tpl, nullptr);
    GameObject* g = world->Instantiate(*tpl);
    EXPECT_FALSE(g->activeSelf()) << "waits hidden";
    g->SetActive(true);
    return g->GetComponent<CompleteLevel>();
  }
  int Gems() { return PlayerProfile::Instance()->gems(); }
  // The amounts of the gem resource events sent.
  std::vector<int> GemEvents() const {
    std::vector<int> out;
    // Other resource events are skipped by currency, and a missing field falls back to a default
    // that does not match.
    for (const Json& e : publisher.events)
      if (e.value("name", "") == "resource" && e["properties"].value("currency", "") == "Gems")
        out.push_back(e["properties"].value("amount", 0));
    return out;
  }

  FakeDistributionSdk dist;
  CoinCount* wallet = nullptr;
};

struct GemCase {
  int multiplier, gems;
};

// 26 points show the threshold reached, +25, and 35 gems, which a multiplier of 3 turns into 105.
// Each panel is pressed twice, yet the gems rise once and the two panels send two events in all.
TEST_F(CompletePanelTest, TheStarsSetTheGemsAndTheVideoTriplesThem) {
  for (const GemCase& c : {GemCase{1, 35}, GemCase{3, 105}}) {
    Bar(26);
    CompleteLevel* panel = Panel();
    EXPECT_EQ(panel->starText->text, "+25");
    EXPECT_EQ(panel->gemsText->text, "+35");
    const int before = Gems();
    panel->Continue(c.multiplier);
    panel->Continue(c.multiplier);  // a second press does nothing
    EXPECT_EQ(Gems() - before, c.gems) << "x" << c.multiplier;
    EXPECT_EQ(GemEvents().back(), c.gems) << "the event reports what was granted";
  }
  EXPECT_EQ(GemEvents().size(), 2u);
}

TEST_F(CompletePanelTest, ContinueStoresTheCoinsAndHidesThePanel) {
  Bar(10);
  wallet->SetCount(77);
  CompleteLevel* panel = Panel();
  EXPECT_FALSE(panel->objRewardBtn->activeSelf()) << "no video ready";
  // This counter is static and outlives a single test, so only its increase is compared.
  const int runs = CompleteLevel::continuesThisRun;
  panel->Continue(1);
  // The default of -1 tells a value that was never saved from a saved zero.
  EXPECT_EQ(Prefs::GetInt(CompleteLevel::kLastLevelCoinsKey, -1), 77);
  EXPECT_EQ(CompleteLevel::continuesThisRun, runs + 1);
  EXPECT_FALSE(panel->bgImage->activeSelf());
}

TEST_F(CompletePanelTest, TheVideoButtonShowsWithAReadyVideoAndContinuesOnSuccess) {
  // Must be set before the panel appears, which is when the button is shown or hidden.
  dist.ready[CompleteLevel::kRewardPlacement] = true;
  Bar(50);
  CompleteLevel* panel = Panel();
  ASSERT_TRUE(panel->objRewardBtn->activeSelf());
  EXPECT_EQ(panel->gemsText->text, "+40");
  const int before = Gems();
  panel->RewardedContinue();
  EXPECT_FALSE(panel->continued()) << "the video is still playing";
  // The reward waits for this result: starting the video grants nothing, and success continues
  // with the tripled amount, 3 times 40 = 120.
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  EXPECT_TRUE(panel->continued());
  EXPECT_EQ(Gems() - before, 120);
}

}  // namespace
}  // namespace bistro::testing

// These stand at global scope, so the types need their full names. The unnamed namespace does not
// appear in the path, and its members can be reached this way only within the same source file.
BISTRO_COMPONENT_IMPL(bistro::testing::ViewProbe)
BISTRO_COMPONENT_IMPL(bistro::testing::ConfettiMark)
