#pragma once
// A value between a minimum and a maximum, shown by a fill rect (its anchors
// span the filled part, or a filled image's fill amount) and a handle, and
// set by pressing or dragging along it. The drag starts at once, with no
// threshold.
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {


class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // Raised with the new value when it changes.
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The value as a fraction of the range, in [0, 1].
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);
  float minValue() const { return minValue_; }
  void SetMinValue(float value);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);
  RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(Ref<RectTransform> rect);
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(Ref<RectTransform> rect);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

  void OnEnable() override;

 private:
  void Set(float value, bool sendCallback);
  float Clamp(float value) const;
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  bool MayDrag(const PointerEventData& eventData) const;
  void UpdateDrag(const PointerEventData& eventData);
  void UpdateVisuals();

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  Vector2 offset_{0, 0};
};

ENGINE_REGISTER_ENUM(Slider::Direction, {{"LeftToRight", Slider::Direction::LeftToRight},
                                         {"RightToLeft", Slider::Direction::RightToLeft},
                                         {"BottomToTop", Slider::Direction::BottomToTop},
                                         {"TopToBottom", Slider::Direction::TopToBottom}})

}  // namespace engine
