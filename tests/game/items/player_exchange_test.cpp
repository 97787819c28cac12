/*
 * Checks how a carrier trades items with pools and garbage cans by making the stay calls directly,
 * without a physics engine. A test builds its pools and a carrier through the fixture, calls
 * Stay(p, volume) a counted number of times, then reads the piles, the pose counters and the
 * recorded feedback. The carrier's own timer links the calls: an exchange sets it to pickupDelay
 * and later calls run it down by the fixed step, so the number and order of calls decide the
 * result.
 */
#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/core/layers.h"
#include "game/items/items_count.h"
#include "game/items/player.h"
#include "game/monetization/zendle_helper.h"
#include "items_fixture.h"

namespace bistro::testing {
namespace {

// A table's pool as the exchange sees it: only ordered dishes are accepted.
class OrderPool final : public ItemPool {
  BISTRO_COMPONENT(OrderPool)
 public:
  std::vector<FoodType> ordered;
  bool acceptAll = false;
  template <class V>
  void Fields(V& v) {
    ItemPool::Fields(v);
  }
  bool CanAddItem(StackItem* item) override {
    if (acceptAll) return true;
    for (FoodType f : ordered)
      if (item && item->foodType == f) return true;
    return false;
  }
  // Asks again on the way in, so a dish that was not ordered is refused even when the caller
  // skipped CanAddItem. Items put on `stack` directly go round this check.
  bool AddItem(StackItem* item) override { return CanAddItem(item) && ItemPool::AddItem(item); }
};
BISTRO_COMPONENT_IMPL(OrderPool)

// A sink that says no to everything: raw sinks give to it regardless.
class RefusingPool final : public ItemPool {
  BISTRO_COMPONENT(RefusingPool)
 public:
  template <class V>
  void Fields(V& v) {
    ItemPool::Fields(v);
  }
  // Only the question is answered with no; AddItem stays the inherited one. A transfer that asked
  // first would leave this pool empty, and the raw sink test would fail.
  bool CanAddItem(StackItem*) override { return false; }
};
BISTRO_COMPONENT_IMPL(RefusingPool)

class PlayerExchangeTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    // While a recorder is set, each stay call leaves one entry in `steps`, an empty string when
    // nothing was raised. The ad test clears it to run the whole call instead.
    recorder = feedback;
  }
  // Stay calls until the pile changes; how many calls that took (0: never within `limit`).
  int CallsUntilChange(Player* p, Component* volume, int limit = 100) {
    // Only the count is compared, so a swap, which takes one item and adds another, would pass
    // unseen here.
    const int before = p->stack->Count();
    for (int i = 1; i <= limit; ++i) {
      Stay(p, volume);
      if (p->stack->Count() != before) return i;
    }
    return 0;
  }
  std::vector<FoodType> Dishes(Stack* s) {
    std::vector<FoodType> out;
    for (int i = 0; i < s->Count(); ++i) out.push_back(s->ItemAt(i)->foodType);
    return out;
  }
  std::vector<ItemType> Kinds(Stack* s) {
    std::vector<ItemType> out;
    for (int i = 0; i < s->Count(); ++i) out.push_back(s->ItemAt(i)->itemType);
    return out;
  }
  FeedbackRecorder record;
  FeedbackRecorder* feedback = &record;
};

// The rows mix delays that end between steps (0.15 / 0.02 = 7.5, so 8 calls) with exact multiples
// (0.1 / 0.02 = 5), where a rounding remainder must not cost an extra call. A zero delay is
// outside the formula: ceil gives 0, but an exchange still needs a call, so its row says 1.
struct RhythmCase {
  float pickupDelay;
  float step;
  int every;  // ceil(pickupDelay / step)
};

class ExchangeRhythm : public PlayerExchangeTest, public ::testing::WithParamInterface<RhythmCase> {};

TEST_P(ExchangeRhythm, FirstCallTakesThenOnePerDelay) {
  const RhythmCase& c = GetParam();
  Time::fixedDeltaTime = c.step;
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw, 20);
  // Four exchanges are made in all, so 20 items and a carrier for 10 rule out an empty source or a
  // full pile as the reason for a wait.
  Fill(source->stack.Get(), ItemType::Raw, 20);
  Player* p = Carrier(10);
  p->pickupDelay = c.pickupDelay;
  EXPECT_EQ(CallsUntilChange(p, source), 1);  // a fresh carrier acts at once
  for (int n = 0; n < 3; ++n) EXPECT_EQ(CallsUntilChange(p, source), c.every) << "exchange " << n + 2;
}

INSTANTIATE_TEST_SUITE_P(Steps, ExchangeRhythm,
                         ::testing::Values(RhythmCase{0.15f, 0.02f, 8}, RhythmCase{0.1f, 0.02f, 5},
                                           RhythmCase{0.14f, 0.02f, 7}, RhythmCase{0.15f, 1.0f / 30, 5},
                                           RhythmCase{0.1f, 1.0f / 30, 3}, RhythmCase{0.25f, 1.0f / 60, 15},
                                           RhythmCase{0.02f, 0.02f, 1}, RhythmCase{0.0f, 0.02f, 1}),
                         [](const auto& p) {
                           // GoogleTest wants unique names without dots, so the seconds become
                           // whole milliseconds. Adding 0.5 before the cast rounds to the nearest:
                           // 1/60 s gives 16.67, then 17, and that row reads Delay250msStep17ms.
                           return "Delay" + std::to_string(static_cast<int>(p.param.pickupDelay * 1000 + 0.5f)) +
                                  "msStep" + std::to_string(static_cast<int>(p.param.step * 1000 + 0.5f)) + "ms";
                         });

TEST_F(PlayerExchangeTest, TheTimerKeepsItsValueBetweenPools) {
  ItemPool* a = Pool("A", PoolType::Source, ItemType::Raw);
  ItemPool* b = Pool("B", PoolType::Source, ItemType::Raw);
  Fill(a->stack.Get(), ItemType::Raw, 3);
  Fill(b->stack.Get(), ItemType::Raw, 3);
  Player* p = Carrier(10);
  ASSERT_EQ(CallsUntilChange(p, a), 1);
  RunSeconds(1.0f);  // walking over: the timer only runs inside a pool
  EXPECT_FLOAT_EQ(p->pickupTimer, 0.15f);
  // The full 0.15 s is still to run at pool B: seven calls of 0.02 s leave 0.01 s, and the eighth
  // uses it up.
  EXPECT_EQ(CallsUntilChange(p, b), 8);
}

TEST_F(PlayerExchangeTest, TwoPoolsAtOnceCountTheSharedTimerTwice) {
  ItemPool* a = Pool("A", PoolType::Source, ItemType::Raw, 10);
  ItemPool* b = Pool("B", PoolType::Source, ItemType::Raw, 10);
  Fill(a->stack.Get(), ItemType::Raw, 10);
  Fill(b->stack.Get(), ItemType::Raw, 10);
  Player* p = Carrier(20);
  // Both calls run down the one timer, so 0.15 s is used up after eight calls, or four steps. Of
  // the 32 calls here, numbers 1, 9, 17 and 25 take an item; the next would be number 33.
  for (int step = 0; step < 16; ++step) {
    Stay(p, a);
    Stay(p, b);
  }
  // steps 1, 5, 9, 13 (two calls each): a, b, a, b ... every 4 steps instead of 8
  EXPECT_EQ(p->stack->Count(), 4);
}

TEST_F(PlayerExchangeTest, TakeAddsOnTopMovesLayerRefreshesAndRaisesFlags) {
  // The name may already be registered when this test runs. Reusing its number makes Define repeat
  // a pairing that exists; 13 serves only when the name is unknown.
  const int carried = Layers::NameToLayer(Player::kCarriedLayer) >= 0 ? Layers::NameToLayer(Player::kCarriedLayer) : 13;
  ASSERT_TRUE(Layers::Define(carried, Player::kCarriedLayer));
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw);
  StackItem* item = Item(ItemType::Raw);
  source->stack->AddItem(item);
  Player* p = Carrier();
  Stay(p, source);
  EXPECT_EQ(p->stack->TopItem(), item);
  EXPECT_EQ(item->gameObject().layer, carried);
  EXPECT_EQ(pose->holds, 1);
  EXPECT_EQ(feedback->steps, (std::vector<std::string>{"ad haptic pickup"}));
  // Eight calls bring the timer round again, so the last one is due and finds the pool empty. Each
  // call adds an entry, raised or not: 1 + 8 = 9.
  Stay(p, source, 8);  // the pool is empty now: nothing is raised
  EXPECT_EQ(feedback->steps.back(), "");
  EXPECT_EQ(feedback->steps.size(), 9u);
}

// Three takes raise the count from 0 to 3, but only the step from 0 to 1 asks for the pose.
// SetHumanoidAnimationControl goes by the pile as it stands, not by a change, so it asks once
// more.
TEST_F(PlayerExchangeTest, HoldStartsWithTheFirstItemOnly) {
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw);
  Fill(source->stack.Get(), ItemType::Raw, 3);
  Player* p = Carrier();
  p->pickupDelay = 0;
  Stay(p, source, 3);
  EXPECT_EQ(p->stack->Count(), 3);
  EXPECT_EQ(pose->holds, 1);
  EXPECT_EQ(pose->stops, 0);
  p->SetHumanoidAnimationControl();  // from scratch: a pile holds
  EXPECT_EQ(pose->holds, 2);
}

// A swap removes the lowest raw item and puts the cooked one on top: raw, raw, cooked, raw becomes
// raw, cooked, raw, cooked. The pile stays at 4 of 4, and three swaps use up both the raw items
// and the output.
TEST_F(PlayerExchangeTest, FullAtACookedSourceSwapsLowestRawForCookedOnePerStep) {
  ItemPool* output = Pool("Output", PoolType::Source, ItemType::Cooked);
  Fill(output->stack.Get(), ItemType::Cooked, 3, FoodType::Fries);
  Player* p = Carrier(4);
  Fill(p->stack.Get(), ItemType::Raw, 2);
  Fill(p->stack.Get(), ItemType::Cooked, 1, FoodType::Pizza);
  Fill(p->stack.Get(), ItemType::Raw, 1);
  p->pickupDelay = 0;
  // Handles are taken before the swaps, while the pile still leads to the items; a Ref tests false
  // once its object is destroyed, where a plain pointer would dangle.
  std::vector<Ref<GameObject>> raws;
  for (int i = 0; i < 4; ++i)
    if (p->stack->ItemAt(i)->itemType == ItemType::Raw) raws.emplace_back(&p->stack->ItemAt(i)->gameObject());

  Stay(p, output);
  EXPECT_EQ(Kinds(p->stack.Get()), (std::vector<ItemType>{ItemType::Raw, ItemType::Cooked, ItemType::Raw,
                                                          ItemType::Cooked}));
  EXPECT_EQ(output->Count(), 2);
  EXPECT_EQ(feedback->steps.back(), "ad haptic pickup");
  Stay(p, output, 2);
  EXPECT_EQ(Kinds(p->stack.Get()), std::vector<ItemType>(4, ItemType::Cooked));
  EXPECT_EQ(output->Count(), 0);
  RunFrames(1);
  for (auto& r : raws) EXPECT_FALSE(r) << "swapped raw items are destroyed";
  Stay(p, output);  // nothing left to swap
  EXPECT_EQ(p->stack->Count(), 4);
}

TEST_F(PlayerExchangeTest, FullAtARawSourceSwapsLowestCookedForRaw) {
  ItemPool* bay = Pool("Bay", PoolType::Source, ItemType::Raw);
  Fill(bay->stack.Get(), ItemType::Raw, 5);
  Player* p = Carrier(3);
  Fill(p->stack.Get(), ItemType::Cooked, 1, FoodType::Burger);
  Fill(p->stack.Get(), ItemType::Cooked, 1, FoodType::Fries);
  Fill(p->stack.Get(), ItemType::Cooked, 1, FoodType::Pizza);
  Stay(p, bay);
  // The kinds alone would not show which dish was given up. Burger was at the bottom, so Fries in
  // slot 0 proves that the lowest went.
  EXPECT_EQ(Dishes(p->stack.Get())[0], FoodType::Fries);
  EXPECT_EQ(Kinds(p->stack.Get()), (std::vector<ItemType>{ItemType::Cooked, ItemType::Cooked, ItemType::Raw}));
  EXPECT_EQ(bay->Count(), 4);
}

// The pool is asked before the carrier's item is given up: a pile that holds
// only other kinds gives nothing, and the carrier keeps everything.
TEST_F(PlayerExchangeTest, SwapAtASourceWithNothingOfItsKindKeepsTheCarriersItem) {
  ItemPool* output = Pool("Output", PoolType::Source, ItemType::Cooked);
  Fill(output->stack.Get(), ItemType::Raw, 2);  // not empty, but nothing cooked
  Player* p = Carrier(2);
  Fill(p->stack.Get(), ItemType::Raw, 2);
  Ref<GameObject> lowest(&p->stack->ItemAt(0)->gameObject());
  Stay(p, output);
  // A frame passes first so that an item marked for destruction would be gone by now; checked at
  // once, the handle could still be true.
  RunFrames(1);
  ASSERT_TRUE(lowest);
  EXPECT_EQ(p->stack->Count(), 2);
  EXPECT_EQ(p->stack->ItemAt(0), lowest->GetComponent<StackItem>());
  EXPECT_EQ(output->Count(), 2);
  EXPECT_EQ(feedback->steps.back(), "");
  EXPECT_FLOAT_EQ(p->pickupTimer, p->pickupDelay);  // the timer is reset all the same
}

TEST_F(PlayerExchangeTest, FullWithoutASwapCandidateDoesNothing) {
  ItemPool* output = Pool("Output", PoolType::Source, ItemType::Cooked);
  Fill(output->stack.Get(), ItemType::Cooked, 2);
  Player* p = Carrier(2);
  Fill(p->stack.Get(), ItemType::Cooked, 2, FoodType::Pizza);
  Stay(p, output);
  EXPECT_EQ(output->Count(), 2);
  EXPECT_EQ(Dishes(p->stack.Get()), std::vector<FoodType>(2, FoodType::Pizza));
}

TEST_F(PlayerExchangeTest, APileAboveItsLoweredCapacitySwapsNothing) {
  ItemPool* output = Pool("Output", PoolType::Source, ItemType::Cooked);
  Fill(output->stack.Get(), ItemType::Cooked, 2);
  Player* p = Carrier(3);
  Fill(p->stack.Get(), ItemType::Raw, 3);
  // Lowered only after filling, as a pile at its capacity refuses more. With 3 items over a limit
  // of 2, giving one up would leave 2 of 2 and still no room for the dish.
  p->stack->maxNumItems = 2;
  Stay(p, output);
  EXPECT_EQ(output->Count(), 2);
  EXPECT_EQ(Kinds(p->stack.Get()), std::vector<ItemType>(3, ItemType::Raw));
}

TEST_F(PlayerExchangeTest, ATableSinkTakesTheTopmostOrderedDish) {
  struct Case {
    std::vector<FoodType> ordered;
    std::vector<FoodType> left;  // the carrier's dishes afterwards, bottom first
  };
  // The topmost match wins. Fries lies on top: it goes when ordered, is passed over when only the
  // Burger below is ordered, and with no orders both dishes stay.
  for (const Case& c : {Case{{FoodType::Burger, FoodType::Fries}, {FoodType::Burger}},
                        Case{{FoodType::Burger}, {FoodType::Fries}},
                        Case{{}, {FoodType::Burger, FoodType::Fries}}}) {
    auto* table = CustomPool<OrderPool>("Table", PoolType::Sink, ItemType::Cooked);
    table->ordered = c.ordered;
    Player* p = Carrier();
    p->stack->AddItem(Item(ItemType::Cooked, FoodType::Burger));
    p->stack->AddItem(Item(ItemType::Cooked, FoodType::Fries));
    Stay(p, table);
    EXPECT_EQ(Dishes(p->stack.Get()), c.left) << c.ordered.size() << " ordered";
    EXPECT_EQ(table->Count(), c.left.size() == 1 ? 1 : 0);
    EXPECT_EQ(feedback->steps.back(), c.left.size() == 1 ? "ad haptic drop" : "");
    world->Destroy(&p->gameObject());
    RunFrames(1);
  }
}

TEST_F(PlayerExchangeTest, ASinkFullByCountTakesNothing) {
  auto* table = CustomPool<OrderPool>("Table", PoolType::Sink, ItemType::Cooked, 1);
  table->acceptAll = true;
  table->stack->AddItem(Item(ItemType::Cooked));
  Player* p = Carrier();
  Fill(p->stack.Get(), ItemType::Cooked, 2);
  Stay(p, table);
  EXPECT_EQ(p->stack->Count(), 2);
  EXPECT_EQ(table->Count(), 1);
}

// The cooked item lies above both raw ones and is skipped: from raw, topRaw, cooked the sink takes
// topRaw, and the pile closes up to raw, cooked.
TEST_F(PlayerExchangeTest, ARawSinkGetsTheTopRawItemWithoutBeingAsked) {
  auto* input = CustomPool<RefusingPool>("CookerInput", PoolType::Sink, ItemType::Raw);
  Player* p = Carrier();
  Fill(p->stack.Get(), ItemType::Raw, 1);
  StackItem* topRaw = Item(ItemType::Raw);
  p->stack->AddItem(topRaw);
  Fill(p->stack.Get(), ItemType::Cooked, 1);
  Stay(p, input);
  EXPECT_EQ(input->stack->TopItem(), topRaw);
  EXPECT_EQ(Kinds(p->stack.Get()), (std::vector<ItemType>{ItemType::Raw, ItemType::Cooked}));
  EXPECT_EQ(feedback->steps.back(), "ad haptic drop");
  p->stack->RemoveItemOfType(ItemType::Raw);
  p->pickupDelay = 0;
  Stay(p, input);  // no raw item left: nothing moves, nothing is raised
  EXPECT_EQ(input->Count(), 1);
  EXPECT_EQ(feedback->steps.back(), "");
}

// The counterpart of the hold: going from 2 items to 1 leaves the pose alone, and going from 1 to
// 0 ends it.
TEST_F(PlayerExchangeTest, TheLastItemGivenEndsTheCarryPose) {
  ItemPool* input = Pool("CookerInput", PoolType::Sink, ItemType::Raw);
  Player* p = Carrier();
  Fill(p->stack.Get(), ItemType::Raw, 2);
  p->pickupDelay = 0;
  Stay(p, input);
  EXPECT_EQ(pose->stops, 0);
  Stay(p, input);
  EXPECT_EQ(pose->stops, 1);
}

TEST_F(PlayerExchangeTest, AGarbageCanEmptiesThePileTopFirstOnePerDelay) {
  GarbageCan* bin = Bin();
  Player* p = Carrier();
  StackItem* bottom = Item(ItemType::Raw);
  StackItem* middle = Item(ItemType::Cooked);
  StackItem* top = Item(ItemType::Coin);
  for (StackItem* i : {bottom, middle, top}) p->stack->AddItem(i);
  std::vector<Ref<GameObject>> items = {&bottom->gameObject(), &middle->gameObject(), &top->gameObject()};

  Stay(p, bin);
  EXPECT_EQ(p->stack->TopItem(), middle);
  EXPECT_EQ(feedback->steps.back(), "haptic");  // no advert chance, no sound
  // The bin keeps the same rhythm as the pools: calls 1, 9 and 17 each take the top item, so calls
  // 2 to 8 change nothing.
  Stay(p, bin, 7);
  EXPECT_EQ(p->stack->Count(), 2);
  Stay(p, bin);
  EXPECT_EQ(p->stack->TopItem(), bottom);
  EXPECT_EQ(pose->stops, 0);
  Stay(p, bin, 8);
  EXPECT_EQ(p->stack->Count(), 0);
  EXPECT_EQ(pose->stops, 1);
  RunSeconds(0.5f);
  for (auto& r : items) EXPECT_FALSE(r);

  // an empty pile leaves the timer due: the next item goes at the next call
  Stay(p, bin, 20);
  p->stack->AddItem(Item(ItemType::Raw));
  Stay(p, bin);
  EXPECT_EQ(p->stack->Count(), 0);
}

TEST_F(PlayerExchangeTest, NothingHappensWhileAnAdIsOnScreen) {
  recorder = nullptr;  // the whole stay call, ad check and feedback step included
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw);
  Fill(source->stack.Get(), ItemType::Raw, 3);
  GarbageCan* bin = Bin();
  Player* p = Carrier();
  Fill(p->stack.Get(), ItemType::Raw, 1);
  p->hapticTrigger = true;  // left by an earlier step: the feedback step does not run either
  ZendleHelper::IsInAd = true;
  // Twenty calls would be enough for three exchanges (calls 1, 9 and 17), so a running timer
  // cannot explain an unchanged pile.
  Stay(p, source, 20);
  Stay(p, bin, 20);
  EXPECT_EQ(p->stack->Count(), 1);
  EXPECT_EQ(source->Count(), 3);
  EXPECT_FLOAT_EQ(p->pickupTimer, 0);
  EXPECT_FLOAT_EQ(p->dumpTimer, 0);
  EXPECT_TRUE(p->hapticTrigger);
  // IsInAd is static and outlives this test, so it has to be switched off for the tests that
  // follow as well as for the last call here.
  ZendleHelper::IsInAd = false;
  Stay(p, source);
  EXPECT_EQ(p->stack->Count(), 2);
  EXPECT_FALSE(p->hapticTrigger);
}

TEST_F(PlayerExchangeTest, CanPickupOffIgnoresPoolsButNotBins) {
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw);
  Fill(source->stack.Get(), ItemType::Raw, 3);
  Player* p = Carrier();
  p->SetCanPickup(false);
  Stay(p, source, 10);
  EXPECT_EQ(p->stack->Count(), 0);
  EXPECT_FLOAT_EQ(p->pickupTimer, 0);  // suspended, not counting
  EXPECT_EQ(feedback->steps, std::vector<std::string>(10, ""));
  p->stack->AddItem(Item(ItemType::Raw));
  Stay(p, Bin());
  EXPECT_EQ(p->stack->Count(), 0);
  p->SetCanPickup(true);
  // Due at once: the timer never started while pickups were off, and the bin counts on dumpTimer,
  // not on pickupTimer.
  Stay(p, source);
  EXPECT_EQ(p->stack->Count(), 1);
}

TEST_F(PlayerExchangeTest, EnteringAPoolReArmsTheAdChanceForTheMainCharacterOnly) {
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw);
  Player* helper = Carrier();
  // Both flags start at the opposite of their re-armed values, so a change made by OnTriggerEnter
  // can be seen.
  helper->canShowAd = false;
  helper->adTrigger = true;
  helper->OnTriggerEnter(*source->GetComponent<Collider>());
  EXPECT_FALSE(helper->canShowAd);
  EXPECT_FALSE(helper->isMainPlayer);

  Player* cook = Carrier(5, true);
  EXPECT_TRUE(cook->isMainPlayer);
  cook->canShowAd = false;
  cook->adTrigger = true;
  cook->OnTriggerEnter(*source->GetComponent<Collider>());
  EXPECT_TRUE(cook->canShowAd);
  EXPECT_FALSE(cook->adTrigger);
}

TEST_F(PlayerExchangeTest, TheFullPileMarkerFollowsTheTopItem) {
  Player* p = Carrier(3);
  GameObject* marker = world->CreateGameObject("Max");
  marker->transform().SetPosition({2, 0, 3});
  p->maxIndicator = marker;
  p->transform().SetPosition({0, 1, 0});
  Fill(p->stack.Get(), ItemType::Raw, 2);
  RunSeconds(0.2f);
  EXPECT_FALSE(marker->activeSelf());
  Fill(p->stack.Get(), ItemType::Raw, 1);
  RunSeconds(0.2f);
  EXPECT_TRUE(marker->activeSelf());
  // x and z stay as the marker had them; only the height follows the pile: 1 for the carrier, 2 *
  // 0.65 = 1.3 for the third slot and 0.75 above that, 3.05 in all.
  EXPECT_TRUE(math::ApproxEqual(marker->transform().position(), {2, 1 + 1.3f + 0.75f, 3}));
  p->stack->RemoveTopItem();
  RunFrames(1);
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(PlayerExchangeTest, ThePanelCountsWhatTheCarrierTakes) {
  GameObject* panelObject = world->CreateGameObject("Panel");
  auto* panel = panelObject->AddComponent<ItemsCount>();
  GameObject* rawWidget = world->CreateGameObject("Raw", &panelObject->transform());
  auto* raw = rawWidget->AddComponent<ItemCount>();
  raw->countText = rawWidget->AddComponent<ui::Text>();
  panel->rawCount = raw;
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw);
  Fill(source->stack.Get(), ItemType::Raw, 3);
  Player* p = Carrier();
  p->itemsCount = panel;
  p->pickupDelay = 0;
  // Two takes with no delay. The text is checked without running a frame, so it has to be up to
  // date when the stay calls return.
  Stay(p, source, 2);
  EXPECT_EQ(raw->countText->text, "2");
}

}  // namespace
}  // namespace bistro::testing
