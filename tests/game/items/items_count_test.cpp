/*
 * Checks how a panel turns the contents of a pile into counter widgets. Items are put into a pile,
 * UpdateItemsCount counts them, and the tests read back the widgets, their texts and their icons.
 * Cooked items are grouped by name with the copy numbers trimmed off, one widget per group, while
 * raw items share one widget that is shown or hidden. Adding or removing an item does not refresh
 * the panel here, so UpdateItemsCount is called again after each change.
 */
#include "game/items/items_count.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/monetization/ab_test_manager.h"
#include "items_fixture.h"

namespace bistro::testing {
namespace {

// An item's object name and the group key expected from it.
struct TrimCase {
  const char* name;
  const char* group;
};

class TrimNumbers : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimNumbers, DropsTrailingCopyNumbers) {
  EXPECT_EQ(ItemsCount::TrimNumbers(GetParam().name), GetParam().group);
}

// Trailing digits, spaces and parentheses go one by one until another character stops the
// trimming. "Cup2 (1)" loses the bracketed copy number, the space and then its own 2, leaving
// "Cup". "BurgerCooked(Clone)" loses only the last parenthesis, because the "e" before it stops
// the trim. A name made up of such characters ends up empty.
INSTANTIATE_TEST_SUITE_P(Names, TrimNumbers,
                         ::testing::Values(TrimCase{"BurgerCooked", "BurgerCooked"},
                                           TrimCase{"BurgerCooked (3)", "BurgerCooked"},
                                           TrimCase{"BurgerCooked(Clone)", "BurgerCooked(Clone"},
                                           TrimCase{"Fries 12", "Fries"}, TrimCase{"Cup2 (1)", "Cup"},
                                           TrimCase{"123 ()", ""}, TrimCase{"", ""}));

class ItemsCountTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    GameObject* panelObject = world->CreateGameObject("Panel");
    panel = panelObject->AddComponent<ItemsCount>();
    raw = Widget(world->CreateGameObject("Raw", &panelObject->transform()));
    GameObject* gems = world->CreateGameObject("Gems", &panelObject->transform());
    panel->rawCount = raw;
    panel->gemCount = gems;
    panel->itemCountPrefab = Widget(world->CreateTemplate("ItemCount"));
    pile = Pile("Pile");
    // Pile ends by calling Awake, which recomputes the capacity from the 1 x 1 x 5 grid, so the
    // limit is raised only afterwards. The first panel test adds six items, which five places
    // would not hold.
    pile->maxNumItems = 20;
  }
  ItemCount* Widget(GameObject* g) {
    auto* w = g->AddComponent<ItemCount>();
    // The label is made the same kind as its parent: a template under a template, a live object
    // under a live one.
    GameObject* label = g->isTemplate() ? world->CreateTemplate("Count", &g->transform())
                                        : world->CreateGameObject("Count", &g->transform());
    w->countText = label->AddComponent<ui::Text>();
    w->img = g->AddComponent<ui::Image>();
    return w;
  }
  StackItem* Dish(const std::string& name, const char* icon) {
    StackItem* item = Item(ItemType::Cooked, FoodType::Burger, name);
    item->icone = icon;
    return item;
  }
  // The widgets under the panel, dish groups only.
  std::vector<ItemCount*> DishWidgets() {
    // Skips the shared raw widget and widgets already marked destroyed that are still listed as
    // children. The gem counter has no ItemCount and drops out by itself.
    std::vector<ItemCount*> out;
    for (Transform* c : panel->transform().children())
      if (auto* w = c->gameObject().GetComponent<ItemCount>(); w && w != raw.Get() && !c->gameObject().isDestroyed())
        out.push_back(w);
    return out;
  }
  std::string Number(ItemCount* w) { return w->countText->text; }

  ItemsCount* panel = nullptr;
  Ref<ItemCount> raw;
  Stack* pile = nullptr;
};

TEST_F(ItemsCountTest, OneWidgetPerDishGroupAndOneForAllRaw) {
  pile->AddItem(Item(ItemType::Raw));
  pile->AddItem(Dish("BurgerCooked", "burger"));
  pile->AddItem(Dish("BurgerCooked (1)", "burger"));
  pile->AddItem(Dish("Fries (2)", "fries"));
  pile->AddItem(Item(ItemType::Raw));
  // A coin is neither raw nor cooked, so it must add no third group and must not change the raw
  // count of 2.
  pile->AddItem(Item(ItemType::Coin));
  panel->UpdateItemsCount(pile);

  EXPECT_TRUE(raw->gameObject().activeSelf());
  EXPECT_EQ(Number(raw.Get()), "2");
  ASSERT_EQ(panel->itemCounts.size(), 2u);
  ItemCount* burgers = panel->itemCounts.at("BurgerCooked").Get();
  ItemCount* fries = panel->itemCounts.at("Fries").Get();
  ASSERT_TRUE(burgers && fries);
  EXPECT_EQ(Number(burgers), "2");
  EXPECT_EQ(Number(fries), "1");
  EXPECT_EQ(burgers->img->sprite.name, "burger");
  EXPECT_EQ(fries->img->sprite.name, "fries");
  EXPECT_EQ(DishWidgets().size(), 2u);
}

TEST_F(ItemsCountTest, AGroupThatLeavesThePileLosesItsWidget) {
  StackItem* fries = Dish("Fries", "fries");
  pile->AddItem(Dish("BurgerCooked", "burger"));
  pile->AddItem(fries);
  panel->UpdateItemsCount(pile);
  // The reference is taken while the map still has the entry, and it can still be tested after its
  // widget has been destroyed.
  Ref<ItemCount> friesWidget = panel->itemCounts.at("Fries");
  pile->RemoveItem(fries);
  panel->UpdateItemsCount(pile);
  RunFrames(1);
  EXPECT_FALSE(friesWidget);
  EXPECT_EQ(panel->itemCounts.count("Fries"), 0u);
  EXPECT_EQ(DishWidgets().size(), 1u);
  // it comes back as a new widget when the dish returns
  pile->AddItem(Dish("Fries (4)", "fries"));
  // "Fries (4)" trims to the same key as the dish that left, so the group returns under "Fries"
  // with a count of 1.
  panel->UpdateItemsCount(pile);
  ASSERT_EQ(panel->itemCounts.count("Fries"), 1u);
  EXPECT_EQ(Number(panel->itemCounts.at("Fries").Get()), "1");
}

TEST_F(ItemsCountTest, RawWidgetHidesAtZeroAndReturns) {
  StackItem* r = Item(ItemType::Raw);
  pile->AddItem(r);
  panel->UpdateItemsCount(pile);
  EXPECT_TRUE(raw->gameObject().activeSelf());
  pile->RemoveItem(r);
  panel->UpdateItemsCount(pile);
  EXPECT_FALSE(raw->gameObject().activeSelf());
  // The pile is empty again at this point, so three raw items must read as 3, on the same widget
  // that was hidden.
  Fill(pile, ItemType::Raw, 3);
  panel->UpdateItemsCount(pile);
  EXPECT_TRUE(raw->gameObject().activeSelf());
  EXPECT_EQ(Number(raw.Get()), "3");
}

TEST_F(ItemsCountTest, SetItemCountRules) {
  // A count of zero or less for an unknown group creates nothing, so no object is needed for the
  // icon.
  panel->SetItemCount("Pizza", 0, nullptr);
  panel->SetItemCount("Pizza", -1, nullptr);
  EXPECT_TRUE(panel->itemCounts.empty());
  StackItem* pizza = Dish("Pizza (7)", "pizza");
  panel->SetItemCount("Pizza", 2, &pizza->gameObject());
  ASSERT_EQ(panel->itemCounts.size(), 1u);
  ItemCount* w = panel->itemCounts.at("Pizza").Get();
  EXPECT_EQ(Number(w), "2");
  EXPECT_EQ(w->img->sprite.name, "pizza");
  // The widget exists by now, so a null object is accepted and only the number changes.
  panel->SetItemCount("Pizza", 5, nullptr);
  EXPECT_EQ(Number(w), "5");
  // Zero removes the entry, so w must not be read after this call.
  panel->SetItemCount("Pizza", 0, nullptr);
  EXPECT_TRUE(panel->itemCounts.empty());
}

TEST_F(ItemsCountTest, GemCounterFollowsTheGemsSwitch) {
  RunFrames(1);
  EXPECT_FALSE(panel->gemCount->activeSelf());

  ABTestManager::TestingGemsUI = true;
  // A second panel is built after the switch is set, with its counter hidden beforehand, so being
  // visible can only come from the panel's own work.
  GameObject* other = world->CreateGameObject("Panel2");
  GameObject* gems = world->CreateGameObject("Gems2", &other->transform());
  gems->SetActive(false);
  auto* second = other->AddComponent<ItemsCount>();
  second->gemCount = gems;
  RunFrames(1);
  EXPECT_TRUE(gems->activeSelf());
}

}  // namespace
}  // namespace bistro::testing
