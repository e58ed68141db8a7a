#pragma once
// A Java object of the native side (the activity, or an object a static
// call returned), whose instance methods game code calls:
//
//   GetActivity().Call("keepScreenOn", true);
//   JavaObject obj = JavaClass("com.x.Y").CallStatic<JavaObject>("GetThing");
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaValue.h"
#include "engine/platform/NativeBridge.h"

namespace engine {

class JavaObject {
 public:
  // The name the engine knows the application's activity by.
  static constexpr std::string_view kActivityName = "activity";

  JavaObject() = default;  // null
  explicit JavaObject(JavaObjectRef ref) : ref_(std::move(ref)) {}

  bool isNull() const { return ref_.name.empty(); }
  const std::string& name() const { return ref_.name; }
  const JavaObjectRef& ref() const { return ref_; }

  template <typename R = void, typename... Args>
  R Call(const std::string& method, Args&&... args) const {
    return CallArgs<R>(method, {ToJavaValue(std::forward<Args>(args))...});
  }
  // The same with the arguments already made.
  template <typename R = void>
  R CallArgs(const std::string& method, const std::vector<JavaValue>& args) const {
    return JavaValueAs<R>(Invoke(method, args), Where(method));
  }

 private:
  std::optional<JavaValue> Invoke(const std::string& method, const std::vector<JavaValue>& args) const;
  std::string Where(const std::string& method) const { return ref_.name + "." + method; }
  JavaObjectRef ref_;
};

// The application's activity.
JavaObject GetActivity();

}  // namespace engine
