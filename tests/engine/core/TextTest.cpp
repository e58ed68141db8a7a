#include "engine/core/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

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

// Every presentation type of every argument kind, asked for a width or a
// precision past the bound, written in the pattern or held by an argument, is
// refused as a pattern that does not fit its arguments, in a process that may
// grow by no more than 256 MiB: no buffer of fmt's own is made for it. (A
// limit on top of the address space the process holds works under
// AddressSanitizer too, whose shadow is reserved before.)
struct FieldKind {
  const char* name;
  std::string types;  // the presentation types it takes, besides none
  // Formats the pattern with the value as {0} and `size` as {1}.
  std::function<std::string(const std::string& pattern, int size)> format;
};

void LimitGrowth(size_t bytes) {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t most = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + bytes;
  const rlimit limit{most, most};
  setrlimit(RLIMIT_AS, &limit);
}

// Fields asking for `size`: a width, a precision, each written or held by {1}.
std::string PatternAsking(size_t form, const std::string& type, size_t size) {
  const std::string n = std::to_string(size);
  const std::string forms[] = {"{0:>" + n + type + "}", "{0:." + n + type + "}", "{0:>{1}" + type + "}",
                               "{0:.{1}" + type + "}"};
  return forms[form];
}

// The size `past` bytes beyond the bound of the pattern that asks for it.
size_t BeyondBound(size_t form, const std::string& type, size_t past) {
  size_t size = kMostFormatGrowth;
  for (int i = 0; i < 3; ++i) size = kMostFormatGrowth + PatternAsking(form, type, size).size() + past;
  return size;
}

TEST(Format, AWidthOrPrecisionPastTheBoundIsRefusedBeforeAnyBufferIsMade) {
  Log::SetEchoToStderr(false);
  const std::string text = "text";
  const std::vector<FieldKind> kinds = {
      {"float", "aAeEfFgG", [](const std::string& p, int n) { return Format(p, 1.5f, n); }},
      {"double", "aefg", [](const std::string& p, int n) { return Format(p, -2.25, n); }},
      {"int", "bBcdoxX", [](const std::string& p, int n) { return Format(p, 42, n); }},
      {"unsigned 64", "dx", [](const std::string& p, int n) { return Format(p, std::uint64_t{7}, n); }},
      {"string", "s", [&](const std::string& p, int n) { return Format(p, text, n); }},
      {"text", "s", [](const std::string& p, int n) { return Format(p, "text", n); }},
      {"character", "cd", [](const std::string& p, int n) { return Format(p, 'x', n); }},
      {"boolean", "s", [](const std::string& p, int n) { return Format(p, true, n); }},
      {"pointer", "p", [&](const std::string& p, int n) { return Format(p, static_cast<const void*>(&text), n); }},
  };
  for (const FieldKind& kind : kinds) {
    std::vector<std::string> types{""};
    for (const char type : kind.types) types.emplace_back(1, type);
    for (const std::string& type : types) {
      // A width of the bound itself is made.
      const size_t widest = BeyondBound(0, type, 0);
      EXPECT_EQ(kind.format(PatternAsking(0, type, widest), 0).size(), widest) << kind.name << " " << type;

      for (size_t form = 0; form < 4; ++form) {
        for (const size_t size : {size_t{std::numeric_limits<int>::max()}, BeyondBound(form, type, 1)}) {
          const std::string pattern = PatternAsking(form, type, size);
          EXPECT_EXIT(
              {
                LimitGrowth(size_t{256} << 20);
                LogCapture capture;
                const bool refused = kind.format(pattern, static_cast<int>(size)) == pattern &&
                                     capture.Contains(LogLevel::Warning, "does not fit its arguments");
                std::_Exit(refused ? 0 : 1);
              },
              ::testing::ExitedWithCode(0), "")
              << kind.name << " '" << pattern << "' with " << size;
        }
      }
    }
  }
}

}  // namespace
}  // namespace engine
