// The shipped item templates and dish definitions load, refer to each other,
// name icons that exist and can be carried.
#include <gtest/gtest.h>

#include "engine/assets/asset_roots.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/ui_component_list.h"
#include "game/items/items_count.h"
#include "game/items/food.h"
#include "game/items/food_linker.h"
#include "game/register.h"
#include "items_fixture.h"

namespace bistro::testing {
namespace {

class ItemTemplatesTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    // The templates are made of components from several modules, so their types are registered
    // before a test loads anything. SetUp repeats this for each test against the same global
    // registry.
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterItemsComponents(r);
    RegisterEconomyComponents(r);
    r.Add<MeshRenderer>();
    r.Add<BoxCollider>();
    ui::RegisterUiComponents(r);
  }
  // Loads a template by its asset name. A missing one is reported with the first load error, but
  // EXPECT does not end the test and null is still returned, so a caller that needs the object has
  // to guard it itself.
  GameObject* Load(const std::string& name) {
    GameObject* g = Resources::Load(name);
    EXPECT_NE(g, nullptr) << name << ": "
                          << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
    return g;
  }
};

// One dish of the menu. `food` names a file under Food/, `cooked` and `raw` name files under
// Items/. The definition and the cooked item share `icon`, while the raw item has its own.
struct DishCase {
  const char* food;
  FoodType type;
  const char* icon;
  const char* cooked;
  const char* raw;  // nullptr: a drink, made without raw input
  const char* rawIcon;
};

class Dishes : public ItemTemplatesTest, public ::testing::WithParamInterface<DishCase> {};

TEST_P(Dishes, DefinitionAndItemTemplatesPointAtEachOther) {
  const DishCase& c = GetParam();
  GameObject* def = Load(std::string("Food/") + c.food);
  ASSERT_NE(def, nullptr);
  auto* food = def->GetComponent<Food>();
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->foodType, c.type);
  EXPECT_EQ(food->icon.name, c.icon);

  GameObject* cooked = Load(std::string("Items/") + c.cooked);
  ASSERT_NE(cooked, nullptr);
  // Compares addresses: Load has to return the very template that the definition's reference leads
  // to, and the next check follows the link back. A second loaded copy of either would fail.
  EXPECT_EQ(food->prefab.Get(), cooked);
  EXPECT_EQ(cooked->GetComponent<FoodLinker>()->food.Get(), food);
  auto* item = cooked->GetComponent<StackItem>();
  EXPECT_EQ(item->itemType, ItemType::Cooked);
  EXPECT_EQ(item->foodType, c.type);
  EXPECT_EQ(item->icone.name, c.icon);
  EXPECT_FALSE(cooked->GetComponentsInChildren<MeshRenderer>(true).empty()) << "visible";

  // Skipped for Slushie and CoffeeCup, which have no raw template.
  if (c.raw) {
    GameObject* raw = Load(std::string("Items/") + c.raw);
    ASSERT_NE(raw, nullptr);
    auto* rawItem = raw->GetComponent<StackItem>();
    EXPECT_EQ(rawItem->itemType, ItemType::Raw);
    EXPECT_EQ(rawItem->foodType, c.type);
    EXPECT_EQ(rawItem->icone.name, c.rawIcon);
    EXPECT_EQ(raw->GetComponent<FoodLinker>()->food.Get(), food);
    EXPECT_FALSE(raw->GetComponentsInChildren<MeshRenderer>(true).empty());
  }
}

TEST_P(Dishes, IconsExistInTheSpriteSheet) {
  auto sheet = AssetRoots::Resolve("sprites");
  ASSERT_TRUE(sheet.has_value());
  // A registry of its own, filled only from the sprite file, so a name registered elsewhere cannot
  // hide a missing icon. A file that yields no sprites stops the test.
  ui::SpriteRegistry sprites;
  ASSERT_GT(sprites.LoadFile(*sheet), 0);
  EXPECT_TRUE(sprites.Has(GetParam().icon)) << GetParam().icon;
  // A drink's rawIcon is null and must not be looked up as a name.
  if (GetParam().rawIcon) {
    EXPECT_TRUE(sprites.Has(GetParam().rawIcon)) << GetParam().rawIcon;
  }
}

// The food name doubles as the test name, which GoogleTest needs to be unique within the suite and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Menu, Dishes,
    ::testing::Values(DishCase{"Burger", FoodType::Burger, "burger", "BurgerCooked", "BurgerRaw", "raw_burger"},
                      DishCase{"Fries", FoodType::Fries, "fries", "FriesCooked", "FriesRaw", "raw_fries"},
                      DishCase{"Pizza", FoodType::Pizza, "pizza", "PizzaCooked", "PizzaRaw", "raw_pizza"},
                      DishCase{"Hotdog", FoodType::Hotdog, "hotdog", "HotdogCooked", "HotdogRaw", "raw_hotdog"},
                      DishCase{"Donut", FoodType::Donut, "donut", "DonutCooked", "DonutRaw", "raw_donut"},
                      DishCase{"Slushie", FoodType::Slushie, "slushie", "Slushie", nullptr, nullptr},
                      DishCase{"CoffeeCup", FoodType::CoffeeCup, "coffee_cup", "CoffeeCup", nullptr, nullptr}),
    [](const auto& p) { return std::string(p.param.food); });

TEST_F(ItemTemplatesTest, ASpawnedItemStillNamesTheMenuDish) {
  GameObject* tpl = Load("Items/FriesCooked");
  ASSERT_NE(tpl, nullptr);
  Food* fries = tpl->GetComponent<FoodLinker>()->food.Get();
  Stack* pile = Pile("Pile");
  GameObject* a = world->Instantiate(*tpl);
  GameObject* b = world->Instantiate(*tpl);
  // The definition lies outside the copied object, so the copy's reference must still lead to the
  // same Food. Otherwise comparing dishes by address would fail for spawned items.
  EXPECT_EQ(a->GetComponent<FoodLinker>()->food.Get(), fries) << "not a copy of the definition";
  EXPECT_TRUE(pile->AddItem(a->GetComponent<StackItem>()));
  EXPECT_TRUE(pile->AddItem(b->GetComponent<StackItem>()));
  // The copy keeps the plain name. This matters to ItemsCount, which groups by name: TrimNumbers
  // would turn a "(Clone)" ending into "(Clone" and open a separate group.
  EXPECT_EQ(a->name, "FriesCooked");
  RunSeconds(0.2f);
  // b is the second item in a pile one column wide, so after the wait it rests one layer up, at
  // 0.65.
  EXPECT_TRUE(math::ApproxEqual(b->transform().localPosition(), {0, 0.65f, 0}));
}

TEST_F(ItemTemplatesTest, GarbageCanAndFlyingCoinTemplates) {
  GameObject* bin = Load("Stations/GarbageCan");
  ASSERT_NE(bin, nullptr);
  EXPECT_NE(bin->GetComponent<GarbageCan>(), nullptr);
  auto* volume = bin->GetComponent<BoxCollider>();
  ASSERT_NE(volume, nullptr);
  // A trigger reports overlaps instead of blocking, like the bins that the fixture builds.
  EXPECT_TRUE(volume->isTrigger);
  EXPECT_FALSE(bin->GetComponentsInChildren<MeshRenderer>(true).empty());
  GameObject* coin = Load("Items/SpendCoin");
  ASSERT_NE(coin, nullptr);
  EXPECT_NE(coin->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(ItemTemplatesTest, TheCarriedItemsPanelCountsAPile) {
  GameObject* tpl = Load("UI/ItemsCountPanel");
  ASSERT_NE(tpl, nullptr);
  GameObject* canvas = world->CreateGameObject("Canvas");
  canvas->AddComponent<ui::Canvas>();
  canvas->AddComponent<ui::RectTransform>();
  // Copying through a component returns the same component on the new object, here placed under
  // the canvas.
  auto* panel = world->Instantiate(*tpl->GetComponent<ItemsCount>(), &canvas->transform());
  ASSERT_NE(panel, nullptr);
  RunFrames(1);
  EXPECT_FALSE(panel->gemCount->activeSelf()) << "the gems switch is off";
  ASSERT_TRUE(panel->rawCount);
  EXPECT_FALSE(panel->rawCount->gameObject().activeSelf());

  Stack* pile = Pile("Pile");
  // One raw and two cooked burgers: the raw one goes to the fixed raw widget, and the cooked pair
  // shares the group "BurgerCooked" because both copies keep the template's name.
  pile->AddItem(world->Instantiate(*Load("Items/BurgerRaw"))->GetComponent<StackItem>());
  pile->AddItem(world->Instantiate(*Load("Items/BurgerCooked"))->GetComponent<StackItem>());
  pile->AddItem(world->Instantiate(*Load("Items/BurgerCooked"))->GetComponent<StackItem>());
  panel->UpdateItemsCount(pile);
  EXPECT_TRUE(panel->rawCount->gameObject().activeSelf());
  EXPECT_EQ(panel->rawCount->countText->text, "1");
  ASSERT_EQ(panel->itemCounts.count("BurgerCooked"), 1u);
  ItemCount* burgers = panel->itemCounts.at("BurgerCooked").Get();
  EXPECT_EQ(burgers->countText->text, "2");
  EXPECT_EQ(burgers->img->sprite.name, "burger");
  // The new widget hangs directly under the panel, not under the raw widget or the canvas.
  EXPECT_EQ(burgers->transform().parent(), &panel->transform());
}

TEST_F(ItemTemplatesTest, TheFullPileMarkerIsVisible) {
  GameObject* marker = Load("Items/MaxIndicator");
  ASSERT_NE(marker, nullptr);
  // Shipped switched off, so "visible" means that it has a mesh to show once it is activated.
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(marker->GetComponentsInChildren<MeshRenderer>(true).empty());
}

}  // namespace
}  // namespace bistro::testing
