/*
 * Measures and places children for rows and columns with one set of code, told apart by
 * `isVertical` and the axis (0 for x, 1 for y). CalcAlongAxis sums the children's sizes on the
 * main axis and takes the largest across it. LayOutAlongAxis calls it again for the main axis and
 * turns the totals into positions and sizes. Both read a child through GetChildSizes, so measuring
 * and placing agree. The setters store a value and report the change through SettingsChanged.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using Group = HorizontalOrVerticalLayoutGroup;

ENGINE_REGISTER_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup) {
  c.Property("spacing", &Group::spacing, &Group::SetSpacing, {-1000, 1000, 0});
  c.Property("childForceExpandWidth", &Group::childForceExpandWidth, &Group::SetChildForceExpandWidth);
  c.Property("childForceExpandHeight", &Group::childForceExpandHeight, &Group::SetChildForceExpandHeight);
  c.Property("childControlWidth", &Group::childControlWidth, &Group::SetChildControlWidth);
  c.Property("childControlHeight", &Group::childControlHeight, &Group::SetChildControlHeight);
  c.Property("childScaleWidth", &Group::childScaleWidth, &Group::SetChildScaleWidth);
  c.Property("childScaleHeight", &Group::childScaleHeight, &Group::SetChildScaleHeight);
}

void Group::SetSpacing(float spacing) {
  spacing_ = spacing;
  SettingsChanged();
}
void Group::SetChildForceExpandWidth(bool expand) {
  childForceExpand_[0] = expand;
  SettingsChanged();
}
void Group::SetChildForceExpandHeight(bool expand) {
  childForceExpand_[1] = expand;
  SettingsChanged();
}
void Group::SetChildControlWidth(bool control) {
  childControl_[0] = control;
  SettingsChanged();
}
void Group::SetChildControlHeight(bool control) {
  childControl_[1] = control;
  SettingsChanged();
}
void Group::SetChildScaleWidth(bool scale) {
  childScale_[0] = scale;
  SettingsChanged();
}
void Group::SetChildScaleHeight(bool scale) {
  childScale_[1] = scale;
  SettingsChanged();
}

LayoutSizes Group::GetChildSizes(const RectTransform* child, int axis) const {
  LayoutSizes s;
  if (!childControl_[axis]) {
    // Equal min and preferred sizes keep an uncontrolled child out of the shrinking in
    // LayOutAlongAxis, since there is nothing to interpolate between.
    s.min = s.preferred = child->sizeDelta()[axis];
    s.flexible = 0;
  } else {
    s = LayoutUtility::GetSizes(child, axis);
  }
  if (childForceExpand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutGroup::AxisInput Group::CalcAlongAxis(int axis, bool isVertical) const {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  AxisInput total{combinedPadding, combinedPadding, 0};
  // True when the axis runs across the group: a row (`isVertical` false) gives false for x and
  // true for y, a column the reverse.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  // A child's scale is not watched, so sizes that count it are not kept.
  if (childScale_[axis]) LayoutUtility::ReadsUnwatched();
  const std::vector<RectTransform*>& children = rectChildren();
  for (const RectTransform* child : children) {
    LayoutSizes s = GetChildSizes(child, axis);
    // Scaling comes after force-expand has raised the flexible size, so a forced 1 at scale 2
    // weighs 2 in the total.
    if (childScale_[axis]) {
      const float scale = child->localScale()[axis];
      s = {s.min * scale, s.preferred * scale, s.flexible * scale};
    }
    if (alongOtherAxis) {
      total.min = std::max(s.min + combinedPadding, total.min);
      total.preferred = std::max(s.preferred + combinedPadding, total.preferred);
      total.flexible = std::max(s.flexible, total.flexible);
    } else {
      total.min += s.min + spacing_;
      total.preferred += s.preferred + spacing_;
      total.flexible += s.flexible;
    }
  }
  // The loop adds spacing after each child, so the last one is taken back. Padding 10, spacing 5
  // and children of 50 and 30 give 10 + 55 + 35 - 5 = 95. Without children the total stays at the
  // padding.
  if (!alongOtherAxis && !children.empty()) {
    total.min -= spacing_;
    total.preferred -= spacing_;
  }
  total.preferred = std::max(total.min, total.preferred);
  return total;
}

void Group::LayOutAlongAxis(int axis, bool isVertical) {
  const float size = rectTransform()->rect().size()[axis];
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const float alignment = GetAlignmentOnAxis(axis);
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  if (alongOtherAxis) {
    const float inner = size - combinedPadding;
    for (RectTransform* child : rectChildren()) {
      const LayoutSizes s = GetChildSizes(child, axis);
      const float scale = childScale_[axis] ? child->localScale()[axis] : 1.0f;
      // The inner max keeps the upper bound from falling below s.min, which std::clamp requires.
      // With size 100, padding 20, min 20 and preferred 50, a child gets 50, or the full inner 80
      // once it is flexible.
      const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      const float start = GetStartOffset(axis, required * scale);
      // An uncontrolled child keeps its size and is aligned inside its slot: a slot of 80, a child
      // of 50 and alignment 0.5 shift it by 15.
      if (childControl_[axis])
        SetChildAlongAxis(child, axis, start, required, scale);
      else
        SetChildAlongAxis(child, axis, start + (required - child->sizeDelta()[axis]) * alignment, scale);
    }
    return;
  }
  const AxisInput total = CalcAlongAxis(axis, isVertical);
  float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
  float flexibleMultiplier = 0;
  const float surplus = size - total.preferred;
  // Room beyond the preferred total either moves the whole block by the alignment, when no child
  // is flexible, or becomes a size per unit of flexibility.
  if (surplus > 0) {
    if (total.flexible == 0)
      pos = GetStartOffset(axis, total.preferred - combinedPadding);
    else if (total.flexible > 0)
      flexibleMultiplier = surplus / total.flexible;
  }
  // 0 gives children their min size and 1 their preferred: totals of 100 and 200 in a size of 150
  // give 0.5. Equal totals would divide by zero, so they take 0.
  const float minMaxLerp =
      total.min != total.preferred ? Clamp01((size - total.min) / (total.preferred - total.min)) : 0.0f;
  for (RectTransform* child : rectChildren()) {
    const LayoutSizes s = GetChildSizes(child, axis);
    const float scale = childScale_[axis] ? child->localScale()[axis] : 1.0f;
    const float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
    if (childControl_[axis])
      SetChildAlongAxis(child, axis, pos, childSize, scale);
    else
      SetChildAlongAxis(child, axis, pos + (childSize - child->sizeDelta()[axis]) * alignment, scale);
    // childSize is unscaled while the totals counted scale, so the step applies it here: size 50
    // at scale 2 with spacing 5 advances 105.
    pos += childSize * scale + spacing_;
  }
}

}  // namespace engine
