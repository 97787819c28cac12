// What a player sees of an order above a table: the bubble is as wide as its
// lines, keeps off the cook on the screen and is hidden while its table is off
// the screen; the patience badge's bar goes from green to red and the badge
// sits over its group's table.
#include <gtest/gtest.h>

#include "engine/assets/asset_roots.h"
#include "engine/assets/resources.h"
#include "engine/physics/physics_world.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/customers/order_bubble.h"
#include "game/customers/patience_badge_placement.h"
#include "game/register.h"
#include "table_fixture.h"

namespace bistro::testing {
namespace {

const Vector2 kScreen{540, 960};

class OrderBubbleTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
    UseShippedLayers();
    Screen::width = 540;
    Screen::height = 960;
    // The restaurant camera's pose (as it frames the first restaurant), over a table at the origin.
    GameObject* cam = world->CreateGameObject("MainCamera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({-25.0f, 86.6f, -43.3f});
    cam->transform().SetEulerAngles({60, 30, 0});
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 25;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 400;
    GameObject* tpl = Resources::Load("Tables/RoundTable");
    ASSERT_NE(tpl, nullptr);
    table = world->Instantiate(*tpl)->GetComponent<Table>();
    ASSERT_NE(table, nullptr);
    RunFrames(1);
    table->uiRoot->SetActive(true);
    bubble = table->uiRoot->GetComponent<OrderBubble>();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->canvasGroup.Get(), nullptr);
    for (int i = 0; i < 5; ++i) foods.push_back(MakeFood("Dish" + std::to_string(i), FoodType::Burger));
  }
  void Order(int lines) {
    OrderMap order;
    for (int i = 0; i < lines; ++i) order[Ref<Food>(foods[i])] = 1 + i;
    table->UpdateOrder(order);
  }
  float Width() const { return table->uiRoot->GetComponent<ui::RectTransform>()->sizeDelta.x; }
  float Alpha() const { return bubble->canvasGroup->alpha; }
  // Places the bubble for a second of frames, as the game does every frame.
  void Settle() {
    Time::deltaTime = 1.0f / 30;
    for (int i = 0; i < 30; ++i) bubble->Place(camera, kScreen);
  }
  // Bounds on the screen of world points, straight through the camera.
  Vector4 Bounds(const std::vector<Vector3>& points) const {
    Vector4 b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vector3& p : points) {
      Vector3 s = camera->WorldToScreenPoint(p, kScreen);
      b = {std::min(b.x, s.x), std::min(b.y, s.y), std::max(b.z, s.x), std::max(b.w, s.y)};
    }
    return b;
  }
  // A world-space canvas's rectangle (sizeDelta about its pivot) on the screen.
  Vector4 RectOnScreen(const Transform& t) const {
    const auto* rt = t.gameObject().GetComponent<ui::RectTransform>();
    const float x0 = -rt->pivot.x * rt->sizeDelta.x, y0 = -rt->pivot.y * rt->sizeDelta.y;
    const float x1 = x0 + rt->sizeDelta.x, y1 = y0 + rt->sizeDelta.y;
    return Bounds({t.TransformPoint({x0, y0, 0}), t.TransformPoint({x0, y1, 0}), t.TransformPoint({x1, y1, 0}),
                   t.TransformPoint({x1, y0, 0})});
  }
  Vector4 BubbleOnScreen() const { return RectOnScreen(table->uiRoot->transform()); }
  // The cook's body: half a metre round its feet, two metres tall.
  Vector4 CookOnScreen(const Vector3& at) const {
    std::vector<Vector3> corners;
    for (float x : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f})
        for (float y : {0.0f, 2.0f}) corners.push_back(at + Vector3(x, y, z));
    return Bounds(corners);
  }
  static bool Overlap(const Vector4& a, const Vector4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
  }

  Camera* camera = nullptr;
  Table* table = nullptr;
  OrderBubble* bubble = nullptr;
  std::vector<Food*> foods;
};

TEST_F(OrderBubbleTest, IsAsWideAsTheLinesItShows) {
  Order(2);
  bubble->FitToRows();
  const float two = Width();
  Order(5);
  bubble->FitToRows();
  const float five = Width();
  EXPECT_LT(two, five);
  // Each further line adds one row and one gap.
  const auto* row = bubble->layout.Get();
  const float line = table->orderUIRows[0]->GetComponent<ui::RectTransform>()->sizeDelta.x;
  EXPECT_FLOAT_EQ(five - two, 3 * (line + row->spacing));
  EXPECT_FLOAT_EQ(two, row->padding.x + row->padding.y + 2 * line + row->spacing);
  // A served line goes, and the bubble closes up.
  OrderMap order = table->GetOrders();
  order.begin()->second = 0;
  table->UpdateOrder(order);
  bubble->FitToRows();
  EXPECT_FLOAT_EQ(Width(), five - line - row->spacing);
  // In the world a one-line bubble is about a metre wide, not the table's five.
  Order(1);
  bubble->FitToRows();
  EXPECT_LT(Width() * table->uiRoot->transform().localScale().x, 1.2f);
}

TEST_F(OrderBubbleTest, NeverCoversTheCook) {
  Order(3);
  MainPlayer* cook = Cook();
  int shown = 0, lifted = 0, hidden = 0;  // moved: risen or aside
  for (float x = -4; x <= 4; x += 0.5f)
    for (float z = -4; z <= 4; z += 0.5f) {
      const Vector3 at{x, 0, z};
      if (std::abs(x) < 1 && std::abs(z) < 1) continue;  // the table itself
      cook->transform().SetPosition(at);
      Settle();
      if (Alpha() <= 0) {
        ++hidden;
        continue;
      }
      ++shown;
      lifted += bubble->lift() > 0 || bubble->shift() != 0;
      EXPECT_FALSE(Overlap(BubbleOnScreen(), CookOnScreen(at))) << "cook at " << x << ", " << z;
    }
  // The cook comes near enough to matter: the bubble has to move, and sometimes make way.
  EXPECT_GT(shown, 0);
  EXPECT_GT(lifted, 0);
  EXPECT_GT(hidden, 0);
  EXPECT_GT(shown, hidden * 4) << "the bubble mostly stays in sight";
}

TEST_F(OrderBubbleTest, IsHiddenNotPinnedWhileItsTableIsOffTheScreen) {
  Order(2);
  Cook();  // far away
  Settle();
  EXPECT_FLOAT_EQ(Alpha(), 1);
  const Vector3 rest = table->uiRoot->transform().localPosition();
  for (const Vector3& away : {Vector3(-30, 0, 0), Vector3(30, 0, 0), Vector3(0, 0, 40), Vector3(0, 0, -30)}) {
    table->transform().SetPosition(away);
    Settle();
    EXPECT_FLOAT_EQ(Alpha(), 0) << away.x << ", " << away.z;
    EXPECT_EQ(table->uiRoot->transform().localPosition(), rest) << "it stays above its table";
  }
  table->transform().SetPosition({0, 0, 0});
  Settle();
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(OrderBubbleTest, ThePatienceBarGoesFromGreenThroughYellowToRed) {
  CustomerPatienceUI* display = MakeDisplay(nullptr);
  ASSERT_TRUE(display->Init(&table->transform(), {ui::Sprite("face")}, 30));
  struct Case {
    float left;
    const char* hue;
  };
  for (const Case& c : {Case{1, "green"}, Case{0.8f, "green"}, Case{0.5f, "yellow"}, Case{0.2f, "red"},
                        Case{0, "red"}, Case{-1, "red"}}) {
    display->SetProgress(c.left);
    const Color col = display->imgProgress->color;
    const std::string hue = col.g > col.r * 1.2f ? "green" : col.r > col.g * 1.6f ? "red" : "yellow";
    EXPECT_EQ(hue, c.hue) << c.left;
    EXPECT_LT(col.b, std::max(col.r, col.g) * 0.6f) << c.left;
  }
  // Redder and less green all the way down.
  Color last = CustomerPatienceUI::ProgressColor(1);
  for (float left = 0.95f; left >= 0; left -= 0.05f) {
    const Color col = CustomerPatienceUI::ProgressColor(left);
    EXPECT_GE(col.r - col.g, last.r - last.g) << left;
    last = col;
  }
}

TEST_F(OrderBubbleTest, ThePatienceBadgeSitsByItsTableClearOfItsBubbleInsideTheSafeArea) {
  GameObject* tpl = Resources::Load("UI/CustomerPatienceCanvas");
  ASSERT_NE(tpl, nullptr);
  auto* controller = world->Instantiate(*tpl)->GetComponent<CustomerPatienceUIController>();
  CustomerPatienceUI* badge = controller->ShowCustomerPatience(&table->transform(), {ui::Sprite("customer")}, 30);
  ASSERT_NE(badge, nullptr);
  auto* place = badge->GetComponent<PatienceBadgePlacement>();
  ASSERT_NE(place, nullptr);
  const Vector2 canvas{540, 960};  // a scale of 1 keeps the sums plain
  const Vector3 over = camera->WorldToScreenPoint(table->transform().position() + place->worldOffset, kScreen);
  const Vector2 at = place->Position(*camera, kScreen, canvas, 1);
  EXPECT_NEAR(at.x, over.x + place->screenOffset.x, 0.01f);
  EXPECT_NEAR(at.y, over.y + place->screenOffset.y, 0.01f);
  // The badge does not hide the order it belongs to, on the game's canvas (1080 x 1920
  // units drawn at half a pixel each).
  Order(2);
  bubble->Place(camera, kScreen);
  const ScreenBox order = bubble->BubbleBox(*camera, kScreen);
  ASSERT_TRUE(order.valid);
  const float scale = 0.5f;
  const Vector2 mid = place->Position(*camera, kScreen, {1080, 1920}, scale) * scale;
  const Vector2 half = badge->GetComponent<ui::RectTransform>()->sizeDelta * (0.5f * scale);
  ScreenBox card;
  card.min = mid - half, card.max = mid + half, card.valid = true;
  EXPECT_FALSE(card.Overlaps(order)) << "badge " << card.min.y << ".." << card.max.y << ", bubble " << order.min.y
                                     << ".." << order.max.y;
  // Off the screen it waits at the edge of the safe area, below the wallet and the board.
  for (const Vector3& away : {Vector3(-40, 0, 0), Vector3(40, 0, 0), Vector3(0, 0, 60), Vector3(0, 0, -40)}) {
    table->transform().SetPosition(away);
    const Vector2 p = place->Position(*camera, kScreen, canvas, 1);
    EXPECT_GE(p.x, place->safeArea.x);
    EXPECT_LE(p.x, canvas.x - place->safeArea.y);
    EXPECT_GE(p.y, place->safeArea.w);
    EXPECT_LE(p.y, canvas.y - place->safeArea.z) << away.x << ", " << away.z;
  }
}

}  // namespace
}  // namespace bistro::testing

namespace bistro::testing {
namespace {

// The cook's carried-count marker sits straight over the cook, inside the box
// the bubbles keep clear of, so it never reads as part of a table's order.
TEST_F(OrderBubbleTest, TheCarriedCountMarkerIsOverTheCookInsideTheBoxBubblesAvoid) {
  GameObject* tpl = Resources::Load("Characters/Cook");
  ASSERT_NE(tpl, nullptr);
  const Transform* panel = tpl->transform().Find("ItemsPanel");
  ASSERT_NE(panel, nullptr);
  const auto* rt = panel->gameObject().GetComponent<ui::RectTransform>();
  ASSERT_NE(rt, nullptr);
  const Vector3 at = panel->localPosition();
  const float halfWidth = rt->sizeDelta.x * 0.5f * panel->localScale().x;
  const float top = at.y + rt->sizeDelta.y * 0.5f * panel->localScale().y;
  EXPECT_FLOAT_EQ(at.x, 0);
  EXPECT_FLOAT_EQ(at.z, 0);
  EXPECT_LE(top, bubble->avoidHeight);
  EXPECT_LE(halfWidth, 2 * bubble->avoidRadius + 1) << "its lines stay near the cook";
  // Above the full-pile marker on the screen, not on it (its counts hang a few pixels below its box),
  // seen from a camera close enough for the markers to be read (from the far restaurant camera
  // the two are a few pixels tall and their boxes touch).
  camera->transform().SetPosition({-6.94f, 17.9f, -12.03f});
  camera->transform().SetEulerAngles({50, 30, 0});
  camera->fieldOfView = 40;
  const Transform* full = tpl->transform().Find("MaxIndicator");
  ASSERT_NE(full, nullptr);
  ASSERT_NE(full->gameObject().GetComponent<ui::RectTransform>(), nullptr);
  EXPECT_GE(RectOnScreen(*panel).y, RectOnScreen(*full).w + 4);
}

}  // namespace
}  // namespace bistro::testing
