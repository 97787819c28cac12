// The waiter hint: when it shows (wallet, open tables, another hint owning
// the arrow), its saved "hired once" flag, the report from the unlock pad,
// and the off-screen arrow it turns toward its indicator.
#include "game/staff/waiter_helper.h"

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/economy/coin_count.h"
#include "game/staff/helper_arrow_link.h"
#include "staff_fixture.h"

namespace bistro::testing {
namespace {

class FakeGuideArrow final : public Component, public IPlayerHelperArrow {
  BISTRO_COMPONENT(FakeGuideArrow)
 public:
  template <class V>
  void Fields(V&) {}
};
BISTRO_COMPONENT_IMPL(FakeGuideArrow)

class WaiterHelperTest : public StaffFixture {
 protected:
  void SetUp() override {
    StaffFixture::SetUp();
    arrow = world->CreateGameObject("GuideArrow");
    // The hint is expected to take its arrow from this static instance, so it is set here, before
    // a test places a hint.
    IPlayerHelperArrow::Instance = arrow->AddComponent<FakeGuideArrow>();
    wallet = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
  }
  void TearDown() override {
    // The base teardown destroys the world first, and the hint with it. The two instance checks
    // below therefore have to come after this call.
    StaffFixture::TearDown();
    EXPECT_EQ(WaiterHelper::Instance.Get(), nullptr) << "a destroyed hint leaves no instance";
    EXPECT_EQ(IWaiterHelper::Instance.Get(), nullptr);
  }
  // The shipped hint over the waiter's pad at `at`.
  WaiterHelper* AddHint(const Vector3& at = {6, 0, 6}) {
    // Place returns null after recording a failure when the template can't be loaded, so callers
    // assert the result before they use it.
    GameObject* g = Place("Effects/WaiterHelper", root->transform(), at);
    return g ? g->GetComponent<WaiterHelper>() : nullptr;
  }
  void Tables(int open) {
    // Three tables exist in each case, at x = 0, 4 and 8, and the first `open` of them are active.
    // Tables(2) leaves the third present but inactive, so a hint that counted inactive tables
    // would give itself away.
    for (int i = 0; i < 3; ++i) AddTable({4.0f * static_cast<float>(i), 0, 8}, i < open);
  }
  void Coins(int n) { wallet->coinsCount = n; }
  // Reads the marker's own flag, which does not depend on whether its parents are active.
  static bool MarkerShown(const WaiterHelper& h) { return h.visualRoot->activeSelf(); }
  bool ArrowShown() const { return arrow->activeSelf(); }

  GameObject* arrow = nullptr;
  CoinCount* wallet = nullptr;
};

struct ShowCase {
  const char* name;
  int coins;
  int openTables;
  bool otherHintOwnsArrow;
  bool shown;
};

class WaiterHelperShow : public WaiterHelperTest, public ::testing::WithParamInterface<ShowCase> {};

// The rival claim and the coins are put in place after Open, so the single frame that follows is
// the one that decides. Each case then checks the rule itself, the marker, the arrow and the
// claim.
TEST_P(WaiterHelperShow, ShowsWithTheUnlockPriceAndTwoOpenTablesUnlessAnotherHintShows) {
  const ShowCase& c = GetParam();
  Tables(c.openTables);
  WaiterHelper* h = AddHint();
  ASSERT_NE(h, nullptr);
  Open();  // before the first frame: arrow and marker hidden, nobody owns the arrow
  EXPECT_EQ(h->camArrow.Get(), arrow) << "the player-side guide arrow";
  GameObject* other = world->CreateGameObject("OtherHint");
  if (c.otherHintOwnsArrow) HelperBase::currActiveHelper = other;
  Coins(c.coins);
  RunFrames(1);
  // The rule looks at coins and tables, not at who owns the arrow. In AnotherHintShows, 20 coins
  // and 2 tables make it true although the marker stays hidden.
  EXPECT_EQ(h->CheckShouldShow(), c.coins >= 20 && c.openTables > 1);
  EXPECT_EQ(MarkerShown(*h), c.shown);
  EXPECT_EQ(ArrowShown(), c.shown);
  // The claim ends in one of three states: this hint when shown, the rival when it was there
  // first, or null when nothing shows.
  EXPECT_EQ(HelperBase::currActiveHelper.Get(), c.shown ? &h->gameObject() : (c.otherHintOwnsArrow ? other : nullptr));
}

// 19 and 20 coins sit on either side of the price. 50 coins with one open table shows that money
// alone is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, WaiterHelperShow,
                         ::testing::Values(ShowCase{"NineteenCoins", 19, 2, false, false},
                                           ShowCase{"TwentyCoins", 20, 2, false, true},
                                           ShowCase{"OneOpenTable", 50, 1, false, false},
                                           ShowCase{"ThreeOpenTables", 21, 3, false, true},
                                           ShowCase{"AnotherHintShows", 20, 2, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WaiterHelperTest, ReleasesTheArrowWhenItNoLongerApplies) {
  Tables(2);
  WaiterHelper* h = AddHint();
  ASSERT_NE(h, nullptr);
  Open();
  Coins(20);
  RunFrames(1);
  ASSERT_EQ(HelperBase::currActiveHelper.Get(), &h->gameObject());
  // 5 is below the price of 20 while both tables stay open, so the wallet alone withdraws the
  // hint.
  Coins(5);  // spent elsewhere
  RunFrames(1);
  EXPECT_FALSE(MarkerShown(*h));
  EXPECT_FALSE(ArrowShown());
  EXPECT_EQ(HelperBase::currActiveHelper.Get(), nullptr) << "free for other hints";
}

TEST_F(WaiterHelperTest, TheUnlockReportEndsTheHintForGoodAndIsSaved) {
  Tables(2);
  WaiterHelper* h = AddHint();
  ASSERT_NE(h, nullptr);
  Open();
  EXPECT_TRUE(h->shouldHelp);
  EXPECT_EQ(IWaiterHelper::Instance.Get(), static_cast<IWaiterHelper*>(h)) << "what the unlock pads call";
  Coins(30);
  RunFrames(1);
  ASSERT_TRUE(MarkerShown(*h));

  IWaiterHelper::Instance->ReportUnlock();
  // The fixture opens a new in-memory store for each test and the default here is 0, so a 1 can
  // come only from the report above.
  EXPECT_EQ(Prefs::GetInt("waiterHelperHasUnlocked", 0), 1);
  EXPECT_FALSE(h->shouldHelp);
  EXPECT_FALSE(h->enabled());
  EXPECT_FALSE(MarkerShown(*h));
  EXPECT_FALSE(ArrowShown());
  EXPECT_EQ(HelperBase::currActiveHelper.Get(), nullptr);

  // The next level's hint (the key is not per level) stays off from the start.
  world->Destroy(&h->gameObject());
  // The old hint gets a frame to go away before the next one is placed.
  RunFrames(1);
  WaiterHelper* next = AddHint();
  ASSERT_NE(next, nullptr);
  RunFrames(2);
  EXPECT_FALSE(next->shouldHelp);
  EXPECT_FALSE(next->enabled());
  // 30 coins and two open tables would still satisfy the rule, so it is the saved flag that keeps
  // this marker hidden.
  EXPECT_FALSE(MarkerShown(*next));
}

// With no tables placed, this hint never claims the arrow itself. Its report must release a claim
// only when that claim is its own, or it would switch off a hint that is still showing.
TEST_F(WaiterHelperTest, AnUnlockReportLeavesAnotherHintsArrowClaim) {
  WaiterHelper* h = AddHint();
  ASSERT_NE(h, nullptr);
  Open();
  GameObject* other = world->CreateGameObject("OtherHint");
  HelperBase::currActiveHelper = other;
  h->ReportUnlock();
  EXPECT_EQ(HelperBase::currActiveHelper.Get(), other);
}

class HelperArrowTest : public WaiterHelperTest {
 protected:
  void SetUp() override {
    WaiterHelperTest::SetUp();
    Screen::width = 1080;
    Screen::height = 1920;
    GameObject* cam = world->CreateGameObject("MainCamera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    // Ten units ahead, half the view height is 10 * tan(30) = 5.77 and half the width 5.77 * 1080
    // / 1920 = 3.25. Half of that gives the 1.62 used by the arrow cases.
    camera->fieldOfView = 60;
  }
  Camera* camera = nullptr;
};

struct ArrowCase {
  const char* name;
  Vector3 target;
  bool shown;
};

class HelperArrow : public HelperArrowTest, public ::testing::WithParamInterface<ArrowCase> {};

// The camera at the origin looks along +z; 10 ahead, the middle half of a
// portrait screen spans about x = +-1.62 (viewport 0.25 to 0.75).
TEST_P(HelperArrow, HidesWhileTheTargetIsInTheMiddleOfTheScreenAndPointsOtherwise) {
  const ArrowCase& c = GetParam();
  WaiterHelper* h = AddHint();
  ASSERT_NE(h, nullptr);
  Open();
  arrow->transform().SetPosition({0, 0.5f, 2});
  // The arrow starts in the opposite state, so the check fails if the call leaves it untouched.
  arrow->SetActive(!c.shown);
  // Called directly, so coins, tables and the claim play no part here.
  h->UpdateCamArrow(c.target);
  EXPECT_EQ(ArrowShown(), c.shown);
  EXPECT_EQ(h->wasShowingArrow, c.shown);
  if (!c.shown) return;
  const Vector3 forward = arrow->transform().forward();
  // The target's height is replaced by the arrow's 0.5. For FarRight the offset from (0, 0.5, 2)
  // is (12, 0, 8), which normalizes to about (0.83, 0, 0.55).
  const Vector3 toward = math::Normalized(Vector3{c.target.x, 0.5f, c.target.z} - arrow->transform().position());
  EXPECT_NEAR(forward.x, toward.x, 1e-3f);
  EXPECT_NEAR(forward.y, 0, 1e-3f) << "turned on the arrow's own height";
  EXPECT_NEAR(forward.z, toward.z, 1e-3f);
}

// At x = -1 the target is at viewport x 0.35, inside the middle half. At -2.5 it is at 0.12, still
// on screen but in the margin, so the arrow shows. Behind lies on the view axis, and only its
// negative depth tells it from Centre.
INSTANTIATE_TEST_SUITE_P(Cases, HelperArrow,
                         ::testing::Values(ArrowCase{"Centre", {0, 0, 10}, false},
                                           ArrowCase{"InsideTheMargin", {-1.0f, 0, 10}, false},
                                           ArrowCase{"InTheLeftMargin", {-2.5f, 0, 10}, true},
                                           ArrowCase{"FarRight", {12, 3, 10}, true},
                                           ArrowCase{"HighUp", {0, 5, 10}, true},
                                           ArrowCase{"Behind", {0, 0, -10}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(HelperArrowTest, TheShownHintSteersTheArrowEveryFrame) {
  Tables(2);
  WaiterHelper* h = AddHint({30, 0, 10});  // off to the right of the view
  ASSERT_NE(h, nullptr);
  Open();
  Coins(20);
  RunFrames(1);
  EXPECT_TRUE(ArrowShown());
  EXPECT_TRUE(h->wasShowingArrow);
  // Seen from the origin, the direction to (30, 10) has an x of 30 / 31.6 = 0.95.
  EXPECT_GT(arrow->transform().forward().x, 0.9f);
  // Moving the hint itself moves the target, so the next frame must read the position afresh.
  h->transform().SetPosition({0, 0, 10});  // now in view
  RunFrames(1);
  EXPECT_FALSE(ArrowShown());
  EXPECT_TRUE(MarkerShown(*h)) << "the marker stays; only the pointer hides";
}

}  // namespace
}  // namespace bistro::testing
