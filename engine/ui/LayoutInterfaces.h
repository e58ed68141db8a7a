#pragma once
// The layout contracts. Axis 0 is the width, axis 1 the height.
//  - A layout element reports the sizes it wants: min, preferred and
//    flexible (a share of the space left over); -1 means no opinion.
//    Among the elements on one object the highest priority with an opinion
//    wins, and equal priorities take the largest value (LayoutUtility).
//  - A layout controller places rect transforms: a layout group its
//    children, a self controller (content size fitter) its own rect.
//  - A layout ignorer may take its object out of its parent's layout.
namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minSize(int axis) const = 0;
  virtual float preferredSize(int axis) const = 0;
  virtual float flexibleSize(int axis) const = 0;
  virtual int layoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  // Widths are set for the whole tree before heights, since a height (of
  // wrapped text) may depend on a width.
  virtual void SetLayout(int axis) = 0;
  // The next pass writes every placement, even those that did not change.
  virtual void SetLayoutDirty() = 0;

 private:
  friend class CanvasUpdateRegistry;
  bool queued_ = false;  // waiting in the UI update's queue
};

// Sets its own rect; runs before a layout group on the same object.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
