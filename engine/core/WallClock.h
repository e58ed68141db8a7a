#pragma once
// The date and time of day: a UTC clock with milliseconds (the system's, or a
// fixed one that tests and replays set) turned into local time by the C
// library in the zone named by TZ.
#include <cstdint>
#include <optional>

namespace engine {

struct LocalDateTime {
  int year = 1970;
  int month = 1;      // 1..12
  int day = 1;        // 1..31
  int hour = 0;       // 0..23
  int minute = 0;     // 0..59
  int second = 0;     // 0..60 (a leap second where the zone data has one)
  int weekday = 4;    // 0 = Sunday .. 6 = Saturday
  int dayOfYear = 1;  // 1..366

  bool operator==(const LocalDateTime&) const = default;
};

class WallClock {
 public:
  // Seconds outside the years 1..9999 are clamped to that range; the
  // milliseconds are added to them.
  static void SetFixed(std::int64_t unixSeconds, std::int64_t milliseconds = 0);
  static void UseSystem();
  static bool isFixed();

  static std::int64_t NowUnixMilliseconds();
  // WholeSeconds(NowUnixMilliseconds()).
  static std::int64_t NowUnix();
  // The second a moment falls in: the fraction is cut off toward the past.
  static std::int64_t WholeSeconds(std::int64_t unixMilliseconds);
  static LocalDateTime NowLocal();

  // Times outside the years 1..9999 are clamped to that range.
  static LocalDateTime ToLocal(std::int64_t unixSeconds);
  // Reads year, month, day, hour, minute and second (weekday and day of year
  // are ignored); fields out of range roll over, so day 32 is in the next
  // month; the C library decides daylight saving for times that fall in a
  // change. Nothing when the date is beyond what the C library can represent.
  static std::optional<std::int64_t> FromLocal(const LocalDateTime& local);
};

}  // namespace engine
