// The shipped table and patience-badge templates load and are wired up: a
// table's board, pile, pool, seats and coins; the six patience badges.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/engine_components.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/customers/customer_positioning_bar_table.h"
#include "game/customers/patience_badge_placement.h"
#include "game/register.h"
#include "table_fixture.h"

namespace bistro::testing {
namespace {

class TableTemplatesTest : public TableFixture {
 protected:
  // The engine and game component types are registered before a test calls Spawn, because a
  // template can only be built from types that the registry knows.
  void SetUp() override {
    TableFixture::SetUp();
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    UseShippedLayers();
  }
  // Loads a template and returns a fresh instance in the test world, or null after recording a
  // failure with the first load error, if there is one. The expectation is not fatal, so a caller
  // must still check the pointer before using it.
  GameObject* Spawn(const std::string& name) {
    GameObject* tpl = Resources::Load(name);
    EXPECT_NE(tpl, nullptr) << name << ": "
                            << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
    return tpl ? world->Instantiate(*tpl) : nullptr;
  }
};

// The parameter is the template's bare name; the test puts "Tables/" in front of it.
class ShippedTable : public TableTemplatesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedTable, IsWiredForService) {
  GameObject* g = Spawn(std::string("Tables/") + GetParam());
  ASSERT_NE(g, nullptr);
  auto* table = g->GetComponent<Table>();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->stack.Get(), nullptr);
  ASSERT_NE(table->tablePool.Get(), nullptr);
  // The table and its pool must point at each other and share one stack. Otherwise a dish put into
  // the pool would not show up in the stack count and on the board that are read at the end of
  // this test.
  EXPECT_EQ(table->tablePool->stack.Get(), table->stack.Get());
  EXPECT_EQ(table->tablePool->table.Get(), table);
  EXPECT_EQ(table->tablePool->poolType, PoolType::Sink);
  EXPECT_EQ(table->tablePool->itemType, ItemType::Cooked);
  auto* trigger = table->tablePool->GetComponent<BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger);
  EXPECT_NE(table->customerPositioning.Get(), nullptr);
  ASSERT_NE(table->coinPrefab.Get(), nullptr);
  EXPECT_NE(table->coinPrefab->GetComponent<Coin>(), nullptr);
  EXPECT_EQ(table->ReducePoint(), 1);

  bool navStatic = false;
  // The result is gathered over the whole hierarchy, so one solid static collider is enough.
  // Triggers are left out because they block nobody.
  for (BoxCollider* c : g->GetComponentsInChildren<BoxCollider>(true)) navStatic |= c->navStatic && !c->isTrigger;
  EXPECT_TRUE(navStatic) << "the navigation mesh goes round the furniture";
  EXPECT_FALSE(g->GetComponentsInChildren<MeshRenderer>().empty());

  ASSERT_NE(table->uiRoot.Get(), nullptr);
  auto* board = table->uiRoot->GetComponent<ui::Canvas>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->renderMode, ui::RenderMode::WorldSpace);
  EXPECT_GT(table->uiRoot->transform().localPosition().y, 2);
  ASSERT_EQ(table->orderUIRows.size(), 5u);

  // The board's rows come with the template, but the icons and count texts are read only after a
  // frame has run. With no order given yet, the table is open and its board stays hidden.
  RunFrames(1);
  EXPECT_TRUE(table->IsOpen());
  EXPECT_FALSE(table->uiRoot->activeSelf());
  ASSERT_EQ(table->icons.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NE(table->icons[i].Get(), nullptr) << i;
    EXPECT_NE(table->countTexts[i].Get(), nullptr) << i;
  }

  // A shipped dish is delivered and counted off the board.
  GameObject* dishTemplate = Resources::Load("Items/BurgerCooked");
  ASSERT_NE(dishTemplate, nullptr);
  auto* dish = world->Instantiate(*dishTemplate)->GetComponent<StackItem>();
  ASSERT_NE(dish, nullptr);
  // The order is keyed by the Food that the dish itself links to, so the dish delivered below is
  // sure to match the order.
  Food* burger = dish->GetComponent<FoodLinker>()->food.Get();
  ASSERT_NE(burger, nullptr);
  OrderMap order;
  order[Ref<Food>(burger)] = 2;
  table->UpdateOrder(order);
  // The pool is set up from the table's orders, so this has to follow UpdateOrder. Two burgers are
  // ordered and row 0 shows "2"; one delivery brings it to "1" and leaves one dish on the stack.
  table->tablePool->Setup(table->orders);
  EXPECT_EQ(table->countTexts[0]->text, "2");
  EXPECT_EQ(table->icons[0]->sprite, burger->icon);
  ASSERT_TRUE(table->tablePool->AddItem(dish));
  EXPECT_EQ(table->countTexts[0]->text, "1");
  EXPECT_EQ(table->stack->Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tables, ShippedTable, ::testing::Values("RoundTable", "BarTable"));

TEST_F(TableTemplatesTest, TheBarSeatsItsGuestsBehindTheCounter) {
  GameObject* g = Spawn("Tables/BarTable");
  ASSERT_NE(g, nullptr);
  auto* seats = g->GetComponent<CustomerPositioningBarTable>();
  ASSERT_NE(seats, nullptr);
  EXPECT_EQ(g->GetComponent<Table>()->customerPositioning.Get(), seats);
  // The seat must lie more than half a unit towards negative z, the side this test takes as behind
  // the counter.
  EXPECT_LT(seats->GetCustomerPosition(0, 1).z, -0.5f);
}

TEST_F(TableTemplatesTest, ThePatienceCanvasLendsSixSmallBadgesThatFollowTheirTables) {
  GameObject* g = Spawn("UI/CustomerPatienceCanvas");
  ASSERT_NE(g, nullptr);
  auto* canvas = g->GetComponent<ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, ui::RenderMode::ScreenSpaceOverlay);
  EXPECT_NE(g->GetComponent<ui::GraphicRaycaster>(), nullptr) << "badges answer touches";
  auto* controller = g->GetComponent<CustomerPatienceUIController>();
  ASSERT_NE(controller, nullptr);
  // No frame has run since Spawn, so the controller must have made itself the Instance while it
  // was being instantiated.
  EXPECT_EQ(CustomerPatienceUIController::Instance.Get(), controller);
  ASSERT_EQ(controller->customerPatienceUIs.size(), 6u);
  for (const Ref<CustomerPatienceUI>& ref : controller->customerPatienceUIs) {
    CustomerPatienceUI* d = ref.Get();
    ASSERT_NE(d, nullptr);
    // Badges wait switched off until the controller lends them to a table.
    EXPECT_FALSE(d->gameObject().activeSelf());
    EXPECT_NE(d->gridLayout.Get(), nullptr);
    EXPECT_EQ(d->cellSize.size(), 4u);
    ASSERT_EQ(d->icons.size(), 4u);
    for (const Ref<ui::Image>& icon : d->icons) EXPECT_NE(icon.Get(), nullptr);
    ASSERT_NE(d->imgProgress.Get(), nullptr);
    EXPECT_EQ(d->imgProgress->type, ui::ImageType::Filled);
    EXPECT_NE(d->objCross.Get(), nullptr);
    // Small, and placed over its group's table, inside the safe area.
    auto* rt = d->GetComponent<ui::RectTransform>();
    ASSERT_NE(rt, nullptr);
    // The limit is one hundredth of a 1080 by 1920 screen, 20736 square units; a badge of 144 by
    // 144 would just fit.
    EXPECT_LE(rt->sizeDelta.x * rt->sizeDelta.y, 1080 * 1920 / 100.0f);
    auto* place = d->GetComponent<PatienceBadgePlacement>();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->badge.Get(), d);
    EXPECT_GE(place->safeArea.z, 200) << "clear of the wallet and the name board";
  }

  // Three faces go to a badge with four icons: icon 2 shows the third face and icon 3 is switched
  // off. As no badge has been lent yet, the controller hands out the first in its list.
  std::vector<ui::Sprite> faces{"customer", "customer_2", "customer_3"};
  Transform* target = &world->CreateGameObject("Table")->transform();
  CustomerPatienceUI* lent = controller->ShowCustomerPatience(target, faces, 40);
  ASSERT_EQ(lent, controller->customerPatienceUIs[0].Get());
  EXPECT_EQ(lent->icons[2]->sprite.name, "customer_3");
  EXPECT_FALSE(lent->icons[3]->gameObject().activeSelf());
  EXPECT_FALSE(lent->objCross->activeSelf());
}

}  // namespace
}  // namespace bistro::testing
