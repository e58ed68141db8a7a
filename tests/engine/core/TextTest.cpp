#include "engine/core/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine {
namespace {

TEST(Text, FloatsAreTheirShortestText) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {30.5f, "30.5"},          {1.f, "1"},
      {0.1f, "0.1"},            {-2.25f, "-2.25"},
      {0.f, "0"},               {-0.f, "-0"},
      {1e6f, "1000000"},        {16777216.f, "16777216"},
      {123456789.f, "123456790"}, {1e14f, "100000000000000"},
      {1e15f, "1E+15"},         {1.5e20f, "1.5E+20"},
      {0.00001f, "0.00001"},    {0.000001f, "1E-06"},
      {-1.25e-7f, "-1.25E-07"}, {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToText(c.value), c.text);
}

TEST(Text, DoublesAreTheirShortestText) {
  EXPECT_EQ(ToText(0.1), "0.1");
  EXPECT_EQ(ToText(30.5), "30.5");
  EXPECT_EQ(ToText(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(ToText(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(ToText(1e300), "1E+300");
  EXPECT_EQ(ToText(std::nan("")), "NaN");
}

TEST(Text, NumberTextReadsBackAsTheSameValue) {
  Random::Seed(5);
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t bits = static_cast<std::uint32_t>(Random::Range(0, 1 << 16)) << 16 |
                         static_cast<std::uint32_t>(Random::Range(0, 1 << 16));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    const std::string text = ToText(f);
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    const double d = static_cast<double>(f) * 1.000000119;
    ASSERT_EQ(std::strtod(ToText(d).c_str(), nullptr), d) << ToText(d);
  }
}

TEST(Text, BooleansAndIntegers) {
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(ToText(false), "False");
  EXPECT_EQ(ToText(-42), "-42");
  EXPECT_EQ(ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(ToText(static_cast<std::uint8_t>(200)), "200");
}

TEST(Format, FillsPositionalPlaceholdersInAnyOrder) {
  EXPECT_EQ(Format("{1} before {0}, {1} again", "a", 2), "2 before a, 2 again");
  EXPECT_EQ(Format("{0}#%#{1}#%#", std::string("key"), std::string_view("value")), "key#%#value#%#");
  EXPECT_EQ(Format("no placeholders"), "no placeholders");
  EXPECT_EQ(Format("{{0}} is literal", 1), "{0} is literal");
}

TEST(Format, BooleansAndFloatsUseTheirText) {
  EXPECT_EQ(Format("{0} {1} {2} {3}", true, false, 30.5f, 2.0), "True False 30.5 2");
  EXPECT_EQ(Format("{0}", 0.1f), "0.1");
  EXPECT_EQ(Format("{0}", std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(Format, SpecsAreFmtSpecs) {
  EXPECT_EQ(Format("{0:02}:{1:02}:{2:02}", 1, 5, 30), "01:05:30");
  EXPECT_EQ(Format("{0:.2f}", 3.14159f), "3.14");
  EXPECT_EQ(Format("{0:>6}|{1:<5}|", true, 1.5f), "  True|1.5  |");
  EXPECT_EQ(Format("{0:.1f}", 0.25), "0.2");
}

TEST(Format, PatternsThatDoNotFitTheArgumentsAreReturnedAsTheyStand) {
  Log::SetEchoToStderr(false);
  for (const char* pattern : {"{1}", "{0:d}", "{", "}", "{name}", "{0} {}", "{0:.2f}"}) {
    EXPECT_EQ(TryFormat(pattern, "text"), std::nullopt) << pattern;
    LogCapture capture;
    EXPECT_EQ(Format(pattern, "text"), pattern);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << pattern;
  }
  EXPECT_EQ(TryFormat("{0}", true), "True");
}

// A few bytes of pattern that would make gigabytes of text, by a width, a
// precision or an argument placed many times, are refused before they are
// made; a text up to the bound past its pattern is made.
TEST(Format, APatternThatWouldGrowPastItsBoundDoesNotFit) {
  Log::SetEchoToStderr(false);
  const std::string argument(1000, 'a');
  std::string placedOften;
  for (int i = 0; i < 100; ++i) placedOften += "{0}";
  const std::string widest = fmt::format("{{0:>{}}}", kMostFormatGrowth + 5);
  for (const std::string& pattern : {std::string("{0:>2000000000}"), std::string("{1:.2000000000f}"),
                                     std::string("{0:>1000000}{0:>1000000}"), placedOften}) {
    EXPECT_EQ(TryFormat(pattern, argument, 1.5), std::nullopt) << pattern;
    LogCapture capture;
    EXPECT_EQ(Format(pattern, argument, 1.5), pattern);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "bytes past the pattern")) << pattern;
  }
  EXPECT_EQ(TryFormat(widest, "x")->size(), kMostFormatGrowth + 5);
  EXPECT_EQ(TryFormat(placedOften, "a")->size(), 100u);
}

}  // namespace
}  // namespace engine
