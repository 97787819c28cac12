/*
 * Places children in equal cells, whatever their own sizes. Arrange first settles how many columns
 * and rows there are, then how many of them the children occupy, aligns that occupied block in the
 * padded rectangle, and finally turns each child's index into a cell. Positions count from the
 * left and top edges, so the other start corners are handled by mirroring the cell index.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/core/component_impl.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace bistro {

using Grid = ui::GridLayoutGroup;

const std::vector<std::pair<Grid::Corner, const char*>>& EnumNames<Grid::Corner>::Table() {
  static const std::vector<std::pair<Grid::Corner, const char*>> t = {{Grid::Corner::UpperLeft, "UpperLeft"},
                                                                      {Grid::Corner::UpperRight, "UpperRight"},
                                                                      {Grid::Corner::LowerLeft, "LowerLeft"},
                                                                      {Grid::Corner::LowerRight, "LowerRight"}};
  return t;
}
const std::vector<std::pair<Grid::Axis, const char*>>& EnumNames<Grid::Axis>::Table() {
  static const std::vector<std::pair<Grid::Axis, const char*>> t = {{Grid::Axis::Horizontal, "Horizontal"},
                                                                    {Grid::Axis::Vertical, "Vertical"}};
  return t;
}
const std::vector<std::pair<Grid::Constraint, const char*>>& EnumNames<Grid::Constraint>::Table() {
  static const std::vector<std::pair<Grid::Constraint, const char*>> t = {
      {Grid::Constraint::Flexible, "Flexible"},
      {Grid::Constraint::FixedColumnCount, "FixedColumnCount"},
      {Grid::Constraint::FixedRowCount, "FixedRowCount"}};
  return t;
}

namespace ui {

void GridLayoutGroup::Arrange(const Vector2& size, const std::vector<LayoutChild>& children) {
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const int fixed = std::max(1, constraintCount);
  // Counts the cells that fit on an axis. The last cell needs no gap after it, so one spacing is
  // added back: size 320, no padding, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001
  // keeps an exact fit from being rounded down to 2.
  auto fitting = [&](int axis) {
    float step = cellSize[axis] + spacing[axis];
    // Cells that do not advance would all fit, and dividing by this step would fail; the huge
    // count is clamped to the number of children below.
    if (step <= 0) return INT_MAX;
    return std::max(1, static_cast<int>(std::floor((size[axis] - PaddingTotal(axis) + spacing[axis] + 0.001f) / step)));
  };
  int columns, rows;
  if (constraint == Constraint::FixedColumnCount) {
    columns = fixed;
    // Division rounded up: 7 children in 3 columns give 6 / 3 + 1 = 3 rows.
    rows = (n - 1) / columns + 1;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    columns = (n - 1) / rows + 1;
  } else {
    columns = fitting(0);
    rows = fitting(1);
  }

  // Relies on the order of Corner: the remainder is 1 for the right corners and the quotient is 1
  // for the lower ones, so LowerLeft (2) gives 0 and 1.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, usedColumns, usedRows;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = columns;
    // Empty columns do not count: with room for 5 but only 3 children the block is 3 wide, and
    // alignment centres those 3.
    usedColumns = std::clamp(columns, 1, n);
    usedRows = std::clamp(rows, 1, (n - 1) / perMainAxis + 1);
  } else {
    perMainAxis = rows;
    usedRows = std::clamp(rows, 1, n);
    usedColumns = std::clamp(columns, 1, (n - 1) / perMainAxis + 1);
  }
  Vector2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                   usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  Vector2 start{StartOffset(0, required.x, size), StartOffset(1, required.y, size)};

  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors the column: of 3 used columns, index 0 becomes 2.
    if (cornerX == 1) x = usedColumns - 1 - x;
    if (cornerY == 1) y = usedRows - 1 - y;
    RectTransform& rt = *children[i].rect;
    SetChildAlongAxis(rt, 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(rt, 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace ui
}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ui::GridLayoutGroup)
