#pragma once
// Numbers and booleans as text, and positional formatting ("{0}", "{1:>4}")
// through fmt. A float becomes the shortest text that reads back as the same
// value ("30.5", "1", "0.1"); a boolean becomes "True" or "False".
#include <fmt/format.h>

#include <algorithm>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Fixed notation for decimal exponents -5..14, otherwise "1.5E+20" / "1E-07";
// "NaN", "Infinity", "-Infinity".
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(bool value);

template <typename T>
  requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToText(T value) {
  return fmt::format("{}", value);
}

namespace text_detail {

// Stand-ins that give booleans and floats our text unless a format spec asks otherwise.
struct BoolArg {
  bool value;
};
template <typename T>
struct FloatArg {
  T value;
};

template <typename T>
decltype(auto) Wrap(const T& arg) {
  if constexpr (std::is_same_v<T, bool>) {
    return BoolArg{arg};
  } else if constexpr (std::is_floating_point_v<T> && !std::is_same_v<T, long double>) {
    return FloatArg<T>{arg};
  } else {
    return (arg);
  }
}

void WarnBadPattern(std::string_view pattern, std::string_view reason);

}  // namespace text_detail
}  // namespace engine

template <>
struct fmt::formatter<engine::text_detail::BoolArg> : fmt::formatter<fmt::string_view> {
  template <typename Context>
  auto format(engine::text_detail::BoolArg arg, Context& ctx) const {
    return fmt::formatter<fmt::string_view>::format(arg.value ? "True" : "False", ctx);
  }
};

template <typename T>
struct fmt::formatter<engine::text_detail::FloatArg<T>> {
  // An empty format spec means our shortest text; any other is fmt's own float spec.
  constexpr auto parse(fmt::format_parse_context& ctx) {
    plain_ = ctx.begin() == ctx.end() || *ctx.begin() == '}';
    return number_.parse(ctx);
  }
  template <typename Context>
  auto format(engine::text_detail::FloatArg<T> arg, Context& ctx) const {
    if (!plain_) return number_.format(arg.value, ctx);
    const std::string text = engine::ToText(arg.value);
    return std::copy(text.begin(), text.end(), ctx.out());
  }

 private:
  bool plain_ = true;
  fmt::formatter<T> number_;
};

namespace engine {

// The formatted text, or nothing when the pattern does not fit the arguments
// (an index past the last argument, a format spec the argument's type refuses, a stray brace).
template <typename... Args>
std::optional<std::string> TryFormat(std::string_view pattern, const Args&... args) {
  try {
    return fmt::format(fmt::runtime(pattern), text_detail::Wrap(args)...);
  } catch (const fmt::format_error&) {
    return std::nullopt;
  }
}

// As TryFormat, but a pattern that does not fit is logged as a warning and returned as it stands.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  try {
    return fmt::format(fmt::runtime(pattern), text_detail::Wrap(args)...);
  } catch (const fmt::format_error& error) {
    text_detail::WarnBadPattern(pattern, error.what());
    return std::string(pattern);
  }
}

}  // namespace engine
