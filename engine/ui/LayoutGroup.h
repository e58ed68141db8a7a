#pragma once
// Base of the layout groups: places the active children of its object
// (those not ignoring layout) inside its rect, less the padding, and reports
// the size they need as a layout element.
//
// When layout runs (CanvasUpdateRegistry, once queued): a group writes a
// child's anchors, size and position on an axis only when they differ from
// what it wrote there last, or when it was marked dirty (enabled, settings
// changed, LayoutRebuilder::MarkLayoutForRebuild). So layout follows every
// change of the children, and a child that code moves stays put until its
// computed placement changes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(const RectOffset& padding);
  // Where the children sit when they do not fill the rect.
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment);

  float minSize(int axis) const override { return CalculateLayoutInput(axis).min; }
  float preferredSize(int axis) const override { return CalculateLayoutInput(axis).preferred; }
  float flexibleSize(int axis) const override { return CalculateLayoutInput(axis).flexible; }
  int layoutPriority() const override { return 0; }

  void SetLayout(int axis) final;
  void SetLayoutDirty() override { dirty_[0] = dirty_[1] = true; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  LayoutGroup() = default;

  struct AxisInput {
    float min = 0, preferred = 0, flexible = 0;
  };
  virtual AxisInput CalculateLayoutInput(int axis) const = 0;
  virtual void SetChildrenAlongAxis(int axis) = 0;

  RectTransform* rectTransform() const;
  // The children it places, in order. Refilled by each call: a caller
  // holds it only until its next call on this group.
  const std::vector<RectTransform*>& rectChildren() const;
  float GetAlignmentOnAxis(int axis) const;
  // Where a block of children of that size starts, from the padded edge.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Places a child `pos` from the left (axis 0) or top (axis 1) edge,
  // keeping its size, or with the given size.
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor = 1);
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor);
  // Marks dirty and queues from a settings setter.
  void SettingsChanged();

 private:
  struct Written {
    Handle child;
    int axis;
    float position, size;
    int pass;
  };
  void Place(RectTransform* child, int axis, float pos, const float* size, float scaleFactor);

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  bool dirty_[2] = {true, true};
  std::vector<Written> written_;
  mutable std::vector<RectTransform*> rectChildren_;
  int pass_ = 0;
};

}  // namespace engine
