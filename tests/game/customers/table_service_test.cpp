// Serving a seated group: handing out the dishes, patience, payment with
// coins and tips, reopening once the coins are collected, and leaving
// unserved.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/tips_upgradable.h"

#include "engine/core/component_impl.h"
#include "game/levels/service_stats.h"
#include "game/presentation/effects_manager.h"
#include "table_fixture.h"

namespace bistro::testing {
namespace {

// Marks a copy of an emoji template.
class EmojiMark final : public Component {
  BISTRO_COMPONENT(EmojiMark)
 public:
  template <class V>
  void Fields(V& v) {
    // The flag is set on the template and read from the spawned copy, so it has to be listed among
    // the fields.
    v("love", love);
  }
  bool love = false;
};
BISTRO_COMPONENT_IMPL(EmojiMark)

class TableServiceTest : public TableFixture {
 protected:
  // Burger is the only dish with a cooker and there are no drink machines, so orders drawn here
  // have a single line. The cook stands far from the tables and does not touch the coins by
  // walking.
  void SetUp() override {
    TableFixture::SetUp();
    burger = MakeFood("Burger", FoodType::Burger);
    fries = MakeFood("Fries", FoodType::Fries);
    MakeCooker(burger);
    Menu();
    cook = Cook();
    Wallet();
  }
  // Puts `n` dishes of the order on the table's pile, the way the pool does.
  void Deliver(Table* t, int n) {
    for (int i = 0; i < n; ++i) {
      // Takes the first line each time, so the order must not be empty. The pool counts down the
      // table's own map, which is why repeated calls use up the order. A failed ASSERT below ends
      // only this helper, not the calling test.
      const Ref<Food> line = t->GetOrders().begin()->first;
      ASSERT_TRUE(t->tablePool->AddItem(Dish(line.Get())));
    }
  }
  // The check on the reference skips customers that no longer exist.
  static int CountState(const std::vector<Ref<Customer>>& group, Customer::State s) {
    int n = 0;
    for (const Ref<Customer>& c : group) n += c && c->state == s;
    return n;
  }
  // A table whose group has had everything delivered and eaten; it pays on
  // its next update. `kinds` empty lines stand for the order's kinds.
  Table* ReadyToPay(int kinds, float elapsed, int dishes = 0) {
    // Seats one customer for real, then swaps the drawn order for one with known numbers. Lines
    // with count 0 read as delivered, their number feeds the tip, and the dish count feeds the
    // other coins. Callers use Pay directly, before a frame can do it.
    Table* t = MakeTable();
    Seat(t, 1);
    t->GetOrders().clear();
    for (int i = 0; i < kinds; ++i) t->GetOrders()[Ref<Food>(MakeFood("Dish" + std::to_string(i), FoodType::Pie))] = 0;
    t->numFoodOrdered = dishes;
    t->elapsedTime = elapsed;
    return t;
  }

  Food *burger, *fries;
  MainPlayer* cook;
};

// Four customers order at least 8 dishes, so the pool accepts all three. The long eating time
// keeps the eaters busy until they are counted.
TEST_F(TableServiceTest, FreeCustomersTakeTheBottomDishesOnePerCustomer) {
  Table* table = MakeTable();
  std::vector<Ref<Customer>> group = Seat(table, 4);
  ASSERT_TRUE(table->hasOrdered);
  for (const Ref<Customer>& c : group) c->eatTime = 10;
  Deliver(table, 3);
  // Noted before the frame, because handing out the dishes empties the pile.
  StackItem* bottom = table->stack->ItemAt(0);
  RunFrames(1);
  EXPECT_EQ(CountState(group, Customer::State::Eating), 3);
  EXPECT_EQ(CountState(group, Customer::State::AtTable), 1);
  EXPECT_EQ(group[0]->currFood.Get(), &bottom->gameObject());
  EXPECT_EQ(table->stack->Count(), 0);
}

TEST_F(TableServiceTest, PatienceStandsStillWhileAnyoneEats) {
  Table* table = MakeTable();
  std::vector<Ref<Customer>> group = Seat(table, 2);
  // With a single dish the order would be complete after the delivery, and there would be no
  // patience left to watch.
  ASSERT_GT(table->numFoodOrdered, 1);
  group[0]->eatTime = 30;
  Deliver(table, 1);
  RunFrames(1);  // the dish goes to the first customer
  const float before = table->curPatience;
  RunSeconds(5);
  EXPECT_FLOAT_EQ(table->curPatience, before);
  EXPECT_FALSE(table->hasPayed);
  EXPECT_TRUE(table->hasOrdered);

  // Ends the 30 second meal at once; a few frames let the customer finish and the countdown go on.
  group[0]->eatTimer = 0;
  RunFrames(3);
  EXPECT_LT(table->curPatience, before);
}

// The two clocks are separate: elapsedTime, which decides the tip, stops during the interstitial,
// while curPatience loses the full 2 seconds.
TEST_F(TableServiceTest, InterstitialTimeDoesNotCountForTipsButPatienceRuns) {
  Table* table = MakeTable();
  Seat(table, 1);
  cook->showingInterstitial = true;
  const float patience = table->curPatience;
  const float elapsed = table->elapsedTime;
  RunSeconds(2);
  EXPECT_FLOAT_EQ(table->elapsedTime, elapsed);
  EXPECT_NEAR(table->curPatience, patience - 2, 0.05f);
  cook->showingInterstitial = false;
  RunSeconds(1);
  EXPECT_NEAR(table->elapsedTime, elapsed + 1, 0.05f);
}

TEST_F(TableServiceTest, AGroupPaysOnlyOnceEverythingIsEatenAndAllSitIdle) {
  Table* table = MakeTable();
  std::vector<Ref<Customer>> group = Seat(table, 2);
  for (const Ref<Customer>& c : group) c->eatTime = 1;
  const int dishes = Total(table->GetOrders());
  // Everything at once on the table: delivered, not yet eaten.
  while (Total(table->GetOrders()) > 0) Deliver(table, 1);
  ASSERT_EQ(table->stack->Count(), dishes);
  // One frame hides the board, but two customers cannot finish at least four dishes in it, so
  // payment has to wait.
  RunFrames(1);
  EXPECT_TRUE(table->HaveAllOrdersBeenFilled());
  EXPECT_FALSE(table->uiRoot->activeSelf());
  EXPECT_FALSE(table->hasPayed);

  // Two customers share at most 10 dishes at 1 second each, about 5 rounds, so 30 seconds leave
  // ample room.
  ASSERT_TRUE(RunUntil([&] { return table->hasPayed; }, 30));
  EXPECT_EQ(table->stack->Count(), 0);
  EXPECT_EQ(CountState(group, Customer::State::Leaving), 2);
  EXPECT_FALSE(table->IsOpen());
  EXPECT_TRUE(table->customers.empty());
  EXPECT_TRUE(table->GetOrders().empty());
}

// One payment: the seconds waited, the combo before and after it, the coins expected as tip and
// whether the love emoji appears instead of the happy one.
struct TipCase {
  float elapsed;
  int comboBefore, comboAfter, tip;
  bool love;
};

class TipTimingTest : public TableServiceTest, public ::testing::WithParamInterface<TipCase> {
 protected:
  void SetUp() override {
    TableServiceTest::SetUp();
    auto* effects = world->CreateGameObject("Effects")->AddComponent<EffectsManager>();
    // Both templates are marked, so a wrong choice shows up as a wrong flag rather than as a
    // missing emoji.
    for (bool love : {false, true}) {
      GameObject* t = world->CreateTemplate(love ? "EmojiLove" : "EmojiHappy");
      t->AddComponent<EmojiMark>()->love = love;
      (love ? effects->emojiLovePrefab : effects->emojiHappyPrefab) = t;
    }
  }
};

TEST_P(TipTimingTest, FastServiceRaisesTheComboAndTheTip) {
  const TipCase& c = GetParam();
  cook->combo = c.comboBefore;
  Table* table = ReadyToPay(3, c.elapsed);
  // Taken before Pay, which sends the customer away; the emoji belongs 3 units above this place.
  const Vector3 seat = table->customers[0]->transform().position();
  table->Pay();
  EXPECT_EQ(cook->combo, c.comboAfter);
  EXPECT_EQ(table->coinsSpawned, c.tip);  // no dishes: every coin is tip
  std::vector<EmojiMark*> emojis = world->FindObjectsOfType<EmojiMark>();
  if (c.tip == 0) {
    EXPECT_TRUE(emojis.empty());
  } else {
    ASSERT_EQ(emojis.size(), 1u);
    EXPECT_EQ(emojis[0]->love, c.love);
    EXPECT_NEAR(math::Distance(emojis[0]->transform().position(), seat + Vector3{0, 3, 0}), 0, 1e-4f);
    EXPECT_NEAR(emojis[0]->transform().localScale().x, 2, 1e-4f);
  }
}

// The rows sit on both sides of the limits at 40 and 100 seconds. Fast service raises the combo
// first and then pays half of it plus one coin per kind: combo 3 becomes 4, so 2 + 3 = 5. Slower
// service resets the combo and pays a quarter per kind, at least 1; from 100 seconds on there is
// no tip.
INSTANTIATE_TEST_SUITE_P(Times, TipTimingTest,
                         ::testing::Values(TipCase{39.9f, 0, 1, 3, true},   // max(1, 0.5 + 3)
                                           TipCase{39.9f, 3, 4, 5, true},   // 2 + 3
                                           TipCase{40.0f, 3, 0, 1, false},  // max(1, 0.75)
                                           TipCase{99.9f, 2, 0, 1, false},
                                           TipCase{100.0f, 3, 0, 0, false},
                                           TipCase{250.0f, 1, 0, 0, false}));

// Counted in frames from the order: a group paying after 1200 frames of 1/30 s
// has waited exactly 40 s (a small tip), one frame sooner is fast service.
struct TipFramesCase {
  int frames;
  float step;
  int tip;  // three kinds ordered, combo 0 before
};

class TipFrames : public TableServiceTest, public ::testing::WithParamInterface<TipFramesCase> {};

TEST_P(TipFrames, TheTipDependsOnTheFramesWaitedSinceTheOrder) {
  const TipFramesCase& c = GetParam();
  Table* table = MakeTable();
  Seat(table, 1);  // orders in this frame
  // Keeps the group seated through as many as 3000 frames with nothing served.
  table->curPatience = 1e6;
  RunFrames(c.frames, c.step);
  ASSERT_FALSE(table->hasPayed);
  // The order is replaced only after the wait; an order with nothing open would let the table pay
  // during the frames above.
  table->GetOrders().clear();
  for (int i = 0; i < 3; ++i) table->GetOrders()[Ref<Food>(MakeFood("Dish" + std::to_string(i), FoodType::Pie))] = 0;
  table->numFoodOrdered = 0;
  table->Pay();
  EXPECT_EQ(table->coinsSpawned, c.tip) << table->elapsedTime << " s";
}

// 1199 frames of 1/30 s are 39.97 s and 1200 are 40 s; 3000 are 100 s. The float 1/30 is not
// exact, so adding it up must still land on the right side of each limit.
INSTANTIATE_TEST_SUITE_P(Frames, TipFrames,
                         ::testing::Values(TipFramesCase{1199, 1.0f / 30, 3}, TipFramesCase{1200, 1.0f / 30, 1},
                                           TipFramesCase{2399, 1.0f / 60, 3}, TipFramesCase{2400, 1.0f / 60, 1},
                                           TipFramesCase{2999, 1.0f / 30, 1}, TipFramesCase{3000, 1.0f / 30, 0}));

// Patience and eating, in frames: a countdown of k frames' worth of time ends
// on the k-th frame after the one that set it.
class ServiceFrames : public TableServiceTest, public ::testing::WithParamInterface<float> {};

TEST_P(ServiceFrames, PatienceRunsOutOnTheFrameItEnds) {
  const float step = GetParam();
  Table* table = MakeTable();
  std::vector<Ref<Customer>> group = Seat(table, 1);  // orders in this frame
  // Rounds instead of truncating, since the quotient may fall just below a whole number: 60 s at
  // 0.02 s must give 3000 frames, not 2999.
  const int frames = static_cast<int>(std::lround(table->totalPatience / step));
  ASSERT_NEAR(frames * step, table->totalPatience, 1e-3f);
  RunFrames(frames - 1, step);
  EXPECT_EQ(CountState(group, Customer::State::Leaving), 0) << "left early";
  RunFrames(1, step);
  EXPECT_EQ(CountState(group, Customer::State::Leaving), 1);
}

// The frame that hands the dish over starts the timer and does not count as eating. At 1/30 s the
// 3 seconds are 90 frames: after 89 more the customer still eats, and the 90th ends it.
TEST_P(ServiceFrames, ADishIsEatenForEatTimeToTheFrame) {
  const float step = GetParam();
  Table* table = MakeTable();
  std::vector<Ref<Customer>> group = Seat(table, 1);
  group[0]->eatTime = 3;
  const int frames = static_cast<int>(std::lround(3 / step));
  Deliver(table, 1);
  RunFrames(1, step);  // the table hands the dish over
  ASSERT_EQ(group[0]->state, Customer::State::Eating);
  RunFrames(frames - 1, step);
  EXPECT_EQ(group[0]->state, Customer::State::Eating) << "finished early";
  RunFrames(1, step);
  EXPECT_NE(group[0]->state, Customer::State::Eating);
}

INSTANTIATE_TEST_SUITE_P(Steps, ServiceFrames, ::testing::Values(1.0f / 30, 1.0f / 60, 0.02f));

TEST_F(TableServiceTest, TheTipsUpgradeAndDoubleEarningsRaiseTheTip) {
  GameObject* pad = world->CreateGameObject("TipsPad");
  Prefs::SetInt("TipsPadcurrIdx", 2);  // two tips steps owned; the cook loads the pad
  pad->AddComponent<TipsUpgradable>()->currIdx = 2;
  level->tipsUpgradable = pad;
  cook->combo = 3;
  Table* table = ReadyToPay(3, 10);
  table->Pay();
  // The combo rises from 3 to 4, so the plain tip is 4 / 2 + 3 = 5, and the two owned steps
  // multiply it by 1.4.
  EXPECT_EQ(table->coinsSpawned, 7);  // truncate(1.4 x 5)

  // The first payment left the combo at 4, so it is put back to get the same tip again.
  cook->combo = 3;
  cook->coinMultiplier = 2;
  Table* doubled = ReadyToPay(3, 10, 4);
  doubled->Pay();
  // 7 x 2 tip plus 10 or 11 dish coins (4 x 2.5..3), doubled
  EXPECT_GE(doubled->coinsSpawned, 14 + 20);
  EXPECT_LE(doubled->coinsSpawned, 14 + 24);
  // An even total shows that whole coins were doubled, after rounding.
  EXPECT_EQ(doubled->coinsSpawned % 2, 0);
}

// After 200 seconds there is no tip, and two dishes at 2.5 to just under 3 coins each come to 5
// whatever is drawn.
TEST_F(TableServiceTest, PaymentDropsCoinsAndReopensWithTheLastCoin) {
  Stars();
  auto* tutorial = world->CreateGameObject("Tutorial")->AddComponent<FakeTutorial>();
  ITutorial::Instance = tutorial;
  Table* table = ReadyToPay(1, 200, 2);  // no tip: 5 dish coins
  table->Pay();
  ASSERT_EQ(table->coinsSpawned, 5);
  // One token flies for each customer, and one customer is seated here.
  EXPECT_EQ(StarTokens(), 1);
  EXPECT_EQ(tutorial->pays, 1);
  ASSERT_EQ(CoinGroup::AllCoinGroups.size(), 1u);
  CoinGroup* group = CoinGroup::AllCoinGroups[0].Get();
  ASSERT_EQ(group->coins.size(), 5u);
  EXPECT_TRUE(group->destroyAfterCollect);
  for (size_t i = 0; i < group->coins.size(); ++i) {
    // Each coin must know its table, because the table learns through the coins that it may open
    // again. The cast gives both sides the same interface type.
    EXPECT_EQ(group->coins[i]->table.Get(), static_cast<ICoinCollectReporter*>(table));
    EXPECT_NEAR(group->coins[i]->transform().position().y, 1.8f + 0.3f * i, 1e-4f);
  }
  const ServiceStats& stats = ServiceStats::Of(*world);
  EXPECT_EQ(stats.tablesPaid, 1);
  EXPECT_EQ(stats.customersServed, 1);

  // A single report with coins still lying there must not open the table, nor may the frames that
  // follow.
  table->ReportCoinCollected();
  EXPECT_FALSE(table->IsOpen());
  RunFrames(5);
  EXPECT_FALSE(table->IsOpen()) << "coins still on the table";

  group->CollectAll(1);  // the cook touches one coin: the whole group goes in one touch
  EXPECT_TRUE(table->IsOpen());
  EXPECT_FALSE(table->hasOrdered);
  EXPECT_FALSE(table->hasPayed);
}

// The fixed order is 0 x 2 = 0 dishes, so the next frame finds nothing open and the table pays by
// itself. With neither dish coins nor a tip there is no last coin to report, so the payment itself
// has to reopen the table.
TEST_F(TableServiceTest, APaymentWithoutCoinsReopensAtOnce) {
  level->overrideFirstTable = true;
  level->firstTableNumOrder = 0;
  Table* table = MakeTable();
  Seat(table, 2);
  ASSERT_TRUE(table->hasOrdered);
  EXPECT_EQ(table->numFoodOrdered, 0);
  table->elapsedTime = 150;  // no tip either
  RunFrames(1);
  EXPECT_EQ(table->coinsSpawned, 0);
  EXPECT_TRUE(table->IsOpen());
  EXPECT_FALSE(table->hasPayed);
  EXPECT_TRUE(CoinGroup::AllCoinGroups.empty());
  // The empty group has left the list already; its object is looked up one frame later.
  RunFrames(1);
  EXPECT_TRUE(world->Find(CoinGroup::kObjectName) == nullptr);
}

// Three dishes and a fast tip are owed, yet without a template no coin can appear. The table must
// count 0 coins and open, or it would wait for a collection that cannot happen.
TEST_F(TableServiceTest, AMissingCoinTemplateDropsNothingAndReopens) {
  ExpectError("coinPrefab is not set");
  Table* table = ReadyToPay(1, 10, 3);
  table->coinPrefab = nullptr;
  table->Pay();
  EXPECT_EQ(table->coinsSpawned, 0);
  EXPECT_TRUE(table->IsOpen());
}

// The cook is out of reach, so the coins go through the magnet: still there after 0.9 seconds,
// gone by 1.1.
TEST_F(TableServiceTest, TheMagnetCollectsTheCoinsAfterASecond) {
  Table* table = ReadyToPay(1, 200, 2);
  cook->magnetActive = true;
  table->Pay();
  RunSeconds(0.9f);
  EXPECT_FALSE(table->IsOpen());
  RunSeconds(0.2f);
  EXPECT_TRUE(table->IsOpen());
}

// The displays must exist before the group is seated, since one is lent when the order is taken.
// Half progress earns 5 points for the group, while the tokens follow its size.
TEST_F(TableServiceTest, PaymentEarnsPointsFromThePatienceDisplay) {
  StarManager* stars = Stars();
  Displays(2);
  Table* table = MakeTable();
  Seat(table, 2);
  ASSERT_NE(table->customerPatienceUI.Get(), nullptr);
  table->customerPatienceUI->SetProgress(0.5f);
  table->GetOrders().clear();
  table->Pay();
  EXPECT_EQ(stars->curLevelPoints, 5);
  EXPECT_EQ(StarTokens(), 2);
  // Kept apart because the table drops its own reference when the display goes back, about 2
  // seconds after payment.
  CustomerPatienceUI* display = table->customerPatienceUI.Get();
  ASSERT_NE(display, nullptr);
  RunSeconds(2.1f);
  EXPECT_FALSE(display->gameObject().activeSelf());
  EXPECT_EQ(table->customerPatienceUI.Get(), nullptr);
}

TEST_F(TableServiceTest, WithoutADisplayPaymentEarnsNoPoints) {
  StarManager* stars = Stars(3);
  Table* table = ReadyToPay(1, 10);
  table->Pay();
  EXPECT_EQ(stars->curLevelPoints, 3);
}

TEST_F(TableServiceTest, AGroupOutOfPatienceLeavesShowsTheCrossAndFreesTheTableTwoSecondsLater) {
  StarManager* stars = Stars(8);
  Displays(1);
  Table* table = MakeTable();
  std::vector<Ref<Customer>> group = Seat(table, 2);
  CustomerPatienceUI* display = table->customerPatienceUI.Get();
  ASSERT_NE(display, nullptr);
  // Less than one frame's worth, so the next frame ends the patience.
  table->curPatience = 0.01f;
  RunFrames(1);
  // One point is lost for the whole group of two, and the later check shows it is not taken again
  // while the cross is on view.
  EXPECT_EQ(stars->curLevelPoints, 7);
  EXPECT_EQ(CountState(group, Customer::State::Leaving), 2);
  EXPECT_TRUE(table->GetOrders().empty());
  EXPECT_TRUE(display->objCross->activeSelf());
  EXPECT_FALSE(table->IsOpen());
  EXPECT_EQ(ServiceStats::Of(*world).customersLeftUnserved, 2);

  RunSeconds(1.9f);
  EXPECT_FALSE(table->IsOpen());
  EXPECT_EQ(stars->curLevelPoints, 7) << "leaves once";
  RunSeconds(0.2f);
  EXPECT_TRUE(table->IsOpen());
  EXPECT_FALSE(table->hasOrdered);
  EXPECT_TRUE(table->customers.empty());
  EXPECT_EQ(table->customerPatienceUI.Get(), nullptr);
  EXPECT_FALSE(display->gameObject().activeSelf());
  EXPECT_FALSE(table->uiRoot->activeSelf());
}

// Two things differ from the case with a display: the loss is set to 3, so 8 becomes 5, and with
// no cross to show the table opens in the same frame.
TEST_F(TableServiceTest, WithoutADisplayAGroupOutOfPatienceFreesTheTableAtOnce) {
  StarManager* stars = Stars(8);
  Table* table = MakeTable();
  table->SetReducePoint(3);
  Seat(table, 1);
  ASSERT_EQ(table->customerPatienceUI.Get(), nullptr);
  table->curPatience = 0.01f;
  RunFrames(1);
  EXPECT_EQ(stars->curLevelPoints, 5);
  EXPECT_TRUE(table->IsOpen());
  EXPECT_EQ(table->totalNumOrders, 1);
}

// A seat depends on the customer's index and the group's size, so the layout is asked with the
// same 3. Being sent to the seats places no order; the first report of an arrival does, given by
// hand here without running a frame.
TEST_F(TableServiceTest, SeatsComeFromTheLayoutAndTheTableCloses) {
  Table* table = MakeTable({4, 0, 2});
  std::vector<Ref<Customer>> group = Group(3);
  table->AddCustomers(group);
  EXPECT_FALSE(table->IsOpen());
  auto* seats = table->GetComponent<CustomerPositioningRoundTable>();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(group[i]->state, Customer::State::Walking);
    EXPECT_EQ(group[i]->table.Get(), table);
    EXPECT_FLOAT_EQ(math::Distance(group[i]->destPos, seats->GetCustomerPosition(i, 3)), 0);
  }
  EXPECT_FALSE(table->hasOrdered);
  table->ReportCustomerAtTable();
  EXPECT_TRUE(table->hasOrdered);
}

}  // namespace
}  // namespace bistro::testing
