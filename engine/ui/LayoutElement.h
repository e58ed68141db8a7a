#pragma once
// Overrides the sizes its object asks of a layout group (-1 leaves a size to
// the other elements), at a higher priority than graphics and groups, or
// takes the object out of its parent's layout.
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore) {
    ignoreLayout_ = ignore;
    Changed();
  }
  float minWidth() const { return min_[0]; }
  void SetMinWidth(float v) {
    min_[0] = v;
    Changed();
  }
  float minHeight() const { return min_[1]; }
  void SetMinHeight(float v) {
    min_[1] = v;
    Changed();
  }
  float preferredWidth() const { return preferred_[0]; }
  void SetPreferredWidth(float v) {
    preferred_[0] = v;
    Changed();
  }
  float preferredHeight() const { return preferred_[1]; }
  void SetPreferredHeight(float v) {
    preferred_[1] = v;
    Changed();
  }
  float flexibleWidth() const { return flexible_[0]; }
  void SetFlexibleWidth(float v) {
    flexible_[0] = v;
    Changed();
  }
  float flexibleHeight() const { return flexible_[1]; }
  void SetFlexibleHeight(float v) {
    flexible_[1] = v;
    Changed();
  }
  int layoutPriority() const override { return layoutPriority_; }
  void SetLayoutPriority(int priority) {
    layoutPriority_ = priority;
    Changed();
  }

  float minSize(int axis) const override { return min_[axis]; }
  float preferredSize(int axis) const override { return preferred_[axis]; }
  float flexibleSize(int axis) const override { return flexible_[axis]; }

  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }

 private:
  // Queues the layouts that read these values.
  void Changed();

  bool ignoreLayout_ = false;
  float min_[2] = {-1, -1};
  float preferred_[2] = {-1, -1};
  float flexible_[2] = {-1, -1};
  int layoutPriority_ = 1;
};

}  // namespace engine
