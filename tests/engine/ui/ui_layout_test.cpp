/*
 * Lays out elements with known anchors, pivots and sizes and compares the resulting rectangles
 * with ones worked out by hand. A screen canvas is always 1920 units high, so one unit is height /
 * 1920 pixels and the width in units follows from the screen's shape. Element fields are in those
 * units, while screenRect() and Transform positions are in pixels. Most tests change fields, call
 * Layout() and then read. The last one leaves the call out to show when the UiSystem lays out by
 * itself.
 */
#include "engine/ui/ui_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace bistro::testing {
namespace {

using UiLayoutTest = UiFixture;

// One screen size with the rectangle expected on it. A case can have several, which shows how the
// same fields scale.
struct Expected {
  int width, height;   // screen
  ui::Rect rect;       // in screen pixels
};

struct PlaceCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  std::vector<Expected> expected;
};

TEST_F(UiLayoutTest, RectanglesFollowAnchorsPivotAndScreenHeight) {
  // In landscape the scale is 1080 / 1920 = 0.5625. The right edge of the top-right case is at
  // 3413.33 - 30 units, its left edge 300 further in at 3083.33, and times 0.5625 that is 1734.375
  // pixels.
  const PlaceCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       {{1080, 1920, {440, 910, 200, 100}}, {540, 960, {220, 455, 100, 50}}}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
       {{1080, 1920, {10, 20, 100, 50}}, {540, 960, {5, 10, 50, 25}}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {300, 120},
       {{1080, 1920, {750, 1760, 300, 120}},
        {540, 960, {375, 880, 150, 60}},
        // landscape: the canvas keeps 1920 units of height and widens to 3413.3 units
        {1920, 1080, {1734.375f, 990, 168.75f, 67.5f}}}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200},
       {{1080, 1920, {50, 100, 980, 1720}}, {540, 960, {25, 50, 490, 860}}}},
      {"bar across the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-40, 150},
       {{1080, 1920, {20, 50, 1040, 150}}, {540, 960, {10, 25, 520, 75}}}},
      {"pivot at its top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, -100}, {50, 50},
       {{1080, 1920, {640, 810, 50, 50}}, {540, 960, {320, 405, 25, 25}}}},
  };
  for (const PlaceCase& c : cases) {
    ui::RectTransform* rt = Element(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(e.width) + "x" + std::to_string(e.height));
      Layout(e.width, e.height);
      ExpectRect(rt->screenRect(), e.rect.x, e.rect.y, e.rect.width, e.rect.height);
    }
    // Takes the element out of the way, so that later cases are laid out without it.
    rt->gameObject().SetActive(false);
  }
}

TEST_F(UiLayoutTest, ChildrenArePlacedInTheirParentsRectangle) {
  ui::RectTransform* panel = Element("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
  ui::RectTransform* half = Element("Half", panel, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  Layout(1080, 1920);
  // The panel spans 100 to 500. The anchors take its right half, 300 to 500, and the size of -20
  // trims 10 from each side, which leaves 310 to 490.
  ExpectRect(half->screenRect(), 310, 110, 180, 380);
  // rect() is in canvas units and would stay 180 on the smaller screen, where screenRect() halves.
  EXPECT_NEAR(half->rect().width, 180, 1e-3f);
  Layout(540, 960);
  ExpectRect(half->screenRect(), 155, 55, 90, 190);
}

TEST_F(UiLayoutTest, TheTransformsScaleAndTurnApplyToTheRectangle) {
  ui::RectTransform* box = Box("Box", canvas, {0, 0}, {100, 50});
  box->transform().SetLocalScale({2, 2, 1});
  Layout();
  // Scaling works from the pivot, here the centre {540, 960}, so the box grows evenly to both
  // sides.
  ExpectRect(box->screenRect(), 440, 910, 200, 100);
  box->transform().SetLocalScale({1, 1, 1});
  box->transform().SetLocalEulerAngles({0, 0, 90});
  Layout();
  // Turned by 90 degrees the box is 50 wide and 100 high. screenRect() is the upright rectangle
  // around the turned corners.
  ExpectRect(box->screenRect(), 515, 910, 50, 100);
  Vector3 c[4];
  box->GetWorldCorners(c);
  // Corners keep their identity when turned: {-50, -25} from the centre becomes {25, -50}, which
  // is 565, 910 on screen.
  EXPECT_NEAR(c[0].x, 565, 0.01f) << "the bottom-left corner turned to the right";
  EXPECT_NEAR(c[0].y, 910, 0.01f);
}

TEST_F(UiLayoutTest, TransformPositionsUnderAScreenCanvasAreScreenPixels) {
  ui::RectTransform* box = Element("Box", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 50});
  Layout(540, 960);
  EXPECT_NEAR(box->transform().position().x, 50, 1e-3f);
  EXPECT_NEAR(box->transform().position().y, 100, 1e-3f);
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-6f);

  // Moving the Transform moves the rectangle; anchoredPosition follows in canvas units.
  box->transform().SetPosition({270, 480, 0});
  // 270 pixels at scale 0.5 are 540 units. The getter already gives the new place before the next
  // layout.
  EXPECT_NEAR(box->GetAnchoredPosition().x, 540, 1e-3f);
  EXPECT_NEAR(box->GetAnchoredPosition().y, 960, 1e-3f);
  Layout(540, 960);
  ExpectRect(box->screenRect(), 257.5f, 467.5f, 25, 25);

  // Writing anchoredPosition moves the Transform.
  box->anchoredPosition = {0, 0};
  Layout(540, 960);
  EXPECT_NEAR(box->transform().position().x, 0, 1e-3f);
  box->SetAnchoredPosition({20, 40});
  EXPECT_NEAR(box->transform().position().x, 10, 1e-3f) << "at once";
  EXPECT_NEAR(box->transform().position().y, 20, 1e-3f);
}

TEST_F(UiLayoutTest, AnIconReparentedKeepingItsPlaceStaysOnScreenWhereItWas) {
  ui::RectTransform* origin = Element("Origin", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 400}, {10, 10});
  ui::RectTransform* counter = Element("Counter", canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 80});
  ui::RectTransform* icon = Box("Icon", origin, {0, 0}, {40, 40});
  Layout();
  // `true` keeps the place in the world, so the anchored position has to be worked out anew for
  // the other parent.
  icon->transform().SetParent(&counter->transform(), true);
  Layout();
  ExpectRect(icon->screenRect(), 280, 380, 40, 40);
  // Counter's centre is at 1080 - 10 - 100 = 970 and the icon stays at 300, so its new offset is
  // -670.
  EXPECT_NEAR(icon->anchoredPosition.x, 300 - (1080 - 10 - 100), 1e-3f);
}

TEST_F(UiLayoutTest, ACopyMadeAtAPlaceStaysThere) {
  ui::RectTransform* proto = Box("Coin", canvas, {0, 0}, {30, 30});
  Layout();
  // The copy also takes over the prototype's anchored position {0, 0}. If the next layout applied
  // that, the coin would jump to the centre instead of staying around {100, 150}.
  GameObject* copy = world->Instantiate(proto->gameObject(), {100, 150, 0}, math::kIdentity, &canvas->transform());
  Layout();
  ExpectRect(copy->GetComponent<ui::RectTransform>()->screenRect(), 85, 135, 30, 30);
}

TEST_F(UiLayoutTest, AWorldCanvasLaysOutInItsOwnUnits) {
  ui::Canvas* world3d = MakeCanvas("Price");
  world3d->renderMode = ui::RenderMode::WorldSpace;
  auto* rt = world3d->GetComponent<ui::RectTransform>();
  rt->sizeDelta = {200, 100};
  world3d->transform().SetPosition({5, 2, 0});
  world3d->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  ui::RectTransform* label = Element("Label", world3d, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  Layout();
  EXPECT_NEAR(label->rect().width, 180, 1e-3f);
  Vector3 c[4];
  label->GetWorldCorners(c);
  // Half of the 180 units times 0.01 is 0.9 to the left of the canvas centre. Corner 2 is the top
  // right, and half of the 80 units of height gives 0.4.
  EXPECT_NEAR(c[0].x, 5 - 0.9f, 1e-4f);
  EXPECT_NEAR(c[2].y, 2 + 0.4f, 1e-4f);
  SCOPED_TRACE("no projection installed: not on the screen");
  // An empty rectangle stands for "not on the screen".
  ExpectRect(label->screenRect(), 0, 0, 0, 0);
}

TEST_F(UiLayoutTest, SizesSetInCodeKeepTheAnchors) {
  ui::RectTransform* bar = Element("Days", canvas, {0, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {0, 40});
  bar->SetSizeWithCurrentAnchors(ui::RectAxis::Horizontal, 5 * 112 - 47);
  Layout();
  EXPECT_NEAR(bar->rect().width, 513, 1e-3f);
  // The anchors span 540 units, so the stored size is the difference, -27. Setting sizeDelta to
  // 513 directly would give a bar 1053 wide.
  EXPECT_NEAR(bar->sizeDelta.x, 513 - 540, 1e-3f) << "the anchors still span half the canvas";
  bar->SetInsetAndSizeFromParentEdge(ui::RectEdge::Top, 100, 60);
  Layout();
  // The top edge is 100 below the canvas top and the bar is 60 high, so its bottom is at 1920 -
  // 160 = 1760.
  ExpectRect(bar->screenRect(), 0, 1920 - 160, 513, 60);
}

TEST_F(UiLayoutTest, AnObjectWithoutRectTransformPassesItsParentsRectangleOn) {
  ui::RectTransform* panel = Element("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200});
  // A plain grouping object. If it broke the chain of rectangles, Fill would have no parent
  // rectangle to stretch over.
  GameObject* group = world->CreateGameObject("Group", &panel->transform());
  ui::RectTransform* fill = Element("Fill", &group->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Layout();
  ExpectRect(fill->screenRect(), 0, 0, 400, 200);
}

// Nobody looks at the UI of a headless frame: it is laid out only when asked, at most
// once a frame, and what is asked sees the changes made since the last frame.
TEST_F(UiLayoutTest, TheLayoutRunsOnlyWhenAskedAndOnceAFrame) {
  // Sets the size without the Layout() helper, which would force a layout and spoil the test.
  InputFeed::SetScreenSize(1080, 1920);
  ui::UiSystem& system = world->GetSystem<ui::UiSystem>();
  ui::RectTransform* box = Box("Box", canvas, {0, 0}, {100, 100});
  Img(box);
  RunFrames(1);
  // Only differences from this count are checked, so layouts run during the setup do not matter.
  const uint64_t before = system.layouts();
  RunFrames(10);
  EXPECT_EQ(system.layouts(), before) << "frames nobody asks lay out nothing";
  // current() tells whether the rectangles belong to this frame. Reading one while it is false is
  // what starts a layout.
  EXPECT_FALSE(system.current());

  box->anchoredPosition = {100, 0};
  // 540 + 100 - 50 = 590 is the new left edge, so the first reader already sees the field written
  // just above.
  ExpectRect(box->screenRect(), 590, 910, 100, 100);
  ExpectRect(box->screenRect(), 590, 910, 100, 100);
  EXPECT_EQ(system.layouts(), before + 1) << "asked twice in a frame: laid out once";
  EXPECT_EQ(box->transform().position().x, 640) << "the Transform is in step with the field";

  box->anchoredPosition = {-100, 0};
  // The field has changed, but this frame's layout is done and is not repeated. Code that writes a
  // field and reads the rectangle again in the same frame gets the old one.
  EXPECT_EQ(box->screenRect().x, 590) << "within the frame the rectangles are the frame's";
  RunFrames(1);
  // 540 - 100 - 50 = 390, from the second and last layout of the test.
  EXPECT_EQ(box->screenRect().x, 390) << "the next frame's are laid out again";
  EXPECT_EQ(system.layouts(), before + 2);
}

}  // namespace
}  // namespace bistro::testing
