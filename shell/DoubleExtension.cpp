/*
 * Shortens a number by dividing it by a power of ten, cutting its decimals, inserting commas and
 * appending the suffix of the step. Setup stores the shared settings, MegaString reads them on
 * each call, and a process reset restores the defaults.
 */
#include "shell/DoubleExtension.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"

namespace {

[[maybe_unused]] const bool kResetRegistered = engine::Engine::AddProcessReset([] { DoubleExtension::Reset(); });

// 2^53: beyond it a double has no fraction left to truncate.
constexpr double kExactIntegerLimit = 9007199254740992.0;

// The shortest text that reads back the same, never in exponent form; fixed
// notation of any double fits in 330 characters.
std::string PlainText(double x) {
  std::array<char, 512> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

void DoubleExtension::Setup(std::vector<std::string> stepCodes, int stepDigits, int startStep, int decimalDigits,
                            int lowStepDecimalDigits) {
  sStepCodes = std::move(stepCodes);
  // At least 1, since MegaString divides by it.
  sStepDigits = std::max(stepDigits, 1);
  // At least 1, so that step 0 never reaches the lookup sStepCodes[s - 1].
  sStartStep = std::max(startStep, 1);
  sDecimalDigits = std::max(decimalDigits, 0);
  sLowStepDecimalDigits = std::max(lowStepDecimalDigits, 0);
}

// With these settings 1234 is step 3 and reads "1.2 [3]".
void DoubleExtension::Reset() { Setup({}, 1, 1, 1, 1); }

std::string DoubleExtension::MegaString(double input) {
  if (std::isnan(input)) return "NaN";
  if (std::isinf(input)) return input > 0 ? "Infinity" : "-Infinity";

  // The sign is set aside so that floor cuts toward zero for negative numbers too.
  double x = std::fabs(input);
  // Numbers below 1 have no step.
  const int s = x >= 1.0 ? static_cast<int>(std::floor(std::log10(x) / sStepDigits)) : 0;
  std::string suffix;
  int decimals = sLowStepDecimalDigits;
  if (s >= sStartStep) {
    // With three digits per step, 1234567 has s = 2 and becomes 1.234567, with the suffix
    // sStepCodes[1].
    x /= std::pow(10.0, static_cast<double>(sStepDigits) * s);
    suffix = s <= static_cast<int>(sStepCodes.size()) ? sStepCodes[s - 1] : fmt::format(" [{}]", s);
    decimals = sDecimalDigits;
  }
  const double scale = std::pow(10.0, decimals);
  if (const double scaled = x * scale; scaled < kExactIntegerLimit) x = std::floor(scaled) / scale;

  std::string text = PlainText(x);
  const std::size_t point = std::min(text.find('.'), text.size());
  // Works from the point leftwards, so an insertion does not shift the places still to come:
  // 1234567 gets its commas at 4, then at 1.
  for (std::size_t p = point; p > 3;) {
    p -= 3;
    text.insert(p, ",");
  }
  // Added after the commas, or the sign would count as a digit and -123456 could read "-,123,456".
  if (input < 0 && x > 0) text.insert(0, "-");
  return text + suffix;
}
