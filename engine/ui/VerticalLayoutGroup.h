#pragma once
// Children in a column, top to bottom.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  AxisInput CalculateLayoutInput(int axis) const override { return CalcAlongAxis(axis, true); }
  void SetChildrenAlongAxis(int axis) override { LayOutAlongAxis(axis, true); }
};

}  // namespace engine
