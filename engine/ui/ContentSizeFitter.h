#pragma once
// Sizes its own rect to what the layout elements on its object ask for
// (the min or the preferred size), per axis, keeping its anchors. Like a
// layout group it writes a size only when it differs from the one it wrote
// last, or when marked dirty.
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode mode);
  FitMode verticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode mode);

  void SetLayout(int axis) override;
  void SetLayoutDirty() override { dirty_[0] = dirty_[1] = true; }

  void OnEnable() override;

 private:
  void SettingsChanged();

  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
  bool dirty_[2] = {true, true};
  float written_[2] = {-1, -1};
};

ENGINE_REGISTER_ENUM(ContentSizeFitter::FitMode, {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                                  {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                                  {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}})

}  // namespace engine
