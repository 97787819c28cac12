// The on-screen patience badges: lent one per group of one to four, the bar
// and its points, the cross and the hand-back two seconds after the end, and
// the camera look while one is held.
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace bistro::testing {
namespace {

using Sprites = std::vector<ui::Sprite>;

// Drives the patience badge at three levels: one badge alone, the controller that lends badges
// from its list, and a table that borrows one when its group orders. A badge's active flag doubles
// as its lending state, hidden meaning free, so tests hide a badge to give it back. Init fills a
// badge and shows it, SetProgress moves the bar, and Finish starts the delay that ends in hiding.
// Badges made without a controller are called directly.
class PatienceUiTest : public TableFixture {
 protected:
  // Numbers the sprites, so that a test can tell by name which customer's face landed in which
  // slot.
  Sprites Faces(int n) {
    Sprites out;
    for (int i = 0; i < n; ++i) out.emplace_back("face" + std::to_string(i));
    return out;
  }
  Transform* Target(const std::string& name = "Table") { return &world->CreateGameObject(name)->transform(); }
  // Reads each icon's own flag, so the count does not depend on whether the badge around it is
  // visible.
  static int ShownFaces(const CustomerPatienceUI& d) {
    int n = 0;
    for (const Ref<ui::Image>& i : d.icons) n += i->gameObject().activeSelf();
    return n;
  }
};

TEST_F(PatienceUiTest, InitShowsOneSlotPerFaceInTheGroupsCellSize) {
  CustomerPatienceUI* display = MakeDisplay(nullptr);
  for (int n = 1; n <= 4; ++n) {
    // Leaves the badge as a previous group might have: hidden, crossed out and with the bar at
    // 0.2. The checks after Init then prove that it resets all three instead of finding them right
    // by chance.
    display->gameObject().SetActive(false);
    display->objCross->SetActive(true);
    display->SetProgress(0.2f);
    Transform* table = Target();
    ASSERT_TRUE(display->Init(table, Faces(n), 30));
    EXPECT_TRUE(display->gameObject().activeSelf());
    EXPECT_FALSE(display->objCross->activeSelf());
    EXPECT_EQ(ShownFaces(*display), n);
    EXPECT_EQ(display->icons[n - 1]->sprite.name, "face" + std::to_string(n - 1));
    // The cell sizes are indexed by group size minus one, so a group of three uses cellSize[2].
    EXPECT_EQ(display->gridLayout->cellSize, display->cellSize[n - 1]);
    EXPECT_FLOAT_EQ(display->imgProgress->fillAmount, 1);
    EXPECT_EQ(display->target.Get(), table);
  }
}

TEST_F(PatienceUiTest, InitRefusesGroupsItCannotShow) {
  CustomerPatienceUI* display = MakeDisplay(nullptr);
  // Zero faces is an empty group, while five and eight exceed the four slots. A refusal must leave
  // the badge hidden and without a target, because a visible badge would count as lent.
  for (int n : {0, 5, 8}) {
    EXPECT_FALSE(display->Init(Target(), Faces(n), 30)) << n;
    EXPECT_FALSE(display->gameObject().activeSelf());
    EXPECT_EQ(display->target.Get(), nullptr);
  }
}

TEST_F(PatienceUiTest, PointsFollowTheBar) {
  CustomerPatienceUI* display = MakeDisplay(nullptr);
  struct Case {
    float fill;
    int points;
  };
  // Both limits belong to the higher step: 0.5 still earns 5 points and 0.15 still earns 3, while
  // anything just below drops to the next. A negative fill earns the lowest score.
  for (const Case& c : {Case{1, 5}, Case{0.5f, 5}, Case{0.4999f, 3}, Case{0.15f, 3}, Case{0.1499f, 1}, Case{0, 1},
                        Case{-0.3f, 1}}) {
    display->SetProgress(c.fill);
    EXPECT_EQ(display->GetPoints(), c.points) << c.fill;
  }
  // Progress above one is capped, so the bar reads exactly full.
  display->SetProgress(1.7f);
  EXPECT_FLOAT_EQ(display->imgProgress->fillAmount, 1);
}

TEST_F(PatienceUiTest, FinishHidesTwoSecondsLaterAndCallsBack) {
  for (bool isFinish : {true, false}) {
    CustomerPatienceUI* display = MakeDisplay(nullptr);
    ASSERT_TRUE(display->Init(Target(), Faces(2), 30));
    int calls = 0;
    // The callback holds calls by reference and fires about two seconds later, so the variable has
    // to live until the runs below are done. They stop at 1.9 s and 2.1 s, one on each side of the
    // delay.
    display->Finish(isFinish, [&calls] { ++calls; });
    EXPECT_EQ(display->objCross->activeSelf(), !isFinish);
    RunSeconds(1.9f);
    EXPECT_TRUE(display->gameObject().activeSelf());
    EXPECT_EQ(calls, 0);
    RunSeconds(0.2f);
    EXPECT_FALSE(display->gameObject().activeSelf());
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(PatienceUiTest, HoldingTheBadgeShowsItsTable) {
  auto* view = world->CreateGameObject("Camera")->AddComponent<FakeViewTarget>();
  CustomerPatienceUI* display = MakeDisplay(nullptr);
  Transform* table = Target();
  ASSERT_TRUE(display->Init(table, Faces(1), 30));
  display->OnPointerDown({});  // no camera focus yet: nothing happens
  IViewTarget::Instance = view;
  display->OnPointerDown({});
  display->OnPointerUp({});
  // Holds one entry, not two, since the first press came before the view target was installed and
  // left nothing queued for later.
  EXPECT_EQ(view->viewed, (std::vector<Transform*>{table}));
  EXPECT_EQ(view->originals, 1);
}

TEST_F(PatienceUiTest, TheControllerLendsFreeBadgesInOrderUntilNoneIsLeft) {
  CustomerPatienceUIController* controller = Displays(2);
  ASSERT_EQ(CustomerPatienceUIController::Instance.Get(), controller);
  CustomerPatienceUI* first = controller->ShowCustomerPatience(Target("A"), Faces(1), 30);
  CustomerPatienceUI* second = controller->ShowCustomerPatience(Target("B"), Faces(3), 30);
  EXPECT_EQ(first, controller->customerPatienceUIs[0].Get());
  EXPECT_EQ(second, controller->customerPatienceUIs[1].Get());
  // Both badges are out, so the third table gets nullptr. Callers must expect that and carry on
  // without a badge.
  EXPECT_EQ(controller->ShowCustomerPatience(Target("C"), Faces(2), 30), nullptr);
  // Hiding the badge is all it takes to return it. The next request scans from the front and gets
  // this one again.
  first->gameObject().SetActive(false);
  EXPECT_EQ(controller->ShowCustomerPatience(Target("D"), Faces(2), 30), first);
}

TEST_F(PatienceUiTest, ABadgeThatRefusesAGroupIsNotLentAndStaysFree) {
  CustomerPatienceUIController* controller = Displays(1);
  EXPECT_EQ(controller->ShowCustomerPatience(Target("Crowd"), Faces(5), 30), nullptr);
  CustomerPatienceUI* badge = controller->customerPatienceUIs[0].Get();
  EXPECT_FALSE(badge->gameObject().activeSelf());
  // Had the refused group left the only badge active, this request would get nullptr.
  EXPECT_EQ(controller->ShowCustomerPatience(Target("Pair"), Faces(2), 30), badge);
}

TEST_F(PatienceUiTest, AGroupOfFiveGetsNoBadgeAndAnotherTableStillDoes) {
  Food* burger = MakeFood("Burger", FoodType::Burger);
  MakeCooker(burger);
  Menu();
  Displays(1);
  Table* crowded = MakeTable({0, 0, 0});
  Table* pair = MakeTable({6, 0, 0});
  // Five guests are more than a badge can show, yet the table still takes the order. The single
  // badge must remain for the pair.
  Seat(crowded, 5);
  EXPECT_TRUE(crowded->hasOrdered);
  EXPECT_EQ(crowded->customerPatienceUI.Get(), nullptr);
  Seat(pair, 2);
  ASSERT_NE(pair->customerPatienceUI.Get(), nullptr);
  EXPECT_EQ(pair->customerPatienceUI->target.Get(), &pair->transform());
  EXPECT_EQ(ShownFaces(*pair->customerPatienceUI), 2);
  EXPECT_EQ(pair->customerPatienceUI->icons[1]->sprite.name, "face1");

  // The crowded table's group runs out of patience and is cleaned up at once.
  crowded->curPatience = 0.01f;
  // One frame uses up the last 0.01 of patience. With no badge to wait for, the table is open
  // again in that same frame.
  RunFrames(1);
  EXPECT_TRUE(crowded->IsOpen());
}

TEST_F(PatienceUiTest, TheBarFollowsTheGroupsPatience) {
  Food* burger = MakeFood("Burger", FoodType::Burger);
  MakeCooker(burger);
  Menu();
  Displays(1);
  Table* table = MakeTable();
  Seat(table, 1);
  CustomerPatienceUI* display = table->customerPatienceUI.Get();
  ASSERT_NE(display, nullptr);
  RunSeconds(table->totalPatience / 2);
  // The bar must match the table's own ratio almost exactly. The looser check after it allows for
  // the frames by which the run may miss the halfway point.
  EXPECT_NEAR(display->imgProgress->fillAmount, table->curPatience / table->totalPatience, 1e-5f);
  EXPECT_NEAR(display->imgProgress->fillAmount, 0.5f, 0.02f);
  // The only badge is already lent, so asking the controller again would return nullptr and lose
  // it. The table has to keep the one it holds.
  table->InitPatience();  // already holds one
  EXPECT_EQ(table->customerPatienceUI.Get(), display);
}

}  // namespace
}  // namespace bistro::testing
