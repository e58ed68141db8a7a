#pragma once
// A named Java class of the native side, whose static methods game code
// calls with typed arguments and results:
//
//   bool ready = JavaClass("com.x.Bridge").CallStatic<bool>("IsReady", tag);
#include <string>
#include <vector>

#include "engine/platform/JavaValue.h"
#include "engine/platform/NativeBridge.h"

namespace engine {

class JavaClass {
 public:
  explicit JavaClass(std::string className) : className_(std::move(className)) {}

  const std::string& className() const { return className_; }

  template <typename R = void, typename... Args>
  R CallStatic(const std::string& method, Args&&... args) const {
    return CallStaticArgs<R>(method, {ToJavaValue(std::forward<Args>(args))...});
  }
  // The same with the arguments already made.
  template <typename R = void>
  R CallStaticArgs(const std::string& method, const std::vector<JavaValue>& args) const {
    return JavaValueAs<R>(NativeBridge::CallStatic(className_, method, args), className_ + "." + method);
  }

 private:
  std::string className_;
};

}  // namespace engine
