#pragma once
// A scroll view: dragging moves its content inside the viewport (its own
// rect when none is set), along the axes it allows.
//
// Movement: unrestricted; clamped (the content never leaves a gap at an
// edge of the viewport); or elastic (it may be pulled past an edge, against
// a pull that grows with the overshoot, and springs back within about
// `elasticity` seconds once released). Released with inertia, the content
// goes on at the drag's velocity, which decays by decelerationRate each
// second. Content smaller than the viewport counts as filling it, grown
// away from its pivot, so it does not scroll. All of this runs on unscaled
// time in LateUpdate; onValueChanged reports the normalized position after
// each change.
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Event<Vector2> onValueChanged;

  RectTransform* content() const { return content_.Get(); }
  void SetContent(Ref<RectTransform> content) { content_ = content; }
  RectTransform* viewport() const { return viewport_.Get(); }
  void SetViewport(Ref<RectTransform> viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  // The share of velocity kept after one second, in [0, 1].
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = Clamp01(rate); }
  // Of the content's anchored position, in UI units per second.
  const Vector2& velocity() const { return velocity_; }
  void SetVelocity(const Vector2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  // 0 at the left (bottom) end of the content, 1 at the right (top) end.
  Vector2 normalizedPosition() const { return {normalizedPosition(0), normalizedPosition(1)}; }
  void SetNormalizedPosition(const Vector2& position);
  float horizontalNormalizedPosition() const { return normalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() const { return normalizedPosition(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  // The viewport, or this object's rect.
  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min{0, 0}, max{0, 0};
    Vector2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  // Both in the view rect's space.
  Bounds ViewBounds() const;
  Bounds ContentBounds(const Bounds& view) const;
  void UpdateBounds();
  // How far the content must move (after moving by delta) to close the gaps
  // at the viewport's edges.
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  float normalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  Vector2 velocity_{0, 0};
  bool dragging_ = false;
  Vector2 pointerStartLocalCursor_{0, 0};
  Vector2 contentStartPosition_{0, 0};
  Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_{0, 0};
};

ENGINE_REGISTER_ENUM(ScrollRect::MovementType, {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                                {"Elastic", ScrollRect::MovementType::Elastic},
                                                {"Clamped", ScrollRect::MovementType::Clamped}})

}  // namespace engine
