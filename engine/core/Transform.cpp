/*
 * Computes world poses lazily from local values and edits the parent and sibling lists. Setters
 * turn world values into local ones and mark the subtree stale; the getters then refresh through
 * the ancestors on demand. Watched transforms that go stale collect in one static list, which
 * TakeMoved empties. Hierarchy edits keep each object in either its parent's child list or its
 * scene's root list, and notify the parents affected.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Matrix4 Transform::localMatrix() const {
  // Built as translation * rotation * scale, so a point is scaled first, then rotated, then moved.
  Matrix4 m = glm::translate(Matrix4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

void Transform::RefreshRotation() const {
  if (!rotationStale_) return;
  if (parent_) {
    parent_->RefreshRotation();
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // Multiplied per axis without regard to rotation, which is why skew is lost here but kept in
    // the world matrix.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  rotationStale_ = false;
}

void Transform::RefreshWorld() const {
  if (!worldStale_) return;
  // Refreshed along with the matrix, so a transform whose matrix is fresh has fresh rotation and
  // scale too.
  RefreshRotation();
  if (parent_) {
    parent_->RefreshWorld();
    world_ = parent_->world_ * localMatrix();
  } else {
    world_ = localMatrix();
  }
  worldStale_ = false;
}

Matrix4 Transform::localToWorldMatrix() const {
  RefreshWorld();
  return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Only the parent's matrix is needed, so this transform's own matrix can stay stale.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quaternion Transform::rotation() const {
  RefreshRotation();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  Touch();
}

Vector3 Transform::lossyScale() const {
  RefreshRotation();
  return worldScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// A w of 0 leaves out the translation, yet scale still applies, unlike in TransformDirection,
// which only rotates.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion q = EulerToQuaternion(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 d = target - position();
  // A target at practically the same point gives no direction, so the rotation is left alone.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, worldUp));
}

void Transform::Watch() {
  ++watchers_;
  List();  // its pose may be stale already, and the copy has not seen it
}

void Transform::Unwatch() {
  // Calls beyond the number of Watch calls are ignored, and only the last watcher's leaving takes
  // the transform off the list.
  if (watchers_ > 0 && --watchers_ == 0) Unlist();
}

void Transform::List() {
  if (movedIndex_ >= 0) return;
  movedIndex_ = static_cast<int>(moved_.size());
  moved_.push_back(this);
}

void Transform::Unlist() {
  if (movedIndex_ < 0) return;
  // Fills the gap with the last entry, so removal is O(1) but order is not kept: removing A from
  // [A, B, C] leaves [C, B]. When this is itself the last entry, the final reset to -1 must come
  // after the index is copied.
  Transform* last = moved_.back();
  moved_[static_cast<size_t>(movedIndex_)] = last;
  last->movedIndex_ = movedIndex_;
  moved_.pop_back();
  movedIndex_ = -1;
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
  for (Transform* t : moved_) {
    // Clearing the stale flags matters: MarkWorldStale returns early on a transform that is
    // already stale, so its next move would not list it.
    t->RefreshWorld();
    t->movedIndex_ = -1;
    // Appended, so whatever the caller already has in the vector stays.
    out.push_back(t);
  }
  moved_.clear();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = gameObject()->scene()) {
    const auto& roots = s->rootObjects();
    // A linear search; an object found in no list reports index 0.
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

namespace {
template <typename T>
void MoveTo(std::vector<T>& list, T item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts places after the item has been taken out: moving a to 1 in [a, b, c] gives
  // [b, a, c], and an index of 5 is clamped to 2, the end.
  const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + clamped, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
  ObjectTable::HierarchyChanged();
  if (parent_) {
    MoveTo(parent_->children_, this, index);
    parent_->OnChildrenChanged();
  } else if (Scene* s = gameObject()->scene())
    MoveTo(s->roots_, gameObject(), index);
}

void Transform::SetAsLastSibling() {
  // Passes the full count, one past the last place, and relies on MoveTo to clamp it.
  SetSiblingIndex(parent_ ? parent_->childCount() : (gameObject()->scene() ? static_cast<int>(gameObject()->scene()->rootObjects().size()) : 0));
}

// An empty path returns this transform. The first child with a matching name is taken and never
// reconsidered, so "a/b" fails if the first "a" has no "b", even when a second "a" does.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    const Transform* found = nullptr;
    for (const Transform* child : current->children_)
      if (child->gameObject()->name() == step) {
        found = child;
        break;
      }
    current = found;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

void Transform::DetachFromParent() {
  ObjectTable::HierarchyChanged();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    Transform* old = parent_;
    // Cleared before the callback, so the old parent sees the hierarchy with this child already
    // gone.
    parent_ = nullptr;
    old->OnChildrenChanged();
  } else if (Scene* s = gameObject()->scene()) {
    auto& roots = s->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), gameObject()), roots.end());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Also refuses the transform itself as parent, since IsChildOf includes it; a cycle would make
  // the walks up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("cannot parent '{}' under its own descendant '{}'", name(), parent->name());
    return;
  }
  // Read while the old parent is still attached, because afterwards the same getters would give
  // other values.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  // Must precede the attachment: the new parent may be stale, and a fresh child below it would be
  // skipped by later marking.
  MarkWorldStale();
  GameObject* object = gameObject();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    if (object->scene() != parent->gameObject()->scene()) object->SetSceneRecursive(parent->gameObject()->scene());
  } else if (Scene* s = object->scene()) {
    s->roots_.push_back(object);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    // Divides out the parent's scale per axis: a world scale of 6 under a parent scale of 2
    // becomes a local 3. On an axis where the parent's scale is 0, the world scale is stored
    // undivided.
    SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
  }
  Touch();
  OnParentChanged(worldPositionStays);
  // A root has no parent to switch it off, so it is treated as having an active one.
  object->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
  if (parent_) parent_->OnChildrenChanged();
}

}  // namespace engine
