#pragma once
// Children in a row, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  AxisInput CalculateLayoutInput(int axis) const override { return CalcAlongAxis(axis, false); }
  void SetChildrenAlongAxis(int axis) override { LayOutAlongAxis(axis, false); }
};

}  // namespace engine
