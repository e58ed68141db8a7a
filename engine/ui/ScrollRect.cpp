/*
 * Moves a content rect under a view by dragging, gliding and springing back, and reports its
 * scroll position. OnBeginDrag records where the pointer and content start, OnDrag places the
 * content from those, and LateUpdate does the rest of the motion once the drag is over. All of
 * them measure view and content as boxes in the view's space, kept in viewBounds_ and
 * contentBounds_, which must be refreshed with UpdateBounds before CalculateOffset is used. While
 * dragging, LateUpdate also tracks the velocity that the glide later starts from.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(ScrollRect, Behaviour) {
  c.Property("content", [](const ScrollRect* s) { return Ref<RectTransform>(s->content()); }, &ScrollRect::SetContent);
  c.Property("viewport", [](const ScrollRect* s) { return Ref<RectTransform>(s->viewport()); },
             &ScrollRect::SetViewport);
  c.Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal);
  c.Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical);
  c.Property("movementType", &ScrollRect::movementType, &ScrollRect::SetMovementType);
  c.Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity, {0, 10, 0.1f});
  c.Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia);
  c.Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::SetDecelerationRate, {0, 1, 0.135f});
}

namespace {

// The pull against dragging past an edge: the content follows less and
// less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
  // An empty view gives no pull; the test also catches NaN and keeps the division below valid.
  if (!(viewSize > 0)) return 0;
  // The result nears viewSize but never reaches it: a pull of 100 on a view of 100 gives (1 - 1 /
  // 1.55) * 100, about 35.5.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target; velocity is updated.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when the elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without calling it. The caller must pass a dt above 0, as the clamp below
  // divides by it.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return gameObject()->rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = viewRect();
  if (!view) return {};
  const Rect r = view->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds(const Bounds& view) const {
  const RectTransform* c = content_.Get();
  const RectTransform* v = viewRect();
  if (!c || !v) return {};
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  // Taking the extremes of all four corners gives a box that also encloses rotated or scaled
  // content.
  for (const Vector3& world : c->GetWorldCorners()) {
    const Vector2 p(v->InverseTransformPoint(world));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  // Content smaller than the view fills it, grown away from its pivot.
  Vector2 size = b.size(), centre = (b.min + b.max) * 0.5f;
  const Vector2 excess = view.size() - size;
  for (int axis = 0; axis < 2; ++axis)
    if (excess[axis] > 0) {
      // With a view of 100, content of 60 and pivot 1, the centre moves by -20 and the size
      // becomes 100, so the maximum edge stays where it was.
      centre[axis] -= excess[axis] * (c->pivot()[axis] - 0.5f);
      size[axis] = view.size()[axis];
    }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

void ScrollRect::UpdateBounds() {
  viewBounds_ = ViewBounds();
  contentBounds_ = ContentBounds(viewBounds_);
}

// The correction that would close a gap between content and view edge after the content moved by
// delta; zero on an axis that is switched off or has no gap.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset(0, 0);
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
  constexpr float kSlack = 0.001f;
  if (horizontal_) {
    // Content whose left edge lies 15 inside the view gives a minOffset of -15, which moves it
    // back left.
    const float minOffset = viewBounds_.min.x - min.x, maxOffset = viewBounds_.max.x - max.x;
    if (minOffset < -kSlack)
      offset.x = minOffset;
    else if (maxOffset > kSlack)
      offset.x = maxOffset;
  }
  if (vertical_) {
    const float minOffset = viewBounds_.min.y - min.y, maxOffset = viewBounds_.max.y - max.y;
    if (maxOffset > kSlack)
      offset.y = maxOffset;
    else if (minOffset < -kSlack)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.Get();
  if (!c) return;
  const Vector2 current = c->anchoredPosition();
  // An axis that is switched off keeps its position, whatever the caller worked out.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  // Pressing on gliding content stops it, even if no drag follows.
  if (eventData.button == InputButton::Left) velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  UpdateBounds();
  pointerStartLocalCursor_ = {0, 0};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                           eventData.pressEventCamera(), pointerStartLocalCursor_);
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                eventData.pressEventCamera(), local))
    return;
  UpdateBounds();
  // Counted from the start of the drag rather than from the last event, so the steps add up no
  // error.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
  // The bounds were measured at the content's present position, so the offset is asked for the
  // move from there.
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    const Vector2 view = viewBounds_.size();
    // The offset has put the content exactly on the edge; this lets part of the pull back in.
    // Pulled 100 past the edge of a view of 100, it rests about 35.5 past it.
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view[axis]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.Get();
  if (!c) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({0, 0});
  if (dt > 0 && !dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, dt);
        // Slow remains are cut to zero so that the motion comes to an end.
        if (std::abs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia_) {
        // The power of dt makes the slowing independent of the frame rate: at a rate of 0.135, a
        // velocity of 1000 is 135 after one second, however many frames that took.
        velocity_[axis] *= std::pow(decelerationRate_, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) {
      // The glide may have carried the new position past an edge, so the offset is worked out
      // again for it.
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dt > 0 && dragging_ && inertia_) {
    // Needs prevPosition_ from the last frame, so it must come before the update at the end. The
    // blend evens out jerky input: a dt of 0.02 takes in a fifth of the difference, and 0.1 or
    // more takes all of it.
    const Vector2 measured = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ += (measured - velocity_) * std::min(dt * 10, 1.0f);
  }
  if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || c->anchoredPosition() != prevPosition_) {
    onValueChanged.Raise(normalizedPosition());
    // Stored after the handlers ran, so a position they set through SetNormalizedPosition counts
    // as already reported.
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->anchoredPosition();
  }
}

void ScrollRect::OnDisable() {
  // A drag or glide under way must not carry on when the component is enabled again.
  dragging_ = false;
  velocity_ = {0, 0};
}

float ScrollRect::normalizedPosition(int axis) const {
  const Bounds view = ViewBounds();
  const Bounds content = ContentBounds(view);
  const float hidden = content.size()[axis] - view.size()[axis];
  // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
  if (hidden <= 0.001f) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
  // A view from 0 to 100 over content from -50 to 250 hides 200 and gives 50 / 200 = 0.25.
  return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  SetNormalizedPosition(position.x, 0);
  SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.Get();
  if (!c) return;
  UpdateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // The reverse of normalizedPosition: 0.25 with 200 hidden puts the content's minimum 50 below
  // the view's.
  const float contentMin = viewBounds_.min[axis] - value * hidden;
  Vector2 anchored = c->anchoredPosition();
  // The shift is measured in the view's space and added to the anchored position as it is, which
  // fits a content parent with the view's rotation and scale.
  const float target = anchored[axis] + contentMin - contentBounds_.min[axis];
  if (std::abs(anchored[axis] - target) > 0.01f) {
    anchored[axis] = target;
    // Set directly rather than through SetContentAnchoredPosition, so it also moves an axis the
    // user cannot scroll.
    c->SetAnchoredPosition(anchored);
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

}  // namespace engine
