#pragma once
// The desktop edition's own printed lines, capped as log lines are: each text
// value (a path, a name from the tables) has its control characters escaped
// and, longer than LoggedText::kMaxBytes, is cut with its length said, so
// outside input can neither drive the terminal nor flood the output.
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Print.h"

template <typename... Args>
std::string DesktopFormat(fmt::format_string<Args...> f, Args&&... args) {
  return engine::Log::Format(f, std::forward<Args>(args)...);
}

// Through the engine's printer: a closed output stops only the printing.
template <typename... Args>
void DesktopPrint(std::FILE* out, fmt::format_string<Args...> f, Args&&... args) {
  engine::Print(out, DesktopFormat(f, std::forward<Args>(args)...));
}
