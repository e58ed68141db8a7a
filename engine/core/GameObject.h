#pragma once
// A scene object: name, tag, layer, active flag, a transform, ordered
// components and (through the transform) ordered children. Its scene owns it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class RectTransform;

class GameObject final : public Object {
 public:
  // A new object at the root of the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // The same with a rect transform (a UI object).
  static GameObject* CreateUI(std::string name = "GameObject");

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) {
    tag_ = std::move(tag);
    ObjectTable::HierarchyChanged();
  }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  // The rect transform of a UI object, else none.
  RectTransform* rectTransform() const;
  Scene* scene() const { return scene_; }

  // Runs the creation hook inside the call (whether or not the object is
  // active), then the enable hook when active and enabled.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), true, HooksOf<T>());
    return raw;
  }
  // By registered class name; none (and an error logged) when unknown.
  Component* AddComponent(std::string_view typeName);

  template <typename T>
  T* GetComponent() const {
    for (Component* c : components_)
      if (auto* t = ComponentAs<T>(c)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = ComponentAs<T>(c)) out.push_back(t);
    return out;
  }
  // By registered class name, subclasses included.
  Component* GetComponent(std::string_view typeName) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // Every match in the subtree, pre-order. O(objects in the subtree x their
  // components); the second form appends to the caller's vector, so a caller
  // that keeps it allocates nothing once it has grown.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
  const std::vector<Component*>& components() const { return components_; }

  // Calls the method of that name on every component that has one; logs an
  // error when none has.
  void SendMessage(std::string_view method, const MessageArg& arg = {});
  // The same without the error when no component has the method.
  bool TrySendMessage(std::string_view method, const MessageArg& arg = {});

  // An active object by name, or by hierarchy path ("a/b"), across the
  // loaded scenes. Walks every object of the loaded scenes: O(objects), so
  // look up once and keep a Ref.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);

  // Engine internals: attach a made component, optionally deferring its
  // creation hooks (templates run them once the whole tree exists).
  // `hooks` are the per-frame hooks of its type when that type is not
  // registered (the registry knows them otherwise).
  void Attach(std::unique_ptr<Component> component, bool runHooks, uint8_t hooks = kAllHooks);
  // Runs the creation and enable hooks of components attached with
  // runHooks = false, in pre-order over the subtree.
  void RunDeferredCreationHooks();
  // Makes an object without placing it in any scene (templates place it).
  static GameObject* CreateDetached(std::string name, bool rect);
  void SetSceneRecursive(Scene* scene);
  // Makes this object a root of the given scene (none: of no scene).
  void MoveRootToScene(Scene* scene);

 private:
  friend class Engine;
  friend class Transform;
  GameObject() = default;
  static GameObject* Make(std::string name, bool rect, Scene* scene);
  void UpdateActiveInHierarchy(bool parentActive);
  void RemoveComponent(Component* component);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<Component*> components_;
};

// Lookups through the hierarchy (pre-order, the object itself first).
template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    const GameObject* o = t->gameObject();
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (T* c = o->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* c = GetComponent<T>()) return c;
  for (Transform* child : transform_->children())
    if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  GetComponentsInChildren(includeInactive, out);
  return out;
}

template <typename T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (Component* c : components_)
    if (auto* t = ComponentAs<T>(c)) out.push_back(t);
  for (Transform* child : transform_->children()) child->gameObject()->GetComponentsInChildren(includeInactive, out);
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

// Asks for the destroy of an object or a single component at the end of the
// frame (after `delay` seconds of scaled time when given).
void Destroy(Object* target, float delay = 0);
// Destroys at once: the target leaves the hierarchy, lookups and queries.
void DestroyImmediate(Object* target);
// Keeps a root object (or the root of the given object) across single loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
