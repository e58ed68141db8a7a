#pragma once
// The child-accessor convention of every view class: for a bound template
// node N, `ccN()` finds the first object named N below the view (direct
// children first, then each child's subtree in sibling order) and caches it
// in `mN`; `ccNTransform()` and `ccN_<Type>()` derive from it. A cache is
// looked up again only while it is empty or its target destroyed, so misses
// are never remembered.
//
//   class TokenBox : public engine::Behaviour {
//     CC_ROOT(TokenBox)
//     CC_NODE(coinText)
//     CC_ENGINE_COMPONENT(coinText, Text)   // ccCoinText_Text() -> engine::Text*
//   };
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shell/TovUtils.h"

namespace child_accessors {

engine::GameObject* Object(engine::Ref<engine::GameObject>& cache, const engine::Component* view, const char* name);
// Throws engine::NullReferenceError when the node is missing: the derived
// forms need the node.
engine::Transform* TransformOf(engine::Ref<engine::Transform>& cache, engine::GameObject* node, const char* name);

template <typename T>
T* ComponentOf(engine::Ref<T>& cache, engine::GameObject* node, const char* name) {
  if (T* cached = cache.Get()) return cached;
  if (!node) throw engine::NullReferenceError(std::string("bound node '") + name + "' is missing");
  T* found = node->GetComponent<T>();
  cache = found;
  return found;
}

}  // namespace child_accessors

#define CC_ROOT(Class)                                                                        \
 public:                                                                                      \
  engine::Ref<engine::GameObject> m##Class;                                                   \
  engine::GameObject* cc##Class() {                                                           \
    if (!m##Class) m##Class = gameObject();                                                   \
    return m##Class.Get();                                                                    \
  }                                                                                           \
  engine::Ref<engine::Transform> m##Class##Transform;                                         \
  engine::Transform* cc##Class##Transform() {                                                 \
    return child_accessors::TransformOf(m##Class##Transform, cc##Class(), #Class);            \
  }

#define CC_NODE(Name)                                                                         \
 public:                                                                                      \
  engine::Ref<engine::GameObject> m##Name;                                                    \
  engine::GameObject* cc##Name() { return child_accessors::Object(m##Name, this, #Name); }    \
  engine::Ref<engine::Transform> m##Name##Transform;                                          \
  engine::Transform* cc##Name##Transform() {                                                  \
    return child_accessors::TransformOf(m##Name##Transform, cc##Name(), #Name);               \
  }

// A component form for a game type (global namespace).
#define CC_COMPONENT(Name, Type)                                                              \
 public:                                                                                      \
  engine::Ref<::Type> m##Name##_##Type;                                                       \
  ::Type* cc##Name##_##Type() { return child_accessors::ComponentOf(m##Name##_##Type, cc##Name(), #Name); }

// A component form for an engine type (engine::Type).
#define CC_ENGINE_COMPONENT(Name, Type)                                                       \
 public:                                                                                      \
  engine::Ref<engine::Type> m##Name##_##Type;                                                 \
  engine::Type* cc##Name##_##Type() {                                                         \
    return child_accessors::ComponentOf(m##Name##_##Type, cc##Name(), #Name);                 \
  }
