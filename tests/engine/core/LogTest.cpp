#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {

TEST(Log, CaptureSeesLinesWithTheirLevelsWhileItLives) {
  Log::SetEchoToStderr(false);
  {
    LogCapture capture;
    Log::Info("one {}", 1);
    Log::Error("two");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "one 1"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "two"));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "two"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  }
  LogCapture later;
  Log::Warning("three");
  EXPECT_EQ(later.lines().size(), 1u);
}

// A text value from outside input (a path in a table) may be any length.
TEST(Log, ALongTextValueIsCutWithItsLengthSaid) {
  Log::SetEchoToStderr(false);
  LogCapture capture;
  const std::string huge(50u << 20, 'p');
  Log::Warning("map {} is missing", huge);
  std::string accented = std::string(LoggedText::kMaxBytes - 1, 'a') + "\xc3\xa9" + std::string(10, 'b');
  Log::Error("{:>4} {}", "ab", accented);
  Log::Info("{}", std::string_view(huge).substr(0, LoggedText::kMaxBytes));
  ASSERT_EQ(capture.lines().size(), 3u);
  const std::string& first = capture.lines()[0].text;
  EXPECT_LT(first.size(), 2 * LoggedText::kMaxBytes);
  EXPECT_TRUE(first.ends_with("ppp... (52428800 bytes) is missing")) << first.substr(first.size() - 40);
  // Cut before the two-byte letter, not inside it; other values keep their format.
  const std::string expected = "  ab " + std::string(LoggedText::kMaxBytes - 1, 'a') + "... (1035 bytes)";
  EXPECT_EQ(capture.lines()[1].text.size(), expected.size());
  EXPECT_EQ(capture.lines()[1].text.substr(1000), expected.substr(1000));
  EXPECT_EQ(capture.lines()[2].text.size(), LoggedText::kMaxBytes);
}

// A value from outside input may hold what a terminal obeys: each control
// character (C0, DEL, C1 in its UTF-8 form) is shown escaped, within the cap.
TEST(Log, ControlCharactersOfATextValueAreShownEscapedWithinTheCap) {
  Log::SetEchoToStderr(false);
  const std::string many = std::string(1000, 'a') + std::string(10, '\x1b');
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {"Water\x1b]0;title\x07\x1b[2JGun", "Water\\x1b]0;title\\x07\\x1b[2JGun"},
      {"\t\n\r\x08\x7f", "\\x09\\x0a\\x0d\\x08\\x7f"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"\xc3\xa9\xc2\x9b" "1m\xc2\xa0", "\xc3\xa9\\xc2\\x9b" "1m\xc2\xa0"},
      {many, std::string(1000, 'a') + "\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b... (1010 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    LogCapture capture;
    Log::Warning("{}", c.value);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, c.shown);
  }
}

}  // namespace engine
