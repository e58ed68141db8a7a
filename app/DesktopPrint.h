#pragma once
// The desktop edition's own printed lines, capped as log lines are: each text
// value (a path, a name from the tables) longer than LoggedText::kMaxBytes is
// cut with its length said, so outside input cannot flood the output.
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/Log.h"

template <typename... Args>
std::string DesktopFormat(fmt::format_string<Args...> f, Args&&... args) {
  return engine::Log::Format(f, std::forward<Args>(args)...);
}

// A stream a write has failed on (its reader gone: EPIPE) is printed to no
// more; the run goes on without its output.
template <typename... Args>
void DesktopPrint(std::FILE* out, fmt::format_string<Args...> f, Args&&... args) {
  if (std::ferror(out)) return;
  const std::string text = DesktopFormat(f, std::forward<Args>(args)...);
  std::fwrite(text.data(), 1, text.size(), out);
}
