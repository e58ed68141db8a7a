#pragma once
// A generation-checked handle to an object or component. Reads as none once
// its target is destroyed; game code keeps Refs, never raw pointers, across
// frames.
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? target->handle() : Handle{}) {}
  template <typename U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  // The target, or nullptr when none or destroyed.
  T* Get() const { return static_cast<T*>(ObjectTable::Resolve(handle_)); }
  T* operator->() const {
    T* target = Get();
    if (!target) throw NullReferenceError("reference to a destroyed or missing object");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Comparisons go through this conversion: a destroyed target equals nullptr.
  operator T*() const { return Get(); }

  // A Ref of a subclass when the target is one, else none.
  template <typename U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  Handle handle() const { return handle_; }
  void Reset() { handle_ = {}; }

 private:
  Handle handle_;
};

}  // namespace engine
