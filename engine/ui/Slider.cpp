/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. Pointer
 * input runs from OnPointerDown or OnDrag through UpdateDrag, which turns a screen point into a
 * fraction of the track, then through SetNormalizedValue into Set. Set is the one place that
 * changes value_: it clamps, redraws and then notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(Slider, Selectable) {
  // Bounded so that the span between the ends stays finite.
  c.Property("minValue", &Slider::minValue, &Slider::SetMinValue, {-1e6f, 1e6f, 0});
  c.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue, {-1e6f, 1e6f, 1});
  c.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
  c.Property("direction", &Slider::direction, &Slider::SetDirection);
  // Uses the silent setter, so writing this property raises no onValueChanged; writing the range
  // or wholeNumbers does if it alters the value.
  c.Property("value", &Slider::value, &Slider::SetValueWithoutNotify, {-1e6f, 1e6f, 0});
  c.Property("fillRect", [](const Slider* s) { return Ref<RectTransform>(s->fillRect()); }, &Slider::SetFillRect);
  c.Property("handleRect", [](const Slider* s) { return Ref<RectTransform>(s->handleRect()); },
             &Slider::SetHandleRect);
}

float Slider::Clamp(float value) const {
  // The minimum may be above the maximum, and std::clamp needs ordered bounds. NaN becomes the
  // lower bound, as it would otherwise pass through and never equal value_.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float value, bool sendCallback) {
  const float v = Clamp(value);
  // An unchanged value can still need a redraw: 0.5 in 0 to 1 sits halfway, but once the maximum
  // is 2 it sits at a quarter.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A range that runs downwards works: from 10 to 0, the value 7.5 gives
  // -2.5 / -10 = 0.25.
  if (minValue_ == maxValue_) return 0;
  return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(normalized));
}

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
}
void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}
void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}
void Slider::SetFillRect(Ref<RectTransform> rect) {
  fillRect_ = rect;
  UpdateVisuals();
}
void Slider::SetHandleRect(Ref<RectTransform> rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fillRect_.Get()) {
    auto* image = fill->gameObject()->GetComponent<Image>();
    if (image && image->type() == Image::Type::Filled) {
      image->SetFillAmount(n);
    } else {
      // The anchors start at the full span, so the axis not in use is reset after a change of
      // direction. At n = 0.25 the fill covers 0 to 0.25, or 0.75 to 1 when reversed.
      Vector2 min(0, 0), max(1, 1);
      if (reversed())
        min[a] = 1 - n;
      else
        max[a] = n;
      fill->SetAnchorMin(min);
      fill->SetAnchorMax(max);
    }
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 min(0, 0), max(1, 1);
    min[a] = max[a] = reversed() ? 1 - n : n;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
  }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return isActiveAndEnabled() && IsInteractable() && eventData.button == InputButton::Left;
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // Returns before the base call, so a press that may not drag neither selects the slider nor
  // marks it as pressed.
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  offset_ = {0, 0};
  RectTransform* handle = handleRect_.Get();
  // Pressing the handle keeps the value; the drag moves it from there.
  Vector2 local;
  // The grab point within the handle is kept in offset_ for the whole drag. Without it the handle
  // would jump to put its pivot under the pointer.
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, eventData.enterEventCamera()) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, eventData.pressEventCamera(), local))
    offset_ = local;
  else
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  // Checked on each event, so a slider made non-interactable during a drag stops following the
  // pointer.
  if (MayDrag(eventData)) UpdateDrag(eventData);
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // The handle's track, or the fill's.
  RectTransform* track = nullptr;
  if (RectTransform* handle = handleRect_.Get()) track = dynamic_cast<RectTransform*>(handle->parent());
  if (!track)
    if (RectTransform* fill = fillRect_.Get()) track = dynamic_cast<RectTransform*>(fill->parent());
  if (!track) return;
  const Rect r = track->rect();
  const int a = axis();
  // Written as a negation so that a NaN size is refused along with zero and negative ones, before
  // the division below.
  if (!(r.size()[a] > 0)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, eventData.pressEventCamera(), local))
    return;
  // On a track 100 wide starting at -50, a pointer at 13 with an offset of 3 gives (13 + 50 - 3) /
  // 100 = 0.6, or 0.4 when reversed.
  const float t = Clamp01((local - r.position() - offset_)[a] / r.size()[a]);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

}  // namespace engine
