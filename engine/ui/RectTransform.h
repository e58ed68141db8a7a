#pragma once
// The placement of a UI object inside its parent's rectangle: anchors (as
// fractions of the parent rectangle), pivot, anchored position and size delta.
//
// The anchored position is the authored value; the local position follows
// it (the pivot sits at the anchor reference point plus the anchored
// position), and is placed again whenever the anchors, the pivot or the
// parent's rectangle change. A move through the Transform calls (a tween of
// the position, SetParent keeping the world placement) is taken back into
// the anchored position the next time it is read.
#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

class RectTransform : public Transform {
 public:
  const Vector2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& v);
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& v);
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& v);
  const Vector2& sizeDelta() const { return sizeDelta_; }
  // A root rect transform (no rect parent) measures its rectangle from its
  // size delta alone, so this is also how a root canvas is sized.
  void SetSizeDelta(const Vector2& v);
  // The rect's size on one axis (0 width, 1 height), keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // The rect's lower left and upper right corners as offsets from their
  // anchors; setting one moves that corner alone.
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& v);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& v);

  // The rectangle in this object's own space, relative to its pivot: the
  // parent rectangle's span between the anchors, plus the size delta.
  Rect rect() const;
  // The same rectangle in the parent's space (moved by the local position;
  // this object's rotation and scale are not applied).
  Rect GetLocalRect() const;
  // Corners in this object's space: bottom left, top left, top right,
  // bottom right.
  std::array<Vector3, 4> GetLocalCorners() const;
  // The same corners through the whole hierarchy's rotation and scale.
  std::array<Vector3, 4> GetWorldCorners() const;

 RectTransform* asRectTransform() override { return this; }

 protected:
  void OnParentChanged(bool worldPositionStays) override;
  void OnChildrenChanged() override;

 private:
  friend class LayoutUtility;
  const RectTransform* rectParent() const;
  // Where the anchored position is measured from, in the parent's space.
  Vector2 AnchorReference() const;
  void AdoptTransformMove() const;
  void Place();
  void PlaceChildren();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  // Mutable: reading takes in moves made through the Transform calls.
  mutable Vector2 anchoredPosition_{0, 0};
  mutable Vector2 placedLocal_{0, 0};  // the local x, y this object last placed
  Vector2 placedReference_{0, 0};      // the anchor reference of that placement
  mutable LayoutUtility::Kept keptLayout_;
};

}  // namespace engine
