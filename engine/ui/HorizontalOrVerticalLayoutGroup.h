#pragma once
// Children in a row or a column: along the main axis one after another with
// spacing, sized between their min and preferred sizes by the room there is
// and given shares of any room left by their flexible sizes; across it each
// fills or is aligned in the padded rect. Without size control a child keeps
// its own size; force-expand gives every child a flexible size of at least 1.
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  bool childForceExpandWidth() const { return childForceExpand_[0]; }
  void SetChildForceExpandWidth(bool expand);
  bool childForceExpandHeight() const { return childForceExpand_[1]; }
  void SetChildForceExpandHeight(bool expand);
  bool childControlWidth() const { return childControl_[0]; }
  void SetChildControlWidth(bool control);
  bool childControlHeight() const { return childControl_[1]; }
  void SetChildControlHeight(bool control);
  // Whether the children's local scale counts in their sizes.
  bool childScaleWidth() const { return childScale_[0]; }
  void SetChildScaleWidth(bool scale);
  bool childScaleHeight() const { return childScale_[1]; }
  void SetChildScaleHeight(bool scale);

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  AxisInput CalcAlongAxis(int axis, bool isVertical) const;
  void LayOutAlongAxis(int axis, bool isVertical);

 private:
  LayoutSizes GetChildSizes(const RectTransform* child, int axis) const;

  float spacing_ = 0;
  bool childForceExpand_[2] = {true, true};
  bool childControl_[2] = {true, true};
  bool childScale_[2] = {false, false};
};

}  // namespace engine
