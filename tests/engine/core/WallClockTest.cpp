/*
 * Checks the switch between a fixed and the system clock, and the conversion between Unix seconds
 * and local calendar fields in chosen time zones. The clock and the TZ variable are both
 * process-wide state, so the fixture puts them back after each test. Tests that convert set their
 * zone first to be independent of the machine.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine {
namespace {

// POSIX zone rules, so the tests need no zone database.
constexpr const char* kUtc = "UTC0";
// POSIX offsets are what is added to local time to reach UTC, so minus 8 means eight hours ahead
// of UTC.
constexpr const char* kChina = "CST-8";
// Daylight saving runs from the second Sunday of March to the first Sunday of November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

class WallClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate the pointer from getenv. An empty
    // optional records that TZ was unset, which differs from set but empty.
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    WallClock::UseSystem();
  }
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    // Makes the C library take up the changed variable; localtime_r, for one, need not reread it.
    tzset();
  }

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(WallClockTest, FixedClockHoldsUntilTheSystemClockIsUsedAgain) {
  WallClock::SetFixed(1700000000);
  EXPECT_TRUE(WallClock::isFixed());
  EXPECT_EQ(WallClock::NowUnix(), 1700000000);
  WallClock::UseSystem();
  EXPECT_FALSE(WallClock::isFixed());
  EXPECT_NEAR(static_cast<double>(WallClock::NowUnix()), static_cast<double>(std::time(nullptr)), 2.0);
  EXPECT_NEAR(static_cast<double>(WallClock::NowUnixMilliseconds()), static_cast<double>(std::time(nullptr)) * 1000,
              2000.0);
}

TEST_F(WallClockTest, AFixedClockKeepsItsMillisecondsAndWholeSecondsRoundDown) {
  struct Case {
    std::int64_t seconds, milliseconds, nowMilliseconds, nowSeconds;
  };
  // The milliseconds may exceed a second or be negative: 1500 carries one second over, and -1 s
  // plus 250 ms is -750 ms. Division that truncates would turn -750 ms into second 0, but the
  // expected second is -1.
  const Case cases[] = {
      {1700000000, 789, 1700000000789, 1700000000},
      {1700000000, 1500, 1700000001500, 1700000001},
      // Before 1970 the whole second is the one that began before the moment.
      {-1, 250, -750, -1},
      {0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    WallClock::SetFixed(c.seconds, c.milliseconds);
    EXPECT_EQ(WallClock::NowUnixMilliseconds(), c.nowMilliseconds) << c.seconds << " " << c.milliseconds;
    EXPECT_EQ(WallClock::NowUnix(), c.nowSeconds) << c.seconds << " " << c.milliseconds;
  }
  // These seconds do not fit in 64 bits once multiplied by 1000, so the clock must saturate rather
  // than wrap round; the local year then ends at 9999 or 1.
  WallClock::SetFixed(LLONG_MAX, LLONG_MAX);
  EXPECT_EQ(WallClock::NowLocal().year, 9999);
  WallClock::SetFixed(LLONG_MIN, LLONG_MIN);
  EXPECT_EQ(WallClock::NowLocal().year, 1);
}

TEST_F(WallClockTest, LocalTimeFollowsTheZone) {
  struct Case {
    const char* zone;
    std::int64_t unix;
    LocalDateTime local;
  };
  // The last two fields are the weekday, with Monday as 1, and the day of the year counted from 1,
  // so the last day of leap year 2024 is 366.
  const Case cases[] = {
      {kUtc, 0, {1970, 1, 1, 0, 0, 0, 4, 1}},
      {kUtc, 1700000000, {2023, 11, 14, 22, 13, 20, 2, 318}},
      {kChina, 1700000000, {2023, 11, 15, 6, 13, 20, 3, 319}},
      {kChina, 1735660799, {2024, 12, 31, 23, 59, 59, 2, 366}},
      {kNewYork, 1704128400, {2024, 1, 1, 12, 0, 0, 1, 1}},      // standard time, UTC-5
      {kNewYork, 1719849600, {2024, 7, 1, 12, 0, 0, 1, 183}},    // daylight saving, UTC-4
  };
  for (const Case& c : cases) {
    Zone(c.zone);
    EXPECT_EQ(WallClock::ToLocal(c.unix), c.local) << c.zone << " " << c.unix;
    EXPECT_EQ(WallClock::FromLocal(c.local), c.unix) << c.zone << " " << c.unix;
  }
  // The same moment is still the 14th in UTC, so day 15 shows that the fixed clock is read in the
  // local zone.
  Zone(kChina);
  WallClock::SetFixed(1700000000);
  EXPECT_EQ(WallClock::NowLocal().day, 15);
}

TEST_F(WallClockTest, FieldsOutOfRangeRollOver) {
  Zone(kChina);
  const auto firstOfFebruary = WallClock::FromLocal({2024, 1, 32, 0, 0, 0});
  ASSERT_TRUE(firstOfFebruary);
  const LocalDateTime local = WallClock::ToLocal(*firstOfFebruary);
  EXPECT_EQ(local.month, 2);
  EXPECT_EQ(local.day, 1);
  // Going back 24 hours from 1 March 2024 reaches 29 February, as 2024 is a leap year.
  EXPECT_EQ(WallClock::FromLocal({2024, 3, 1, -24, 0, 0}), WallClock::FromLocal({2024, 2, 29, 0, 0, 0}));
}

// Reading a time clamps the year to 1 through 9999, while building one from impossible fields
// yields no value. The C function mktime returns -1 both for failure and for the second before the
// epoch, so that result alone cannot mean an error.
TEST_F(WallClockTest, ExtremeValuesAreClampedOrRefusedWithoutFault) {
  Zone(kUtc);
  EXPECT_EQ(WallClock::ToLocal(LLONG_MAX).year, 9999);
  EXPECT_EQ(WallClock::ToLocal(LLONG_MIN).year, 1);
  EXPECT_EQ(WallClock::FromLocal({INT_MIN, 1, 1, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(WallClock::FromLocal({2000, INT_MIN, 1, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(WallClock::FromLocal({INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}), std::nullopt);
  // A second before the epoch is a real time, not a failure.
  EXPECT_EQ(WallClock::FromLocal({1969, 12, 31, 23, 59, 59}), -1);
}

}  // namespace
}  // namespace engine
