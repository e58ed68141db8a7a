/*
 * Resizes a rect, one axis at a time, to its minimum or preferred layout size, remembering the
 * last size written so that an unchanged answer costs no write.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(ContentSizeFitter, Behaviour) {
  c.Property("horizontalFit", &ContentSizeFitter::horizontalFit, &ContentSizeFitter::SetHorizontalFit);
  c.Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::SetVerticalFit);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  fit_[0] = mode;
  SettingsChanged();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  fit_[1] = mode;
  SettingsChanged();
}

void ContentSizeFitter::SettingsChanged() {
  // Makes the next layout write even a size equal to the last one, as the rect may have changed
  // while the axis was unconstrained.
  SetLayoutDirty();
  LayoutRebuilder::SetDirty(gameObject()->rectTransform());
}

void ContentSizeFitter::OnEnable() {
  CanvasUpdateRegistry::Current().RegisterLayout(this);
  SettingsChanged();
}

void ContentSizeFitter::SetLayout(int axis) {
  RectTransform* rt = gameObject()->rectTransform();
  if (!rt || fit_[axis] == FitMode::Unconstrained) return;
  const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                    : LayoutUtility::GetPreferredSize(rt, axis);
  // After 120 is written, another 120 is skipped, so a size set elsewhere stays until the request
  // changes or the axis is dirty.
  if (size == written_[axis] && !dirty_[axis]) return;
  written_[axis] = size;
  dirty_[axis] = false;
  rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
