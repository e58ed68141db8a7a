#pragma once
// A component: data or behaviour attached to one scene object, in its
// ordered component list. Component lookups forward to the object.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentType.h"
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
  // The number of this component's dynamic type (see ComponentType.h).
  uint32_t typeId() const {
    if (typeId_ == 0) typeId_ = detail::ComponentTypeId(typeid(*this), kAllHooks);
    return typeId_;
  }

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
  mutable uint32_t typeId_ = 0;      // given when attached
};

// The component as a T, or none: what dynamic_cast gives, but decided once
// per dynamic type (a dynamic_cast walks the class tree, comparing type
// names, on every call, and component lookups run every frame). The answer
// is kept as the offset from the component to its T, which is fixed for
// each dynamic type, interfaces included.
template <typename T>
T* ComponentAs(Component* c) {
  if (!c) return nullptr;
  constexpr int32_t kUnknown = INT32_MIN, kNotT = INT32_MAX;
  thread_local std::vector<int32_t> offsets;  // by type id
  const uint32_t id = c->typeId();
  if (id >= offsets.size()) offsets.resize(id + 1, kUnknown);
  int32_t& offset = offsets[id];
  if (offset == kUnknown) {
    T* t = dynamic_cast<T*>(c);
    offset = t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNotT;
  }
  if (offset == kNotT) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace engine
