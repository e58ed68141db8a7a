#pragma once
// A component: data or behaviour attached to one scene object, in its
// ordered component list. Component lookups forward to the object.
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
struct ClassInfo;

class Component : public Object {
 public:
  // The object this component is on; set for the component's whole life.
  GameObject* gameObject() const { return gameObject_; }
  // Kept beside the object pointer: code reaches its transform far more
  // often than the rest of its object.
  Transform* transform() const { return transform_; }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // The registered class of this component's dynamic type (none when the
  // type is not registered).
  const ClassInfo* classInfo() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, which it keeps for life
};

// The component as a T, or none: what dynamic_cast gives, but decided once
// per dynamic type, since a dynamic_cast walks the class tree (comparing
// type names) on every call and component lookups run every frame. A cast
// to an interface (not a Component) still takes a dynamic_cast when it
// succeeds; the far more common misses are answered from the cache.
template <typename T>
T* ComponentAs(Component* c) {
  if (!c) return nullptr;
  thread_local std::unordered_map<const std::type_info*, bool> isT;
  const std::type_info* type = &typeid(*c);
  auto known = isT.find(type);
  if (known == isT.end()) known = isT.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
  if (!known->second) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

}  // namespace engine
