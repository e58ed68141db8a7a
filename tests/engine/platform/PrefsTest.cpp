#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include <fmt/format.h>
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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
  EXPECT_EQ(Prefs::GetFloat("b", 0, {0, 10}), 2.5f);
  EXPECT_EQ(Prefs::GetString("c"), "three");
  Prefs::DeleteKey("a");
  EXPECT_FALSE(Prefs::HasKey("a"));

  Prefs::Bind(nullptr);
  LogCapture capture;
  Prefs::SetInt("a", 9);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no store"));
  EXPECT_EQ(Prefs::GetInt("a", 4, {0, 10}), 4);
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(store.HasKey("a"));
}

// A number is read in the sense its reader names: a missing key gives the
// default; a value that is no finite number of the kind read the default; a
// value outside the range the bound it passes. Each fault is said once per
// key, naming it, until the key is written again; every key asked for is
// listed with its kind and range.
TEST(Prefs, NumbersReadInTheSenseTheirReaderNames) {
  Log::SetEchoToStderr(false);
  TempFolder folder;
  PrefsStore store(folder.path() / "prefs.db");
  Prefs::Bind(&store);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    std::function<void()> store;
    std::function<float()> read;
    float value;
    const char* warning;  // none: no warning
  };
  const ValueRange<std::int32_t> counts{0, 100};
  const ValueRange<float> sense{-1, 1};
  const Case cases[] = {
      {[] {}, [&] { return Prefs::GetInt("k", 7, counts); }, 7, nullptr},
      {[] { Prefs::SetInt("k", 42); }, [&] { return Prefs::GetInt("k", 7, counts); }, 42, nullptr},
      {[] { Prefs::SetInt("k", -1); }, [&] { return Prefs::GetInt("k", 7, counts); }, 0,
       "preferences: \"k\" holds -1, which is below the least sound value 0; using it"},
      {[] { Prefs::SetInt("k", 2147483647); }, [&] { return Prefs::GetInt("k", 7, counts); }, 100,
       "\"k\" holds 2147483647, which is above the most sound value 100; using it"},
      {[] { Prefs::SetString("k", "5"); }, [&] { return Prefs::GetInt("k", 7, counts); }, 7,
       "\"k\" holds a value of another kind; its default is used"},
      {[] { Prefs::SetFloat("k", 5); }, [&] { return Prefs::GetInt("k", 7, counts); }, 7, "another kind"},
      {[] { Prefs::SetFloat("k", std::nanf("")); }, [&] { return Prefs::GetFloat("k", 0.5f, sense); }, 0.5f,
       "\"k\" holds no finite number; its default is used"},
      {[] { Prefs::SetFloat("k", kInf); }, [&] { return Prefs::GetFloat("k", 0.5f, sense); }, 0.5f, "no finite number"},
      {[] { Prefs::SetFloat("k", -kInf); }, [&] { return Prefs::GetFloat("k", 0.5f, sense); }, 0.5f, "no finite number"},
      {[] { Prefs::SetFloat("k", 3e38f); }, [&] { return Prefs::GetFloat("k", 0.5f, sense); }, 1, "above the most"},
      {[] { Prefs::SetInt("k", 0); }, [&] { return Prefs::GetFloat("k", 0.5f, sense); }, 0.5f, "another kind"},
      {[] { Prefs::SetInt("k", 3); }, [&] { return Prefs::GetFlag("k", true) ? 1.0f : 0.0f; }, 1,
       "\"k\" holds 3, which is outside 0 to 1; using 1"},
      {[] { Prefs::SetInt("k", 0); }, [&] { return Prefs::GetFlag("k", true) ? 1.0f : 0.0f; }, 0, nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    Prefs::DeleteKey("k");
    cases[i].store();
    LogCapture capture;
    for (int read = 0; read < 3; ++read) EXPECT_EQ(cases[i].read(), cases[i].value);
    EXPECT_EQ(capture.Count(LogLevel::Warning), cases[i].warning ? 1 : 0);
    if (cases[i].warning) {
      EXPECT_TRUE(capture.Contains(LogLevel::Warning, cases[i].warning));
    }
  }
  const auto& keys = StoredNumbers::keysRead();
  ASSERT_TRUE(keys.contains("k"));
  EXPECT_EQ(keys.find("k")->second.kind, "int");
  EXPECT_EQ(keys.find("k")->second.most, 100);
  Prefs::Bind(nullptr);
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
    EXPECT_EQ(store.GetInt("gem"), 100);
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
