#pragma once
// Numbers and booleans as text, and positional formatting ("{0}", "{1:>4}")
// through fmt. A float becomes the shortest text that reads back as the same
// value ("30.5", "1", "0.1"); a boolean becomes "True" or "False".
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <concepts>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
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

// A formatted text is at most this many bytes longer than its pattern, so a
// pattern from data cannot multiply into one past memory: a width or a
// precision of two billion, or one long argument placed a million times.
inline constexpr size_t kMostFormatGrowth = size_t{64} << 10;

namespace text_detail {

struct TooLong : std::length_error {
  TooLong() : std::length_error("the text would pass its bound") {}
};

// Gives a buffer no more than `most` characters.
template <typename T>
struct BoundedAllocator {
  using value_type = T;
  size_t most = 0;
  T* allocate(size_t n) {
    if (n > most) throw TooLong();
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) { std::allocator<T>().deallocate(p, n); }
  size_t max_size() const { return most; }  // the buffer grows no further than needed past it
};

// An argument's value as a width or a precision ("{0:>{1}}"), 0 for an
// argument that cannot be one.
template <typename T>
unsigned long long AsFieldSize(const T& arg) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    return arg > 0 ? static_cast<unsigned long long>(arg) : 0;
  else
    return 0;
}

// The largest width or precision the pattern's fields ask for, written in the
// pattern or taken from an integer argument. fmt builds some presentations
// (a float's hex digits, a long precision) in a buffer of its own that the
// bounded output buffer never sees, so these are judged before fmt reads them.
unsigned long long WidestField(std::string_view pattern, std::span<const unsigned long long> argSizes);

// The formatted text, or the reason it is none.
template <typename... Args>
std::string FormatWithin(std::string_view pattern, std::string& problem, const Args&... args) {
  const size_t most = pattern.size() + kMostFormatGrowth;
  const std::array<unsigned long long, sizeof...(Args)> argSizes{AsFieldSize(args)...};
  if (const unsigned long long widest = WidestField(pattern, argSizes); widest > most) {
    problem = fmt::format("a width or precision of {} would grow its text more than {} bytes past the pattern",
                          widest, kMostFormatGrowth);
    return {};
  }
  try {
    fmt::basic_memory_buffer<char, fmt::inline_buffer_size, BoundedAllocator<char>> text(
        BoundedAllocator<char>{most});
    fmt::vformat_to(fmt::appender(text), pattern, fmt::make_format_args(Wrap(args)...));
    return std::string(text.data(), text.size());
  } catch (const fmt::format_error& error) {
    problem = error.what();
  } catch (const TooLong&) {
    problem = fmt::format("its text would grow more than {} bytes past the pattern", kMostFormatGrowth);
  }
  return {};
}

}  // namespace text_detail

// The formatted text, or nothing when the pattern does not fit the arguments
// (an index past the last argument, a format spec the argument's type refuses,
// a stray brace, a text that would grow past kMostFormatGrowth).
template <typename... Args>
std::optional<std::string> TryFormat(std::string_view pattern, const Args&... args) {
  std::string problem;
  std::string text = text_detail::FormatWithin(pattern, problem, args...);
  if (!problem.empty()) return std::nullopt;
  return text;
}

// As TryFormat, but a pattern that does not fit is logged as a warning and returned as it stands.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  std::string problem;
  std::string text = text_detail::FormatWithin(pattern, problem, args...);
  if (problem.empty()) return text;
  text_detail::WarnBadPattern(pattern, problem);
  return std::string(pattern);
}

}  // namespace engine
