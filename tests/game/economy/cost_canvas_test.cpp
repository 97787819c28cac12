// The price display: both docks follow every setter; one of them shows.
#include <functional>
#include <type_traits>

#include <gtest/gtest.h>

#include "game/economy/cost_canvas.h"
#include "game/monetization/ab_test_manager.h"
#include "unlock_fixture.h"

namespace bistro::testing {
namespace {

// A null object counts as off. The checks that something is shown therefore also prove that its
// reference is wired.
bool On(const GameObject* g) { return g && g->activeSelf(); }
// Accepts references to objects and to components alike. The choice is made at compile time, and a
// component is judged by the object that carries it.
template <class T>
bool On(const Ref<T>& c) {
  if constexpr (std::is_same_v<T, GameObject>)
    return On(c.Get());
  else
    return c.Get() && c->gameObject().activeSelf();
}
// The canvas moves the block around a caption and not the text itself, so the position is read
// from the text's parent.
Vector3 CaptionAt(const Ref<ui::Text>& caption) { return caption->transform().parent()->localPosition(); }

class CostCanvasTest : public UnlockFixture {
 protected:
  // Uses the shipped template, so the wiring stored in it is tested along with the code. The
  // single frame lets the canvas set up its docks and ring colors before a test reads them.
  void SetUp() override {
    UnlockFixture::SetUp();
    GameObject* tpl = Resources::Load("Economy/CostCanvas");
    ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
    canvas = world->Instantiate(*tpl)->GetComponent<CostCanvas>();
    ASSERT_NE(canvas, nullptr);
    RunFrames(1);
  }
  bool AmountsOn() const {
    return On(canvas->costText) && On(canvas->newCostText) && On(canvas->coin) && On(canvas->newCoin);
  }
  // Not the opposite of AmountsOn. If only some of the four parts are on, both return false, so a
  // half switched display fails whichever one a test expects.
  bool AmountsOff() const {
    return !On(canvas->costText) && !On(canvas->newCostText) && !On(canvas->coin) && !On(canvas->newCoin);
  }
  bool RingsOn() const { return On(canvas->ring) && On(canvas->newRing) && On(canvas->newRingUnlock); }
  bool RingsOff() const { return !On(canvas->ring) && !On(canvas->newRing) && !On(canvas->newRingUnlock); }
  // Every arrow has to be on, and one that is missing or switched off is enough to return false.
  bool ArrowsOn() const {
    for (const Ref<GameObject>& a : canvas->upgradeArrows)
      if (!On(a)) return false;
    return true;
  }
  bool ArrowsOff() const {
    for (const Ref<GameObject>& a : canvas->upgradeArrows)
      if (On(a)) return false;
    return true;
  }

  CostCanvas* canvas = nullptr;
};

TEST_F(CostCanvasTest, TheNewOnboardingShowsTheNewDockAndNoMessage) {
  // The expectations below hold only while this flag is true. If it is flipped, the build stops
  // here and points at the cause.
  static_assert(ABTestManager::TestingNewOnboarding);
  EXPECT_TRUE(On(canvas->newDock));
  EXPECT_FALSE(On(canvas->oldDock));
  EXPECT_FALSE(On(canvas->messageText));
  EXPECT_FALSE(On(canvas->newMessageText));
  // Alphas are written as byte values over 255: 70 gives about 0.27 for the old ring, 180 about
  // 0.71 for the new ones.
  EXPECT_FLOAT_EQ(canvas->ring->color.a, 70.0f / 255.0f) << "dim until the cook steps on";
  EXPECT_FLOAT_EQ(canvas->newRing->color.a, 180.0f / 255.0f);
  EXPECT_FLOAT_EQ(canvas->newRingUnlock->color.a, 180.0f / 255.0f);
}

TEST_F(CostCanvasTest, EverySetterWritesBothLayouts) {
  canvas->SetCost(42);
  EXPECT_EQ(canvas->costText->text, "42");
  EXPECT_EQ(canvas->newCostText->text, "42");
  // A negative cost is printed as it is, without being raised to zero.
  canvas->SetCost(-3);
  EXPECT_EQ(canvas->newCostText->text, "-3");

  canvas->SetLevel(3);
  EXPECT_EQ(canvas->levelText->text, "等级3");
  EXPECT_EQ(canvas->newLevelText->text, "等级3");
  EXPECT_TRUE(On(canvas->UpgradeDock));
  EXPECT_FALSE(On(canvas->UnlockDock));
  EXPECT_TRUE(ArrowsOn());

  // SetLevel and SetUnlock switch between the same two docks, so calling one after the other also
  // checks that the dock shown before is hidden again.
  canvas->SetUnlock();
  EXPECT_EQ(canvas->levelText->text, "花费");
  EXPECT_EQ(canvas->newLevelText->text, "花费");
  EXPECT_TRUE(On(canvas->UnlockDock));
  EXPECT_FALSE(On(canvas->UpgradeDock));
  EXPECT_TRUE(ArrowsOn());
}

TEST_F(CostCanvasTest, AMessageReplacesThePrice) {
  // Turns the price and arrows on first. Without this their absence after the message could be a
  // leftover from an earlier state.
  canvas->Show();
  canvas->SetLockedMessage("满级");
  EXPECT_TRUE(ArrowsOff());
  EXPECT_TRUE(On(canvas->messageText));
  EXPECT_TRUE(On(canvas->newMessageText));
  EXPECT_EQ(canvas->messageText->text, "满级");
  EXPECT_EQ(canvas->newMessageText->text, "满级");
  EXPECT_TRUE(AmountsOff());

  canvas->ShowAd();
  // The icon must be visible at this point, or finding it hidden after the locked message would
  // prove nothing.
  ASSERT_TRUE(On(canvas->imgAd));
  canvas->SetAdLockedMessage("明天再来");
  EXPECT_FALSE(On(canvas->imgAd));
  EXPECT_TRUE(ArrowsOff());
  EXPECT_EQ(canvas->newMessageText->text, "明天再来");
  EXPECT_TRUE(On(canvas->newMessageText));
}

// One call and the layout it must leave behind: which groups of parts are visible and where the
// caption blocks of the old and new docks end up.
struct LayoutCase {
  const char* name;
  std::function<void(CostCanvas&)> op;
  bool amounts, rings, arrows;
  Vector3 oldCaption, newCaption;
};

class CostCanvasLayouts : public CostCanvasTest, public ::testing::WithParamInterface<LayoutCase> {};

// Each flag chooses between the helper that demands everything on and the one that demands
// everything off. Each row runs as its own test and so starts from a fresh canvas.
TEST_P(CostCanvasLayouts, ShowAndHidePlaceTheCaptions) {
  const LayoutCase& c = GetParam();
  c.op(*canvas);
  EXPECT_TRUE(c.amounts ? AmountsOn() : AmountsOff());
  EXPECT_TRUE(c.rings ? RingsOn() : RingsOff());
  EXPECT_TRUE(c.arrows ? ArrowsOn() : ArrowsOff());
  EXPECT_TRUE(math::ApproxEqual(CaptionAt(canvas->levelText), c.oldCaption));
  EXPECT_TRUE(math::ApproxEqual(CaptionAt(canvas->newLevelText), c.newCaption));
}

// ShowAd differs from Show only in leaving the amounts off. Hide brings both captions to x = 0 and
// y = 0 but keeps their depth, -1.2 and -0.5. The row names become part of the test names, so they
// must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CostCanvasLayouts,
    ::testing::Values(LayoutCase{"Show", [](CostCanvas& d) { d.Show(); }, true, true, true,
                                 {-9.24f, -15.3f, -1.2f}, {0, -15, -0.5f}},
                      LayoutCase{"ShowAd", [](CostCanvas& d) { d.ShowAd(); }, false, true, true,
                                 {-9.24f, -15.3f, -1.2f}, {0, -15, -0.5f}},
                      LayoutCase{"Hide", [](CostCanvas& d) { d.Hide(); }, false, false, false, {0, 0, -1.2f},
                                 {0, 0, -0.5f}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

TEST_F(CostCanvasTest, ShowAdShowsTheVideoIconInsteadOfTheAmount) {
  // Hiding first makes ShowAd work from a blank display. The later Show then has to bring back the
  // amounts that ShowAd left off.
  canvas->Hide();
  canvas->ShowAd();
  EXPECT_TRUE(On(canvas->imgAd));
  canvas->Show();
  EXPECT_TRUE(AmountsOn());
}

// The old ring goes from 70 to 220 and back, the new ones from 180 to full and back. The color
// channels are compared with copies taken beforehand, because writing a whole new color would pass
// an alpha check and still lose the tint.
TEST_F(CostCanvasTest, EnteringAndLeavingChangeOnlyTheRingsAlpha) {
  const Color ring = canvas->ring->color;
  const Color unlock = canvas->newRingUnlock->color;
  canvas->EnterArea();
  EXPECT_FLOAT_EQ(canvas->ring->color.a, 220.0f / 255.0f);
  EXPECT_FLOAT_EQ(canvas->newRing->color.a, 1.0f);
  EXPECT_FLOAT_EQ(canvas->newRingUnlock->color.a, 1.0f);
  EXPECT_FLOAT_EQ(canvas->newRingUnlock->color.r, unlock.r);
  EXPECT_FLOAT_EQ(canvas->newRingUnlock->color.g, unlock.g);
  EXPECT_FLOAT_EQ(canvas->newRingUnlock->color.b, unlock.b);
  canvas->LeaveArea();
  EXPECT_FLOAT_EQ(canvas->ring->color.a, 70.0f / 255.0f);
  EXPECT_FLOAT_EQ(canvas->newRing->color.a, 180.0f / 255.0f);
  EXPECT_FLOAT_EQ(canvas->ring->color.r, ring.r);
  EXPECT_FLOAT_EQ(canvas->ring->color.g, ring.g);
}

TEST_F(CostCanvasTest, TheCaptionBlocksShowAndHide) {
  canvas->HideLevel();
  EXPECT_FALSE(On(canvas->level));
  EXPECT_FALSE(On(canvas->newLevel));
  canvas->ShowLevel();
  EXPECT_TRUE(On(canvas->level));
  EXPECT_TRUE(On(canvas->newLevel));
}

TEST_F(CostCanvasTest, ADisplayWithNothingWiredIgnoresEveryCall) {
  GameObject* g = world->CreateGameObject("Bare");
  auto* bare = g->AddComponent<CostCanvas>();
  // Two empty references make the loops over the arrows run and meet null entries. An empty list
  // would skip the loop bodies.
  bare->upgradeArrows = {Ref<GameObject>(), Ref<GameObject>()};
  RunFrames(1);
  bare->SetCost(5);
  bare->SetLevel(2);
  bare->SetUnlock();
  bare->SetLockedMessage("满级");
  bare->SetAdLockedMessage("满级");
  bare->EnterArea();
  bare->LeaveArea();
  bare->Show();
  bare->ShowAd();
  bare->Hide();
  bare->ShowLevel();
  bare->HideLevel();
  bare->Pulse();
  // Reaching this line is most of the test, since a dereferenced null in one of the calls above
  // would have ended it.
  EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(bare->upgradeArrows.size(), 2u);
}

}  // namespace
}  // namespace bistro::testing
