#pragma once
// Placement of a scene object relative to its parent, and the hierarchy.
// World values are cached and marked stale down the subtree by every change
// of a local value or a parent, so a query always sees the hierarchy as it
// is at that moment, and a read costs O(1) when nothing above it changed
// (O(depth) after a change).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { Self, World };

class RectTransform;

class Transform : public Component {
 public:
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
  }
  Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = EulerToQuaternion(degrees);
    Touch();
  }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
  // The world scale, ignoring skew.
  Vector3 lossyScale() const;

  Matrix4 localMatrix() const;
  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 forward() const { return rotation() * kForward; }
  Vector3 up() const { return rotation() * kUp; }
  Vector3 right() const { return rotation() * kRight; }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void LookAt(const Vector3& target, const Vector3& worldUp = kUp);

  Transform* parent() const { return parent_; }
  // With worldPositionStays the world placement is kept; otherwise the
  // local values stay and the world placement follows the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by a path of names ("a/b"), each step among direct children.
  Transform* Find(std::string_view path) const;
  // This transform as a UI rect transform, else none.
  virtual RectTransform* asRectTransform() { return nullptr; }

  // A copy of world poses (the physics world's, once per collider on the
  // object) watches a transform: it is listed when its world pose goes
  // stale, so the copy visits only what moved, not every watched transform.
  void Watch();
  void Unwatch();
  // Hands over the watched transforms listed since the last call, each
  // brought up to date so that its next move lists it again.
  static void TakeMoved(std::vector<Transform*>& out);
  ~Transform() override { Unlist(); }

 protected:
  // Runs at the end of SetParent, so placement that depends on the parent
  // (a rect transform's anchors) can follow the new one.
  virtual void OnParentChanged(bool /*worldPositionStays*/) {}
  // Runs on a parent when a child is added, removed, re-ordered, activated
  // or deactivated, so what arranges the children (a layout group) knows.
  virtual void OnChildrenChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  // A stale transform's descendants are all stale (reading one refreshes its
  // ancestors first), so marking stops at one already stale; a watched
  // transform is kept fresh once listed, so every later move reaches it.
  // The world rotation and scale go stale and are refreshed apart from the
  // world matrix, so a move that reads only the rotation (a translate along
  // the object's own axes) never builds a matrix.
  void Touch() { MarkWorldStale(); }
  void MarkWorldStale() {
    if (worldStale_ && rotationStale_) return;
    worldStale_ = rotationStale_ = true;
    if (watchers_ > 0) List();
    for (Transform* child : children_) child->MarkWorldStale();
  }
  void RefreshWorld() const;
  void RefreshRotation() const;
  void List();
  void Unlist();

  // What a move reads and writes comes first, so it shares cache lines.
  mutable bool worldStale_ = true;
  mutable bool rotationStale_ = true;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = IdentityRotation();
  mutable Quaternion worldRotation_ = IdentityRotation();
  Vector3 localScale_{1, 1, 1};
  mutable Vector3 worldScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  int watchers_ = 0;
  int movedIndex_ = -1;  // place in moved_, or -1
  mutable Matrix4 world_{1.0f};
  static inline std::vector<Transform*> moved_;
};

}  // namespace engine
