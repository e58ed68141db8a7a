/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position.
 * The rectangle is worked out on demand from the parent's, while the local position is written by
 * Place and must be written again down the tree whenever a parent rectangle changes. Place also
 * records what it wrote, so that AdoptTransformMove can tell a move made through the Transform
 * from its own. Changes that can alter a size are reported to LayoutRebuilder after the placing is
 * done.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

ENGINE_REGISTER_CLASS(RectTransform, Transform) {}

const RectTransform* RectTransform::rectParent() const { return parent() ? parent()->asRectTransform() : nullptr; }

Rect RectTransform::rect() const {
  Vector2 size = sizeDelta_;
  // Recurses up to the root. Under a parent 200 wide, anchors 0 to 1 with a size delta of -20 give
  // a width of 180.
  if (const RectTransform* p = rectParent()) size += p->rect().size() * (anchorMax_ - anchorMin_);
  const Vector2 corner = -pivot_ * size;
  return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::GetLocalRect() const {
  Rect r = rect();
  r.x += localPosition().x;
  r.y += localPosition().y;
  return r;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  return {Vector3(x0, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0), Vector3(x1, y0, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4 toWorld = localToWorldMatrix();
  for (Vector3& c : corners) c = Vector3(toWorld * Vector4(c, 1));
  return corners;
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* p = rectParent();
  if (!p) return {0, 0};
  const Rect parentRect = p->rect();
  const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect.position() + parentRect.size() * anchor;
}

void RectTransform::AdoptTransformMove() const {
  const Vector2 local(localPosition());
  // Still where Place put it, so the anchored position already holds. The exact comparison works
  // because Place records the very value it sets.
  if (local == placedLocal_) return;
  anchoredPosition_ = local - placedReference_;
  placedLocal_ = local;
}

Vector2 RectTransform::anchoredPosition() const {
  AdoptTransformMove();
  return anchoredPosition_;
}

void RectTransform::Place() {
  placedReference_ = AnchorReference();
  placedLocal_ = placedReference_ + anchoredPosition_;
  SetLocalPosition(Vector3(placedLocal_, localPosition().z));
}

void RectTransform::PlaceChildren() {
  for (Transform* child : children())
    if (RectTransform* rt = child->asRectTransform()) {
      // Place overwrites the local position, so a move not yet read must be taken in first or it
      // would be lost.
      rt->AdoptTransformMove();
      rt->Place();
      rt->PlaceChildren();
    }
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  anchoredPosition_ = v;
  Place();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  const bool changed = v != sizeDelta_;
  sizeDelta_ = v;
  // The object itself needs no placing: its pivot stays put and its edges move around it, which
  // shifts only the children's anchor references.
  PlaceChildren();
  if (changed) LayoutRebuilder::SetSizeDirty(this);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const RectTransform* p = rectParent();
  const float parentSize = p ? p->rect().size()[axis] : 0;
  Vector2 delta = sizeDelta_;
  // Solves rect() for the size delta: a size of 150 under a parent 200 wide with anchors 0 to 1
  // needs -50.
  delta[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
  SetSizeDelta(delta);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

void RectTransform::SetOffsetMin(const Vector2& v) {
  const Vector2 offset = v - offsetMin();
  // Worked out before sizeDelta_ changes, because offsetMin reads it. With size 100, pivot 0.5 and
  // position 0, moving the min from -50 to -30 gives position 10 and size 80, so the max stays at
  // 50.
  const Vector2 position = anchoredPosition() + offset * (Vector2(1) - pivot_);
  sizeDelta_ -= offset;
  SetAnchoredPosition(position);
  PlaceChildren();
  if (offset != Vector2(0)) LayoutRebuilder::SetSizeDirty(this);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 offset = v - offsetMax();
  const Vector2 position = anchoredPosition() + offset * pivot_;
  sizeDelta_ += offset;
  SetAnchoredPosition(position);
  PlaceChildren();
  if (offset != Vector2(0)) LayoutRebuilder::SetSizeDirty(this);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  AdoptTransformMove();
  const bool changed = v != anchorMin_;
  anchorMin_ = v;
  Place();
  PlaceChildren();
  if (changed) LayoutRebuilder::SetSizeDirty(this);
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  AdoptTransformMove();
  const bool changed = v != anchorMax_;
  anchorMax_ = v;
  Place();
  PlaceChildren();
  if (changed) LayoutRebuilder::SetSizeDirty(this);
}

void RectTransform::SetPivot(const Vector2& v) {
  AdoptTransformMove();
  pivot_ = v;
  Place();
  // The pivot does not enter the rect's size, so no layout is queued here.
  PlaceChildren();
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
  if (worldPositionStays) {
    // The Transform kept the world placement; measure it from the new anchors.
    placedReference_ = AnchorReference();
    placedLocal_ = Vector2(localPosition());
    anchoredPosition_ = placedLocal_ - placedReference_;
  } else {
    // placedReference_ still belongs to the former parent, so an unread move is measured from
    // there before Place takes the new reference.
    AdoptTransformMove();
    Place();
  }
  PlaceChildren();
  // Stretched anchors size it by the new parent.
  LayoutRebuilder::SetSizeDirty(this);
}

void RectTransform::OnChildrenChanged() { LayoutRebuilder::SetDirty(this); }

}  // namespace engine
