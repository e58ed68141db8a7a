/*
 * Names the Java type a value holds, and uses that name to log an answer JavaValueAs could not
 * convert.
 */
#include "engine/platform/JavaValue.h"

#include "engine/core/Log.h"

namespace engine {

std::string_view JavaTypeName(const JavaValue& value) {
  // A type added to JavaValue needs its own overload here.
  struct Name {
    std::string_view operator()(std::monostate) const { return "null"; }
    std::string_view operator()(bool) const { return "boolean"; }
    std::string_view operator()(int32_t) const { return "int"; }
    std::string_view operator()(int64_t) const { return "long"; }
    std::string_view operator()(const std::string&) const { return "String"; }
    std::string_view operator()(const JavaObjectRef&) const { return "object"; }
  };
  return std::visit(Name{}, value);
}

namespace detail {

// Logs only the type of the answer, never its content.
void LogJavaResultMismatch(std::string_view where, std::string_view expected, const JavaValue& got) {
  Log::Error("Java call {} answered {} where {} was expected", where, JavaTypeName(got), expected);
}

}  // namespace detail
}  // namespace engine
