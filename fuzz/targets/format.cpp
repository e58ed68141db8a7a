// A pattern from data formatted as the game formats its texts (TryFormat,
// the positional "{0}" form), with one argument of each kind the game passes:
// the input is the pattern, then after a NUL byte the arguments' values, one
// per line (an integer, a text, a float, a boolean, a wide integer, a
// double). A text longer than the bound lets past its pattern is a finding.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Text.h"
#include "fuzz/FuzzEngine.h"

namespace {

// The next line of the arguments, consumed.
std::string_view NextLine(std::string_view& rest) {
  const size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

template <typename T>
T Number(std::string_view line) {
  T value{};
  std::from_chars(line.data(), line.data() + line.size(), value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzzing::Text(data, size);
  const size_t nul = input.find('\0');
  const std::string_view pattern = input.substr(0, nul);
  std::string_view rest = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  const int count = Number<int>(NextLine(rest));
  const std::string text(NextLine(rest));
  const float ratio = Number<float>(NextLine(rest));
  const bool flag = NextLine(rest) == "true";
  const long long wide = Number<long long>(NextLine(rest));
  const double amount = Number<double>(NextLine(rest));
  const std::optional<std::string> made = engine::TryFormat(pattern, count, text, ratio, flag, wide, amount);
  if (made && made->size() > pattern.size() + engine::kMostFormatGrowth) std::abort();
  return 0;
}
