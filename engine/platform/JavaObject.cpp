/*
 * Sends instance calls on a Java object through NativeBridge by the object's name, once it is
 * known not to be null.
 */
#include "engine/platform/JavaObject.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<JavaValue> JavaObject::Invoke(const std::string& method, const std::vector<JavaValue>& args) const {
  if (isNull()) {
    Log::Error("Java call {} on a null object", method);
    return std::nullopt;
  }
  return NativeBridge::CallInstance(ref_.name, method, args);
}

JavaObject GetActivity() { return JavaObject(JavaObjectRef{std::string(JavaObject::kActivityName)}); }

}  // namespace engine
