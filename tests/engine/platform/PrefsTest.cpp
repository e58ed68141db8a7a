#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Prefs, ForwardsToTheBoundStoreAndIsHarmlessWithoutOne) {
  Log::SetEchoToStderr(false);
  TempFolder folder;
  PrefsStore store(folder.path() / "prefs.db");
  Prefs::Bind(&store);
  Prefs::SetInt("a", 1);
  Prefs::SetFloat("b", 2.5f);
  Prefs::SetString("c", "three");
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(Prefs::GetFloat("b"), 2.5f);
  EXPECT_EQ(Prefs::GetString("c"), "three");
  Prefs::DeleteKey("a");
  EXPECT_FALSE(Prefs::HasKey("a"));

  Prefs::Bind(nullptr);
  LogCapture capture;
  Prefs::SetInt("a", 9);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no store"));
  EXPECT_EQ(Prefs::GetInt("a", 4), 4);
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(store.HasKey("a"));
}

}  // namespace
}  // namespace engine
