/*
 * Places children one axis at a time and remembers each placement, so that an unchanged one is not
 * written again. SetLayout calls the derived class's SetChildrenAlongAxis, and the
 * SetChildAlongAxis calls made there end in Place, which checks written_ and the axis's dirty
 * flag. SetLayout then drops the records this pass did not reach and clears the flag. Enabling the
 * group or changing a setting sets both flags and queues a layout.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(LayoutGroup, Behaviour) {
  c.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding);
  c.Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
  padding_ = padding;
  SettingsChanged();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  childAlignment_ = alignment;
  SettingsChanged();
}

void LayoutGroup::SettingsChanged() {
  // Both calls are needed: queueing alone would let Place skip unchanged placements, and the flags
  // alone would not start a layout.
  SetLayoutDirty();
  LayoutRebuilder::SetDirty(rectTransform());
}

void LayoutGroup::OnEnable() {
  CanvasUpdateRegistry::Current().RegisterLayout(this);
  SettingsChanged();
}

// The parent's group no longer counts this one's sizes.
void LayoutGroup::OnDisable() { LayoutRebuilder::SetDirty(rectTransform()); }

RectTransform* LayoutGroup::rectTransform() const { return gameObject()->rectTransform(); }

const std::vector<RectTransform*>& LayoutGroup::rectChildren() const {
  rectChildren_.clear();
  for (Transform* child : transform()->children()) {
    RectTransform* rt = child->asRectTransform();
    if (rt && rt->gameObject()->activeInHierarchy() && !LayoutUtility::IgnoresLayout(rt)) rectChildren_.push_back(rt);
  }
  return rectChildren_;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // Reads the enum as row * 3 + column: 5 is column 2, row 1, which gives 1 across and 0.5 down.
  const int a = static_cast<int>(childAlignment_);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float padded = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const float available = rectTransform()->rect().size()[axis];
  // With width 200, padding 10 left and 20 right, and children taking 100, the surplus is 70, so
  // centred children start at 10 + 35 = 45 from the rect's own edge. Children that are too large
  // make it negative, and centred ones then overflow both sides.
  const float surplus = available - (requiredSpaceWithoutPadding + padded);
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor) {
  Place(child, axis, pos, nullptr, scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor) {
  Place(child, axis, pos, &size, scaleFactor);
}

void LayoutGroup::Place(RectTransform* child, int axis, float pos, const float* size, float scaleFactor) {
  // Both anchors end up at one point on this axis, where sizeDelta is the size itself.
  const float extent = size ? *size : child->sizeDelta()[axis];
  const float pivot = child->pivot()[axis];
  // Measured from the parent's left or top edge: anchors there.
  const float anchor = axis == 0 ? 0.0f : 1.0f;
  // Gives the pivot's position, with y pointing up: pos 10, extent 40 and pivot 0.5 give 30
  // across, or -30 down.
  const float position = axis == 0 ? pos + extent * pivot * scaleFactor : -pos - extent * (1 - pivot) * scaleFactor;
  auto it = std::find_if(written_.begin(), written_.end(),
                         [&](const Written& w) { return w.child == child->handle() && w.axis == axis; });
  // Position and size are compared with the last write, but anchors with the child's present ones,
  // so changed anchors are put back. Must come before the insert below, whose zeros could match a
  // real placement.
  const bool same = it != written_.end() && it->position == position && it->size == extent &&
                    child->anchorMin()[axis] == anchor && child->anchorMax()[axis] == anchor;
  if (it == written_.end()) it = written_.insert(written_.end(), Written{child->handle(), axis, 0, 0, 0});
  // Stamped before the early return, or SetLayout would forget children that did not change.
  it->pass = pass_;
  if (same && !dirty_[axis]) return;
  it->position = position;
  it->size = extent;
  Vector2 min = child->anchorMin(), max = child->anchorMax();
  min[axis] = anchor;
  max[axis] = anchor;
  if (min != child->anchorMin()) child->SetAnchorMin(min);
  if (max != child->anchorMax()) child->SetAnchorMax(max);
  if (size) {
    Vector2 delta = child->sizeDelta();
    delta[axis] = *size;
    if (delta != child->sizeDelta()) child->SetSizeDelta(delta);
  }
  Vector2 anchored = child->anchoredPosition();
  anchored[axis] = position;
  // Written after the anchors, since it is measured from them.
  child->SetAnchoredPosition(anchored);
}

void LayoutGroup::SetLayout(int axis) {
  if (!rectTransform()) return;
  ++pass_;
  SetChildrenAlongAxis(axis);
  // Forget children that left, so one that comes back is placed again.
  written_.erase(std::remove_if(written_.begin(), written_.end(),
                                [&](const Written& w) { return w.axis == axis && w.pass != pass_; }),
                 written_.end());
  // Cleared only after Place has read it, and for this axis alone, as the other has its own pass.
  dirty_[axis] = false;
}

}  // namespace engine
