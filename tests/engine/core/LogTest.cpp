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

}  // namespace engine
