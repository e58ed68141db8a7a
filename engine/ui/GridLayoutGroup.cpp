/*
 * Computes the size a grid asks for and places its children, one axis per call.
 * CalculateLayoutInput turns the child count and constraint into columns or rows;
 * SetChildrenAlongAxis derives the cell counts afresh and gives each child its cell. With a
 * flexible constraint the rows depend on the rect's width, so the width must be settled before the
 * vertical input is calculated. Each setter reports its change through SettingsChanged.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using Grid = GridLayoutGroup;

ENGINE_REGISTER_CLASS(GridLayoutGroup, LayoutGroup) {
  c.Property("startCorner", &Grid::startCorner, &Grid::SetStartCorner);
  c.Property("startAxis", &Grid::startAxis, &Grid::SetStartAxis);
  c.Property("cellSize", &Grid::cellSize, &Grid::SetCellSize);
  c.Property("spacing", &Grid::spacing, &Grid::SetSpacing);
  c.Property("constraint", &Grid::constraint, &Grid::SetConstraint);
  // Columns or rows; a count near the int limit overflows the rows it divides into.
  c.Property("constraintCount", &Grid::constraintCount, &Grid::SetConstraintCount, {1, 1000, 2});
}

void Grid::SetStartCorner(Corner corner) {
  startCorner_ = corner;
  SettingsChanged();
}
void Grid::SetStartAxis(Axis axis) {
  startAxis_ = axis;
  SettingsChanged();
}
void Grid::SetCellSize(const Vector2& size) {
  cellSize_ = size;
  SettingsChanged();
}
void Grid::SetSpacing(const Vector2& spacing) {
  spacing_ = spacing;
  SettingsChanged();
}
void Grid::SetConstraint(Constraint constraint) {
  constraint_ = constraint;
  SettingsChanged();
}
void Grid::SetConstraintCount(int count) {
  // Keeps the count a valid divisor: 0 or a negative becomes 1.
  constraintCount_ = std::max(count, 1);
  SettingsChanged();
}

namespace {

// Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// How many cells of that pitch fit the length; all of them when the pitch is
// not positive.
int CellsThatFit(float length, float cell, float spacing) {
  if (cell + spacing <= 0) return INT_MAX;
  // A row of n cells has n - 1 gaps, so one gap is added to the length before dividing: 320 with
  // cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 absorbs float rounding, and one
  // cell is counted even where none fits.
  return std::max(1, static_cast<int>(std::floor((length + spacing + 0.001f) / (cell + spacing))));
}

}  // namespace

LayoutGroup::AxisInput Grid::CalculateLayoutInput(int axis) const {
  const int count = static_cast<int>(rectChildren().size());
  if (axis == 0) {
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
      minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
      // Prefers a roughly square grid: 7 children ask for 3 columns, with a minimum of 1.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pitch = cellSize_.x + spacing_.x;
    const float padded = static_cast<float>(padding().horizontal());
    return {padded + pitch * static_cast<float>(minColumns) - spacing_.x,
            padded + pitch * static_cast<float>(preferredColumns) - spacing_.x, -1};
  }
  int rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    rows = CeilDiv(count, constraintCount_);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraintCount_;
  } else {
    const RectTransform* rt = rectTransform();
    const float width = (rt ? rt->rect().width : 0) - static_cast<float>(padding().horizontal());
    // The cap at the child count also brings down the INT_MAX of a pitch that is not positive.
    rows = CeilDiv(count, std::max(1, std::min(CellsThatFit(width, cellSize_.x, spacing_.x), std::max(count, 1))));
  }
  const float space =
      static_cast<float>(padding().vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
  return {space, space, -1};
}

void Grid::SetChildrenAlongAxis(int axis) {
  const std::vector<RectTransform*>& children = rectChildren();
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  const Rect r = rectTransform()->rect();
  int cellsX = 1, cellsY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellsX = constraintCount_;
    cellsY = CeilDiv(count, cellsX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellsY = constraintCount_;
    cellsX = CeilDiv(count, cellsY);
  } else {
    cellsX = CellsThatFit(r.width - static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
    cellsY = CellsThatFit(r.height - static_cast<float>(padding().vertical()), cellSize_.y, spacing_.y);
  }
  const bool horizontal = startAxis_ == Axis::Horizontal;
  // Limited to cells in use, so 3 children filling rows under a fixed count of 5 columns are
  // aligned as 3. std::clamp needs its bounds in order, which the return on no children ensures.
  const int perMainAxis = std::clamp(horizontal ? cellsX : cellsY, 1, count);
  const int crossCount = std::clamp(horizontal ? cellsY : cellsX, 1, CeilDiv(count, perMainAxis));
  const int actual[2] = {horizontal ? perMainAxis : crossCount, horizontal ? crossCount : perMainAxis};
  const float cell = cellSize_[axis], gap = spacing_[axis];
  const float required = static_cast<float>(actual[axis]) * cell + static_cast<float>(actual[axis] - 1) * gap;
  const float start = GetStartOffset(axis, required);
  // The start corner: right for odd corners on x, lower for the lower ones on y.
  const bool reversed = axis == 0 ? static_cast<int>(startCorner_) % 2 == 1 : static_cast<int>(startCorner_) / 2 == 1;
  for (int i = 0; i < count; ++i) {
    const bool alongMain = (axis == 0) == horizontal;
    // Along the start axis the index cycles; across it, it steps after each full line. With rows
    // of 3, child 5 is in column 2, row 1; a right start corner turns column 2 into 3 - 1 - 2 = 0.
    int index = alongMain ? i % perMainAxis : i / perMainAxis;
    if (reversed) index = actual[axis] - 1 - index;
    SetChildAlongAxis(children[static_cast<size_t>(i)], axis, start + (cell + gap) * static_cast<float>(index), cell, 1);
  }
}

}  // namespace engine
