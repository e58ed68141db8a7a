/*
 * Holds the settings of a grid layout and registers names for their enum values. Getters read the
 * fields directly, while setters are kept out of line because each must also announce its change
 * to the layout. The two protected overrides do the work for the base class, one axis at a time:
 * one measures the grid, the other places the children.
 */
#pragma once
// Children in a grid of equal cells, filled along the start axis from the
// start corner. The column (or row) count is fixed by the constraint, or
// as many as fit the padded rect when flexible.
#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  // The order is relied on: odd values are right corners and values from 2 up are lower ones,
  // which the placing code tests by % 2 and / 2. LowerLeft is 2, so 2 % 2 = 0 means left and 2 / 2
  // = 1 means lower.
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner);
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis axis);
  const Vector2& cellSize() const { return cellSize_; }
  void SetCellSize(const Vector2& size);
  const Vector2& spacing() const { return spacing_; }
  void SetSpacing(const Vector2& spacing);
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint constraint);
  // At least 1.
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count);

 protected:
  AxisInput CalculateLayoutInput(int axis) const override;
  void SetChildrenAlongAxis(int axis) override;

 private:
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  // Used by the two fixed constraints alone; the setter keeps it at 1 or more, since it divides
  // the child count.
  int constraintCount_ = 2;
};

ENGINE_REGISTER_ENUM(GridLayoutGroup::Corner, {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                               {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                               {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                               {"LowerRight", GridLayoutGroup::Corner::LowerRight}})
ENGINE_REGISTER_ENUM(GridLayoutGroup::Axis, {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                                             {"Vertical", GridLayoutGroup::Axis::Vertical}})
ENGINE_REGISTER_ENUM(GridLayoutGroup::Constraint, {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                                   {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                                   {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}})

}  // namespace engine
