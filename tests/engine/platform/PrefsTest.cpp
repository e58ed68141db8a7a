#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include <fmt/format.h>
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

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

// A batch left by an exception puts memory back and writes nothing, its
// inner batches and deletions included; what it asked to run after the commit
// never runs. A kept batch runs those only once its changes are in the file.
TEST(Prefs, ABatchLeftByAnExceptionKeepsNothingAndTellsNothing) {
  Log::SetEchoToStderr(false);
  TempFolder folder;
  for (const bool memoryOnly : {false, true}) {
    SCOPED_TRACE(memoryOnly ? "a store kept in memory" : "a store on disk");
    const std::filesystem::path file = folder.path() / (memoryOnly ? "a folder" : "prefs.db");
    if (memoryOnly) std::filesystem::create_directories(file);
    PrefsStore store(file);
    Prefs::Bind(&store);
    Prefs::SetInt("gem", 100);
    Prefs::SetString("name", "kept");
    std::vector<std::string> told;
    std::vector<std::string> reverted;
    store.onReverted.Add(&told, [&](const std::vector<std::string>& keys) { reverted = keys; });
    LogCapture capture;
    try {
      const Prefs::Batch purchase;
      Prefs::SetInt("gem", 70);
      Prefs::AfterCommit([&] { told.push_back("spent"); });
      {
        const Prefs::Batch grant;
        Prefs::SetInt("weapon", 1);
      }
      Prefs::DeleteAll();
      Prefs::SetInt("gem", 1);
      throw std::runtime_error("the grant broke");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Prefs::GetInt("gem"), 100);
    EXPECT_EQ(Prefs::GetString("name"), "kept");
    EXPECT_FALSE(Prefs::HasKey("weapon"));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(reverted.size(), 3u) << "gem, weapon and name";
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    if (!memoryOnly) {
      PrefsStore onDisk(file);
      EXPECT_EQ(onDisk.GetInt("gem"), 100);
      EXPECT_FALSE(onDisk.HasKey("weapon"));
      EXPECT_EQ(onDisk.GetString("name"), "kept");
    }

    // Kept: told after the commit, in order; outside a batch, at once.
    {
      const Prefs::Batch purchase;
      Prefs::SetInt("gem", 70);
      Prefs::AfterCommit([&] { told.push_back(fmt::format("spent {}", PrefsStore(file).GetInt("gem"))); });
      Prefs::AfterCommit([&] { told.push_back("granted"); });
      EXPECT_TRUE(told.empty());
    }
    Prefs::AfterCommit([&] { told.push_back("alone"); });
    // Kept in memory, no commit ever comes: nothing is told, and all of it waits.
    const std::vector<std::string> expected = memoryOnly ? std::vector<std::string>{}
                                                         : std::vector<std::string>{"spent 70", "granted", "alone"};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(store.waitingActions(), memoryOnly ? 3u : 0u);
    Prefs::Bind(nullptr);
  }
}

}  // namespace
}  // namespace engine
