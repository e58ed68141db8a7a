#pragma once
// The desktop edition's own printed lines, capped as log lines are: each text
// value (a path, a name from the tables) longer than LoggedText::kMaxBytes is
// cut with its length said, so outside input cannot flood the output.
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace desktopprint {

template <typename T>
decltype(auto) Capped(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>)
    return engine::LoggedText{std::string_view(value)};
  else
    return (value);
}

template <typename... Values>
std::string FormatValues(fmt::string_view f, const Values&... values) {
  return fmt::vformat(f, fmt::make_format_args(values...));
}

}  // namespace desktopprint

// The format is checked against the values as given; the text values are capped.
template <typename... Args>
std::string DesktopFormat(fmt::format_string<Args...> f, Args&&... args) {
  return desktopprint::FormatValues(fmt::string_view(f), desktopprint::Capped(args)...);
}

template <typename... Args>
void DesktopPrint(std::FILE* out, fmt::format_string<Args...> f, Args&&... args) {
  const std::string text = DesktopFormat(f, std::forward<Args>(args)...);
  std::fwrite(text.data(), 1, text.size(), out);
}
