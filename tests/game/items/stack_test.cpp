#include "game/items/stack.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "game/items/single_stack.h"
#include "items_fixture.h"

namespace bistro::testing {
namespace {

class StackTest : public ItemsFixture {};

// The grid is given as rows, columns and height in layers; expected is the local position of the
// slot at index.
struct SlotCase {
  int rows, cols, high;
  int index;
  Vector3 expected;
};

class StackSlots : public ItemsFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(StackSlots, SlotOfIndex) {
  const SlotCase& c = GetParam();
  Stack* s = Pile("Pile", c.rows, c.cols, c.high);
  EXPECT_TRUE(math::ApproxEqual(s->GetPos(c.index), c.expected))
      << "got " << s->GetPos(c.index).x << ", " << s->GetPos(c.index).y << ", " << s->GetPos(c.index).z;
}

// Slots are 0.65 apart and centred on the base in x and z. In the 2 x 3 grid a layer holds 6, so
// index 13 is 2 * 6 + 1: layer 2, row 0, column 1, which gives y 1.3, z 0.325 and the middle
// column's x of 0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StackSlots,
    ::testing::Values(
        // the default pile: straight up by 0.65
        SlotCase{1, 1, 5, 0, {0, 0, 0}}, SlotCase{1, 1, 5, 1, {0, 0.65f, 0}}, SlotCase{1, 1, 5, 2, {0, 1.3f, 0}},
        SlotCase{1, 1, 5, 3, {0, 1.95f, 0}}, SlotCase{1, 1, 5, 4, {0, 2.6f, 0}},
        // 2 rows x 3 columns: across the width, then towards -z, then up
        SlotCase{2, 3, 2, 0, {-0.65f, 0, 0.325f}}, SlotCase{2, 3, 2, 1, {0, 0, 0.325f}},
        SlotCase{2, 3, 2, 2, {0.65f, 0, 0.325f}}, SlotCase{2, 3, 2, 3, {-0.65f, 0, -0.325f}},
        SlotCase{2, 3, 2, 5, {0.65f, 0, -0.325f}}, SlotCase{2, 3, 2, 6, {-0.65f, 0.65f, 0.325f}},
        // beyond the grid height the layers go on upward
        SlotCase{1, 1, 5, 999, {0, 999 * 0.65f, 0}}, SlotCase{2, 3, 2, 13, {0, 2 * 0.65f, 0.325f}}));

TEST_F(StackTest, CapacityIsTheGridAtCreation) {
  EXPECT_EQ(Pile("A")->maxNumItems, 5);
  // Rows times columns times height: 2 * 3 * 4 = 24, and 1 * 1 * 5 for the default pile.
  EXPECT_EQ(Pile("B", 2, 3, 4)->maxNumItems, 24);
}

TEST_F(StackTest, ABadGridIsReportedAndLaidOutAsOneColumn) {
  // The capture has to exist before Pile runs, because the bad grid is reported while the pile is
  // being made.
  LogCapture log;
  Stack* s = Pile("Pile", 0, 0, 5);
  EXPECT_TRUE(log.Contains("Stack on Pile: numRows and numCols must be at least 1 (got 0 x 0); 1 is used"));
  // With 1 in place of both zeros the grid is 1 x 1 x 5, so 5 items fit and index 2 sits at 2 *
  // 0.65 = 1.3.
  EXPECT_EQ(s->maxNumItems, 5);
  EXPECT_TRUE(math::ApproxEqual(s->GetPos(2), {0, 1.3f, 0}));
}

TEST_F(StackTest, AddItemParentsLayersAndSettlesIntoItsSlot) {
  // The base stands at x = 10 so that local and world positions differ and a mix-up of the two
  // would show.
  Stack* s = Pile("Pile", 1, 1, 5, {10, 0, 0});
  s->stackBase->gameObject().layer = 7;
  StackItem* a = Item(ItemType::Raw);
  StackItem* b = Item(ItemType::Raw);
  b->transform().SetPosition({0, 5, 0});
  b->transform().SetEulerAngles({0, 90, 0});
  ASSERT_TRUE(s->AddItem(a));
  ASSERT_TRUE(s->AddItem(b));
  EXPECT_EQ(&b->transform().parent()->gameObject(), &s->stackBase->gameObject());
  EXPECT_TRUE(math::ApproxEqual(b->transform().position(), {0, 5, 0}));  // flies in from where it was
  // Unlike the position, the rotation is not eased: the 90 degree turn is gone as soon as AddItem
  // returns.
  EXPECT_TRUE(math::ApproxEqual(b->transform().localRotation(), math::kIdentity));
  EXPECT_EQ(b->gameObject().layer, 7);
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(b->transform().localPosition(), {0, 0.65f, 0}));
  EXPECT_TRUE(math::ApproxEqual(b->transform().position(), {10, 0.65f, 0}));
}

TEST_F(StackTest, AFullPileRefusesAndLeavesTheItemAlone) {
  Stack* s = Pile("Pile", 1, 1, 2);
  Fill(s, ItemType::Raw, 2);
  StackItem* extra = Item(ItemType::Raw);
  extra->transform().SetPosition({3, 0, 0});
  EXPECT_FALSE(s->AddItem(extra));
  EXPECT_EQ(s->Count(), 2);
  // A refused item must not be half added: it keeps its null parent, and the count stays at 2.
  EXPECT_EQ(extra->transform().parent(), nullptr);
  EXPECT_FALSE(s->AddItem(nullptr));
}

// The pile is full whenever the count is at or above the capacity. With 4 items and a capacity of
// 2, two removals leave 2, which is still full; only the third, leaving 1, makes room.
TEST_F(StackTest, LoweredCapacityRemovesNothingAndRefusesUntilBelowIt) {
  Stack* s = Pile("Pile");
  Fill(s, ItemType::Raw, 4);
  s->maxNumItems = 2;
  EXPECT_EQ(s->Count(), 4);
  EXPECT_TRUE(s->IsFull());
  EXPECT_FALSE(s->AddItem(Item(ItemType::Raw)));
  s->RemoveTopItem();
  s->RemoveTopItem();
  EXPECT_FALSE(s->AddItem(Item(ItemType::Raw)));
  s->RemoveTopItem();
  EXPECT_TRUE(s->AddItem(Item(ItemType::Raw)));
}

// The grid has 5 slots, but maxNumItems alone decides what is accepted, so 12 items fit and the
// last one lands at 11 * 0.65 = 7.15.
TEST_F(StackTest, RaisedCapacityKeepsStackingUpward) {
  Stack* s = Pile("Pile");
  s->maxNumItems = 1000;
  Fill(s, ItemType::Raw, 12);
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(s->ItemAt(11)->transform().localPosition(), {0, 11 * 0.65f, 0}));
}

TEST_F(StackTest, RemovingFromTheMiddleClosesTheGapWithinMoveTime) {
  Stack* s = Pile("Pile");
  Fill(s, ItemType::Raw, 2);
  StackItem* middle = Item(ItemType::Cooked);
  s->AddItem(middle);
  Fill(s, ItemType::Raw, 2);
  RunSeconds(0.2f);
  // Fetched before the removal, since its index then drops from 4 to 3 and its slot from 2.6 to
  // 1.95.
  StackItem* top = s->ItemAt(4);
  EXPECT_EQ(s->RemoveItemOfType(ItemType::Cooked), middle);
  RunFrames(1);
  EXPECT_GT(top->transform().localPosition().y, 1.95f + 1e-3f);  // on its way
  RunSeconds(0.1f);
  EXPECT_TRUE(math::ApproxEqual(top->transform().localPosition(), {0, 1.95f, 0}));
  // Index 2 was the removed item's place and now belongs to the raw item that was above it.
  EXPECT_TRUE(math::ApproxEqual(s->ItemAt(2)->transform().localPosition(), {0, 1.3f, 0}));
}

TEST_F(StackTest, RemovingTheTopMovesNothing) {
  Stack* s = Pile("Pile");
  Fill(s, ItemType::Raw, 3);
  RunSeconds(0.2f);
  StackItem* top = s->ItemAt(2);
  // If the pile still laid out an item it had given away, it would pull this one back to its old
  // slot and undo the receiver's placement.
  top->transform().SetLocalPosition({1, 1, 1});  // where a receiver might have put it
  EXPECT_EQ(s->RemoveTopItem(), top);
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(top->transform().localPosition(), {1, 1, 1}));
  EXPECT_EQ(top->transform().parent(), &s->stackBase.Get()->transform());  // removal does not re-parent
}

// The collider goes off within AddItem, before a frame runs, and comes back once the move is over.
TEST_F(StackTest, ColliderIsOffWhileAnItemFliesIntoItsSlot) {
  Stack* s = Pile("Pile");
  StackItem* item = Item(ItemType::Raw, FoodType::Burger, "Item", true);
  s->AddItem(item);
  EXPECT_FALSE(item->collider->enabled());
  RunSeconds(0.2f);
  EXPECT_TRUE(item->collider->enabled());
}

// Laid out again mid-flight, an item's collider stays off until the latest move is over:
// the call still pending from the first move does not turn it on half way.
TEST_F(StackTest, ACollidersLatestMoveDecidesWhenItComesBack) {
  Stack* s = Pile("Pile");
  StackItem* below = Item(ItemType::Cooked);
  s->AddItem(below);
  StackItem* item = Item(ItemType::Raw, FoodType::Burger, "Item", true);
  s->AddItem(item);
  RunSeconds(0.06f);
  s->RemoveBottomItemOfType(ItemType::Cooked);  // the flying item's slot moves down: laid out again
  RunSeconds(0.06f);                            // past the first move's end, not the second's
  EXPECT_FALSE(item->collider->enabled());
  EXPECT_TRUE(item->IsInvoking("EnableCollider"));
  RunSeconds(0.1f);
  EXPECT_TRUE(item->collider->enabled());
  EXPECT_FALSE(item->IsInvoking("EnableCollider"));
}

// A pile filled within one frame starts each item's move once; a later change starts the
// moves still under way again, and one below an item sends it to its new slot.
TEST_F(StackTest, APileFilledInOneFrameStartsEachMoveOnce) {
  Stack* s = Pile("Pile");
  s->maxNumItems = 1000;
  RunSeconds(0.02f);  // the pile is in play: its Start (a whole layout) is behind it
  StackItem* first = Item(ItemType::Raw, FoodType::Burger, "First", true);
  s->AddItem(first);
  const tween::TweenId move = first->layoutTween.id();
  Fill(s, ItemType::Raw, 200);
  EXPECT_EQ(first->layoutTween.id(), move);
  EXPECT_FALSE(first->collider->enabled());
  RunSeconds(0.02f);
  s->AddItem(Item(ItemType::Raw));
  EXPECT_NE(first->layoutTween.id(), move) << "a move under way starts again at a later change";
  RunSeconds(0.02f);
  StackItem* second = s->ItemAt(1);
  const tween::TweenId secondMove = second->layoutTween.id();
  s->RemoveItem(first);  // every item above the bottom comes down a slot
  EXPECT_NE(second->layoutTween.id(), secondMove);
  EXPECT_TRUE(math::ApproxEqual(second->layoutSlot, s->GetPos(0)));
  RunSeconds(0.2f);
  EXPECT_EQ(s->Count(), 201);
  for (int i : {0, 1, 100, 200}) EXPECT_TRUE(math::ApproxEqual(s->ItemAt(i)->transform().localPosition(), s->GetPos(i)));
}

TEST_F(StackTest, AChangeLeavesRestingItemsWithoutCollidersAlone) {
  Stack* s = Pile("Pile");
  s->maxNumItems = 1000;
  Fill(s, ItemType::Raw, 3);
  StackItem* solid = Item(ItemType::Raw, FoodType::Burger, "Solid", true);
  s->AddItem(solid);
  RunSeconds(0.2f);
  StackItem* resting = s->ItemAt(0);
  StackItem* added = Item(ItemType::Raw);
  s->AddItem(added);
  EXPECT_FALSE(resting->layoutTween.IsActive());
  EXPECT_FALSE(resting->IsInvoking("EnableCollider"));
  EXPECT_TRUE(added->layoutTween.IsActive()) << "the new item flies in";
  EXPECT_TRUE(solid->collider->enabled()) << "a solid item whose slot did not move keeps its collider";
  EXPECT_FALSE(solid->IsInvoking("EnableCollider"));
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(added->transform().localPosition(), {0, 4 * 0.65f, 0}));
  // Moved out of its slot (by anything), an item comes back when a change moves its slot,
  // or when the whole pile is laid out.
  StackItem* second = s->ItemAt(1);
  second->transform().SetLocalPosition({1, 0, 0});
  s->RemoveBottomItemOfType(ItemType::Raw);  // takes `resting`: `second` moves to slot 0
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(second->transform().localPosition(), {0, 0, 0}));
  StackItem* third = s->ItemAt(1);
  third->transform().SetLocalPosition({1, 0, 0});
  s->UpdateStackVisuals();
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(third->transform().localPosition(), s->GetPos(1)));
}

// A station setting the pile's pitch (as a cooker does to its dish's height) lays the whole
// pile out on the new one at the next change, the items below it included.
TEST_F(StackTest, ANewPitchLaysOutTheWholePileAtTheNextChange) {
  Stack* s = Pile("Pile");
  Fill(s, ItemType::Raw, 3);
  RunSeconds(0.2f);
  s->itemHeight = 0.3f;
  s->AddItem(Item(ItemType::Raw));
  RunSeconds(0.2f);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(math::ApproxEqual(s->ItemAt(i)->transform().localPosition(), {0, 0.3f * static_cast<float>(i), 0})) << i;
}

TEST_F(StackTest, KindQueries) {
  Stack* s = Pile("Pile");
  StackItem* raw1 = Item(ItemType::Raw);
  StackItem* cookedA = Item(ItemType::Cooked, FoodType::Burger);
  StackItem* raw2 = Item(ItemType::Raw);
  StackItem* cookedB = Item(ItemType::Cooked, FoodType::Fries);
  // From the bottom up the pile is raw1, cookedA, raw2, cookedB. The removals below depend on that
  // order and on each other: cookedA goes first, then raw2, then raw1, which leaves cookedB alone.
  for (StackItem* i : {raw1, cookedA, raw2, cookedB}) s->AddItem(i);

  // The list comes back from the top down, so cookedB is first.
  EXPECT_EQ(s->GetAllOfType(ItemType::Cooked), (std::vector<StackItem*>{cookedB, cookedA}));
  EXPECT_TRUE(s->GetAllOfType(ItemType::Coin).empty());
  EXPECT_TRUE(s->HasItemOfType(ItemType::Raw));
  EXPECT_FALSE(s->HasItemOfType(ItemType::Coin));
  EXPECT_EQ(s->PeekItemOfFoodType(FoodType::Fries), cookedB);
  EXPECT_EQ(s->Count(), 4);
  EXPECT_EQ(s->RemoveBottomItemOfType(ItemType::Cooked), cookedA);  // skips the raw one below
  EXPECT_EQ(s->RemoveItemOfType(ItemType::Raw), raw2);              // the topmost raw
  EXPECT_EQ(s->RemoveItemOfFoodType(FoodType::Burger), raw1);       // raw items have a dish too
  EXPECT_EQ(s->RemoveItemOfFoodType(FoodType::Pizza), nullptr);
  EXPECT_EQ(s->RemoveItemOfType(ItemType::Raw), nullptr);
  EXPECT_EQ(s->Count(), 1);
  s->RemoveItem(raw1);  // not in the pile any more: nothing changes
  EXPECT_EQ(s->Count(), 1);
  s->RemoveItem(cookedB);
  EXPECT_EQ(s->Count(), 0);
  EXPECT_EQ(s->RemoveTopItem(), nullptr);
  EXPECT_EQ(s->RemoveBottomItemOfType(ItemType::Raw), nullptr);
}

// Runs one pile through a fixed list of steps and compares the counter before and after each.
// Every step starts from the pile the step before it left, so moving or dropping one changes what
// the later ones meet. For example, the top can be taken as the last item only because the dish
// and bottom removals took the other two.
TEST_F(StackTest, TheChangeCounterMovesOnEveryItemAddedOrRemovedAndOnlyThen) {
  Stack* s = Pile("Pile");
  // Three items fill the pile, so the fourth AddItem is the refused one.
  s->maxNumItems = 3;
  StackItem* raw = Item(ItemType::Raw, FoodType::Fries);
  StackItem* cooked = Item(ItemType::Cooked, FoodType::Pizza);
  StackItem* away = Item(ItemType::Raw);
  struct Step {
    const char* what;
    std::function<void()> apply;
    bool moves;
  };
  const Step steps[] = {
      {"added", [&] { s->AddItem(raw); }, true},
      {"added again", [&] { s->AddItem(cooked); }, true},
      {"filled", [&] { s->AddItem(away); }, true},
      {"refused: full", [&] { s->AddItem(Item(ItemType::Raw)); }, false},
      {"refused: none", [&] { s->AddItem(nullptr); }, false},
      {"read and laid out", [&] { s->Count(); s->HasItemOfType(ItemType::Raw); s->UpdateStackVisuals(); }, false},
      {"by dish", [&] { s->RemoveItemOfFoodType(FoodType::Fries); }, true},
      {"by type, none there", [&] { s->RemoveItemOfType(ItemType::Coin); }, false},
      {"from the bottom", [&] { s->RemoveBottomItemOfType(ItemType::Cooked); }, true},
      {"from the bottom, none there", [&] { s->RemoveBottomItemOfType(ItemType::Cooked); }, false},
      {"an item not in the pile", [&] { s->RemoveItem(raw); }, false},
      {"top taken", [&] { s->RemoveTopItem(); }, true},
      {"top of an empty pile", [&] { s->RemoveTopItem(); }, false},
      {"refilled", [&] { s->AddItem(raw); s->AddItem(cooked); }, true},
      {"by type", [&] { s->RemoveItemOfType(ItemType::Cooked); }, true},
      {"an item in the pile", [&] { s->RemoveItem(raw); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const uint64_t before = s->changes();
    step.apply();
    // Only a rise is asked for, not a rise by one: the refill step adds two items within a single
    // comparison.
    if (step.moves)
      EXPECT_GT(s->changes(), before);
    else
      EXPECT_EQ(s->changes(), before);
  }
}

TEST_F(StackTest, SingleStackPilesByItemHeights) {
  auto* s = Pile<SingleStack>("Tray");
  StackItem* a = Item(ItemType::Cooked);
  a->height = 0.2f;
  StackItem* b = Item(ItemType::Cooked);
  b->height = 0.5f;
  StackItem* c = Item(ItemType::Cooked);
  for (StackItem* i : {a, b, c}) s->AddItem(i);
  EXPECT_TRUE(math::ApproxEqual(s->GetPos(0), {0, 0, 0}));
  EXPECT_TRUE(math::ApproxEqual(s->GetPos(1), {0, 0.2f, 0}));
  EXPECT_TRUE(math::ApproxEqual(s->GetPos(2), {0, 0.7f, 0}));
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(c->transform().localPosition(), {0, 0.7f, 0}));
  // Taking out the lowest lets each item above down by its height.
  s->RemoveBottomItemOfType(ItemType::Cooked);
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(b->transform().localPosition(), {0, 0, 0}));
  EXPECT_TRUE(math::ApproxEqual(c->transform().localPosition(), {0, 0.5f, 0}));
}

TEST_F(StackTest, ItemsPlacedUnderTheBaseSettleBeforeTheFirstFrame) {
  Stack* s = Pile("Pile");
  StackItem* a = Item(ItemType::Raw);
  StackItem* b = Item(ItemType::Raw);
  a->transform().SetParent(s->stackBase.Get());
  b->transform().SetParent(s->stackBase.Get());
  b->transform().SetLocalPosition({2, 0, 0});
  // The items go into the list directly, without AddItem, so no add has laid them out. The pile
  // itself has to bring b from x = 2 to slot 1.
  s->stackItems = {a, b};
  RunSeconds(0.2f);
  EXPECT_TRUE(math::ApproxEqual(b->transform().localPosition(), {0, 0.65f, 0}));
}

}  // namespace
}  // namespace bistro::testing
