#pragma once
// Values that cross the Java bridge: the Java types the native library's
// methods take and return. None stands for void results and null arguments.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// A Java object the native library handed out, known by the name it gave it.
struct JavaObjectRef {
  std::string name;
  bool operator==(const JavaObjectRef&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, JavaObjectRef>;

// "boolean", "int", "long", "String", "object" or "null".
std::string_view JavaTypeName(const JavaValue& value);

namespace detail {
template <typename>
inline constexpr bool kNotJavaType = false;

void LogJavaResultMismatch(std::string_view where, std::string_view expected, const JavaValue& got);
}  // namespace detail

// A C++ argument as the Java value it is passed as: bool as boolean, signed
// integers of up to 32 bits as int, 64-bit ones as long, texts as String,
// nullptr, nullopt or a null char pointer as null.
template <typename T>
JavaValue ToJavaValue(T&& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, JavaValue> || std::is_same_v<V, JavaObjectRef> || std::is_same_v<V, bool>) {
    return JavaValue(value);
  } else if constexpr (std::is_same_v<V, std::nullptr_t> || std::is_same_v<V, std::nullopt_t>) {
    return JavaValue();
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) <= 4) {
    return JavaValue(static_cast<int32_t>(value));
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 8) {
    return JavaValue(static_cast<int64_t>(value));
  } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
    return value ? JavaValue(*value) : JavaValue();
  } else if constexpr (std::is_convertible_v<std::decay_t<V>, const char*>) {
    const char* text = value;
    return text ? JavaValue(std::string(text)) : JavaValue();
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return JavaValue(std::string(std::string_view(value)));
  } else {
    static_assert(detail::kNotJavaType<V>, "no Java type for this argument");
  }
}

// A Java answer as R: void, bool, int32_t, int64_t, std::string (null reads
// as empty), std::optional<std::string> (null reads as none), JavaValue, or
// a type made from a JavaObjectRef (JavaObject). A missing answer gives R's
// default; an answer of another type is logged as an error and gives the
// default too.
template <typename R>
R JavaValueAs(const std::optional<JavaValue>& answer, std::string_view where) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    if (!answer) return R{};
    const JavaValue& v = *answer;
    [[maybe_unused]] const bool isNull = std::holds_alternative<std::monostate>(v);
    std::string_view expected;
    if constexpr (std::is_same_v<R, JavaValue>) {
      return v;
    } else if constexpr (std::is_same_v<R, bool> || std::is_same_v<R, int32_t> || std::is_same_v<R, int64_t>) {
      if (const R* r = std::get_if<R>(&v)) return *r;
      expected = std::is_same_v<R, bool> ? "boolean" : std::is_same_v<R, int32_t> ? "int" : "long";
    } else if constexpr (std::is_same_v<R, std::string>) {
      if (const auto* s = std::get_if<std::string>(&v)) return *s;
      if (isNull) return {};
      expected = "String";
    } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
      if (const auto* s = std::get_if<std::string>(&v)) return *s;
      if (isNull) return std::nullopt;
      expected = "String";
    } else if constexpr (std::is_constructible_v<R, JavaObjectRef>) {
      if (const auto* o = std::get_if<JavaObjectRef>(&v)) return R(*o);
      if (isNull) return R{};
      expected = "object";
    } else {
      static_assert(detail::kNotJavaType<R>, "no Java type for this result");
    }
    detail::LogJavaResultMismatch(where, expected, v);
    return R{};
  }
}

}  // namespace engine
