#include "engine/core/WallClock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>

namespace engine {
namespace {

struct ClockState {
  bool fixed = false;
  std::int64_t fixedMilliseconds = 0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z: the C library converts these in any zone.
constexpr std::int64_t kMinSeconds = -62135596800;
constexpr std::int64_t kMaxSeconds = 253402300799;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kMaxMilliseconds = kMaxSeconds * kMillisecondsPerSecond;

}  // namespace

void WallClock::SetFixed(std::int64_t unixSeconds, std::int64_t milliseconds) {
  // Clamped first, so that neither the product nor the sum can overflow.
  const std::int64_t seconds = std::clamp(unixSeconds, kMinSeconds, kMaxSeconds);
  const std::int64_t extra = std::clamp(milliseconds, -kMaxMilliseconds, kMaxMilliseconds);
  State() = {true, seconds * kMillisecondsPerSecond + extra};
}

void WallClock::UseSystem() { State() = {}; }

bool WallClock::isFixed() { return State().fixed; }

std::int64_t WallClock::NowUnixMilliseconds() {
  const ClockState& state = State();
  if (state.fixed) return state.fixedMilliseconds;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::floor<std::chrono::milliseconds>(sinceEpoch).count();
}

std::int64_t WallClock::NowUnix() { return WholeSeconds(NowUnixMilliseconds()); }

std::int64_t WallClock::WholeSeconds(std::int64_t unixMilliseconds) {
  const std::int64_t seconds = unixMilliseconds / kMillisecondsPerSecond;
  return unixMilliseconds % kMillisecondsPerSecond < 0 ? seconds - 1 : seconds;
}

LocalDateTime WallClock::NowLocal() { return ToLocal(NowUnix()); }

LocalDateTime WallClock::ToLocal(std::int64_t unixSeconds) {
  // localtime_r need not look at TZ again; tzset makes a changed zone count, as it does for mktime.
  tzset();
  const std::time_t time = static_cast<std::time_t>(std::clamp(unixSeconds, kMinSeconds, kMaxSeconds));
  std::tm tm{};
  localtime_r(&time, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday, tm.tm_yday + 1};
}

std::optional<std::int64_t> WallClock::FromLocal(const LocalDateTime& local) {
  tzset();
  const std::int64_t year = static_cast<std::int64_t>(local.year) - 1900;
  const std::int64_t month = static_cast<std::int64_t>(local.month) - 1;
  if (year < INT_MIN || year > INT_MAX || month < INT_MIN) return std::nullopt;
  std::tm tm{};
  tm.tm_year = static_cast<int>(year);
  tm.tm_mon = static_cast<int>(month);
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;
  // -1 is also a valid time (a second before 1970 UTC); mktime then sets the fields of that second.
  tm.tm_wday = -1;
  const std::time_t result = std::mktime(&tm);
  if (result == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return std::nullopt;
  return static_cast<std::int64_t>(result);
}

}  // namespace engine
