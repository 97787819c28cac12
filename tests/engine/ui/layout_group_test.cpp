/*
 * Checks where grid, row and column groups place their children and what size they give them. Each
 * test builds a panel in the canvas's top-left corner, adds one group, fills it with small boxes,
 * runs Layout and reads the resulting screen rectangles. Expected places are measured from the
 * panel's top-left corner with y downward, whereas screen rectangles have y upward, so FromTopLeft
 * converts between them. The children's starting positions are irrelevant, since the group
 * overwrites them.
 */
#include "engine/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include "engine/ui/linear_layout_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace bistro::testing {
namespace {

using Grid = ui::GridLayoutGroup;

// The helpers work together: Kids fills what Panel made, and FromTopLeft is correct just for
// children of such a panel.
class LayoutGroupTest : public UiFixture {
 protected:
  // A 500 x 400 panel whose top-left corner is at (0, 1920).
  ui::RectTransform* Panel(Vector2 size = {500, 400}) {
    return Element("Panel", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, size);
  }
  // Children are named Kid0, Kid1 and so on and returned in sibling order, the order in which the
  // groups place them.
  std::vector<ui::RectTransform*> Kids(ui::RectTransform* panel, int n, Vector2 size = {10, 10}) {
    std::vector<ui::RectTransform*> out;
    for (int i = 0; i < n; ++i)
      out.push_back(Box(("Kid" + std::to_string(i)).c_str(), panel, {0, 0}, size));
    return out;
  }
  // The top-left corner of a child, from the panel's top-left corner, y downward.
  static Vector2 FromTopLeft(ui::RectTransform* kid) {
    // 1920 is the panel's top edge at full scale, so this needs a layout at the default screen
    // size. A child with its bottom at y 1820 and height 80 has its top at 1900, which gives 20.
    ui::Rect r = kid->screenRect();
    return {r.x, 1920 - (r.y + r.height)};
  }
};

// Steps are cell plus spacing: 110 across and 85 down. "As many as fit" has 500 - 10 = 490 to
// fill; four columns take 430 and five would take 540, so the fifth child wraps. The centred block
// is 320 x 165, leaving 170 and 215 free: x is 10 + 85 = 95 and y is 20 + 107.5 = 127.5. "From the
// right" mirrors the order inside the block, while the block itself stays at the left.
TEST_F(LayoutGroupTest, GridCellsFillFromTheStartCorner) {
  struct Case {
    const char* name;
    Grid::Corner corner;
    Grid::Axis axis;
    Grid::Constraint constraint;
    int count;
    ui::TextAnchor alignment;
    std::vector<Vector2> expected;  // top-left of each child from the panel's top-left
  };
  // cellSize 100 x 80, spacing 10 x 5, padding left 10 and top 20, five children.
  const Case cases[] = {
      {"three columns", Grid::Corner::UpperLeft, Grid::Axis::Horizontal, Grid::Constraint::FixedColumnCount, 3,
       ui::TextAnchor::UpperLeft, {{10, 20}, {120, 20}, {230, 20}, {10, 105}, {120, 105}}},
      {"from the right", Grid::Corner::UpperRight, Grid::Axis::Horizontal, Grid::Constraint::FixedColumnCount, 3,
       ui::TextAnchor::UpperLeft, {{230, 20}, {120, 20}, {10, 20}, {230, 105}, {120, 105}}},
      {"down first", Grid::Corner::UpperLeft, Grid::Axis::Vertical, Grid::Constraint::FixedRowCount, 2,
       ui::TextAnchor::UpperLeft, {{10, 20}, {10, 105}, {120, 20}, {120, 105}, {230, 20}}},
      {"as many as fit", Grid::Corner::UpperLeft, Grid::Axis::Horizontal, Grid::Constraint::Flexible, 0,
       ui::TextAnchor::UpperLeft, {{10, 20}, {120, 20}, {230, 20}, {340, 20}, {10, 105}}},
      {"centred block", Grid::Corner::UpperLeft, Grid::Axis::Horizontal, Grid::Constraint::FixedColumnCount, 3,
       ui::TextAnchor::MiddleCenter, {{95, 127.5f}, {205, 127.5f}, {315, 127.5f}, {95, 212.5f}, {205, 212.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ui::RectTransform* panel = Panel();
    auto* grid = panel->gameObject().AddComponent<Grid>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 5};
    // The order is left, right, top, bottom.
    grid->padding = {10, 0, 20, 0};
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->childAlignment = c.alignment;
    auto kids = Kids(panel, 5);
    Layout();
    for (size_t i = 0; i < kids.size(); ++i) {
      Vector2 at = FromTopLeft(kids[i]);
      EXPECT_NEAR(at.x, c.expected[i].x, 0.01f) << "child " << i;
      EXPECT_NEAR(at.y, c.expected[i].y, 0.01f) << "child " << i;
      // The boxes were made 10 wide, so a width of 100 shows that the cell size replaces the
      // child's own.
      EXPECT_NEAR(kids[i]->screenRect().width, 100, 0.01f);
    }
    TearDown();
  }
}

TEST_F(LayoutGroupTest, GridCellSizeChangesAndHiddenChildrenTakeNoCell) {
  ui::RectTransform* panel = Panel();
  auto* grid = panel->gameObject().AddComponent<Grid>();
  grid->constraint = Grid::Constraint::FixedColumnCount;
  grid->constraintCount = 4;
  auto kids = Kids(panel, 4);
  // With Kid1 inactive, Kid2 moves up into the second cell, at x 60 and not 120. At half scale
  // that is x 30, and the bottom edge is 960 - 30 = 930.
  kids[1]->gameObject().SetActive(false);
  grid->cellSize = {60, 60};
  Layout(540, 960);
  ExpectRect(kids[2]->screenRect(), 30, 930, 30, 30);  // second cell, at half scale
  // Moving a child by hand lasts until the next layout, which must put it back although no setting
  // of the grid has changed.
  kids[2]->anchoredPosition = {999, 999};
  Layout(540, 960);
  SCOPED_TRACE("the group owns its children's places");
  ExpectRect(kids[2]->screenRect(), 30, 930, 30, 30);
}

// Expanding shares 600 - 2 x 10 = 580 into three slots of 193.333, starting 203.333 apart. Without
// width control each child keeps its 100 at the left of its slot; with it the child fills the
// slot. Packed children take 320, so 280 is left over: centring puts half of it, 140, in front,
// and right alignment puts all of it there.
TEST_F(LayoutGroupTest, RowsShareTheirRoomOrKeepTheirSizes) {
  struct Case {
    const char* name;
    bool control, expand;
    ui::TextAnchor alignment;
    float x[3], width[3];
  };
  // A 600-wide row of three 100 x 50 children, spacing 10.
  const Case cases[] = {
      {"expanded gaps", false, true, ui::TextAnchor::UpperLeft, {0, 203.333f, 406.667f}, {100, 100, 100}},
      {"expanded widths", true, true, ui::TextAnchor::UpperLeft, {0, 203.333f, 406.667f}, {193.333f, 193.333f, 193.333f}},
      {"packed and centred", false, false, ui::TextAnchor::UpperCenter, {140, 250, 360}, {100, 100, 100}},
      {"packed to the right", false, false, ui::TextAnchor::UpperRight, {280, 390, 500}, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ui::RectTransform* panel = Panel({600, 100});
    auto* row = panel->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childControlWidth = c.control;
    row->childForceExpandWidth = c.expand;
    // Turned off so that the row shares out width alone; the children stay at the top edge in
    // every case.
    row->childForceExpandHeight = false;
    row->childAlignment = c.alignment;
    auto kids = Kids(panel, 3, {100, 50});
    Layout();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(FromTopLeft(kids[i]).x, c.x[i], 0.01f) << "child " << i;
      EXPECT_NEAR(kids[i]->screenRect().width, c.width[i], 0.01f) << "child " << i;
      EXPECT_NEAR(FromTopLeft(kids[i]).y, 0, 0.01f);
    }
    TearDown();
  }
}

// Controlled heights come from what each child prefers, not from the 50 it was made with. The
// label starts after the top padding at 10 and is 120 high, so the next child starts at 10 + 120 +
// 20 = 150. The spacing counts even though that child has no height.
TEST_F(LayoutGroupTest, AColumnStacksDownwardAndSizesTextToItsContent) {
  ui::RectTransform* panel = Panel({300, 600});
  auto* column = panel->gameObject().AddComponent<ui::VerticalLayoutGroup>();
  column->spacing = 20;
  column->padding = {0, 0, 10, 0};
  column->childControlHeight = true;
  column->childForceExpandHeight = false;
  column->childControlWidth = true;
  auto kids = Kids(panel, 2, {100, 50});
  auto* label = kids[0]->gameObject().AddComponent<ui::Text>();
  label->text = "两行\n文字";
  label->fontSize = 50;
  Layout();
  EXPECT_NEAR(FromTopLeft(kids[0]).y, 10, 0.01f);
  EXPECT_NEAR(kids[0]->screenRect().height, 120, 0.01f) << "two lines of 1.2 x 50";
  EXPECT_NEAR(kids[0]->screenRect().width, 300, 0.01f) << "force-expanded across";
  EXPECT_NEAR(FromTopLeft(kids[1]).y, 150, 0.01f);
  EXPECT_NEAR(kids[1]->screenRect().height, 0, 0.01f) << "a bare child prefers nothing";
}

}  // namespace
}  // namespace bistro::testing
