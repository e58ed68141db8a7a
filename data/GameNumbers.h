#pragma once
// The number conversions of the economy: float to int the way prices and
// percentages round, 32-bit saturation of balances and counters, and the
// "0.##" text of the panels. None of them depends on the C locale.
#include <cstdint>
#include <string>

#include "engine/core/ValueRange.h"

class GameNumbers {
 public:
  // The nearest integer, halves to the even neighbour (2.5 gives 2, 3.5
  // gives 4); saturates at the 32-bit limits; NaN gives 0.
  static int32_t RoundToInt(float value);
  // Toward zero, saturating; NaN gives 0.
  static int32_t TruncateToInt(float value);
  // The 32-bit value nearest to value.
  static int32_t Saturate(int64_t value);
  // The largest count kept in the store: one below the 32-bit top, so that
  // one more (the next level's number, the next use) still fits.
  static constexpr int32_t kMaxCount = 2147483646;
  // The sense of a count read from the store, which anything may have written.
  static constexpr engine::ValueRange<int32_t> kStoredCount{0, kMaxCount};
  // A count as it is kept: in [0, kMaxCount].
  static int32_t KeptCount(int32_t value);
  // At most two decimals and no trailing zeros, "." as the point: the value
  // is first taken to 7 significant digits (what a 32-bit float holds), then
  // rounded at the second decimal with halves away from zero. 1.5 gives
  // "1.5", 1.234567 gives "1.23", 999.999 gives "1000", 0.125 gives "0.13".
  static std::string TwoDecimals(float value);
};
