#pragma once
// Reading back what a range's warning says (see engine/core/ValueRange.h).
#include <string>
#include <string_view>

namespace testsupport {

// The value a warning says the number is read as: the bound it names
// ("... sound value 10; using it") or the fallback ("...; using 5").
inline std::string HeldValue(const std::string& warning) {
  if (warning.ends_with("; using it")) {
    const size_t from = warning.rfind("sound value ") + std::string_view("sound value ").size();
    return warning.substr(from, warning.rfind(';') - from);
  }
  return warning.substr(warning.rfind("using ") + std::string_view("using ").size());
}

}  // namespace testsupport
