/*
 * Checks how stored values come back through Archive, ABTestManager and TovPlayerPrefs. The number
 * readers take a default and a range: a missing key or a value of the wrong kind gives the
 * default, a number outside the range gives the nearest bound, and the warning about a bad value
 * is logged once for a key however often it is read. ABTestManager keeps its drawn variants in the
 * engine's prefs, so they must survive a restart, and a stored one that no longer fits the weights
 * is replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "shell/ABTestManager.h"
#include "shell/Archive.h"
#include "shell/TovPlayerPrefs.h"
#include "support/EngineTest.h"

namespace {

class Storage : public testsupport::EngineTest {
 protected:
  // Changes the version alone and keeps the rest of the device info. ABTestManager derives its
  // automatic test name from it, "1.2.0" giving "v1.2.0".
  void SetVersion(const std::string& version) {
    engine::DeviceInfo info = engine::Device::Info();
    info.version = version;
    engine::Device::Set(info);
  }
};

// A stored 1 is true and 0 false; anything else is no flag and reads as the default.
TEST_F(Storage, ArchiveBoolsAreIntsOneOrZero) {
  EXPECT_TRUE(Archive::GetBool("absent", true));
  EXPECT_FALSE(Archive::GetBool("absent"));
  engine::Prefs::SetInt("two", 2);
  EXPECT_TRUE(Archive::GetBool("two", true));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "\"two\" holds 2, which is outside 0 to 1; using 1"));
  Archive::SetBool("on", true);
  // Read from the store directly, to see the integer that SetBool left there.
  EXPECT_EQ(engine::Prefs::store()->GetInt("on"), 1);
  EXPECT_TRUE(Archive::GetBool("on"));
  Archive::SetString("s", "text");
  EXPECT_EQ(Archive::GetString("s"), "text");
  Archive::DeleteKey("s");
  EXPECT_FALSE(Archive::HasKey("s"));
}

// What an installed archive holds is read in the reader's sense as the store's values are.
TEST_F(Storage, AnInstalledArchivesNumbersAreReadInTheirSense) {
  // Ignores the key and the default it is handed, so a default or a bound seen below can come only
  // from Archive's own checks. Numbers are NaN or -5 even for "absent"; HasKey alone tells that
  // this key is missing.
  class Fixed : public IArchive {
   public:
    float GetFloat(const std::string&) override { return std::nanf(""); }
    float GetFloat(const std::string&, float) override { return std::nanf(""); }
    int GetInt(const std::string&) override { return -5; }
    int GetInt(const std::string&, int) override { return -5; }
    bool GetBool(const std::string&) override { return false; }
    bool GetBool(const std::string&, bool) override { return false; }
    std::string GetString(const std::string&) override { return {}; }
    std::string GetString(const std::string&, const std::string&) override { return {}; }
    void SetFloat(const std::string&, float) override {}
    void SetInt(const std::string&, int) override {}
    void SetString(const std::string&, const std::string&) override {}
    void SetBool(const std::string&, bool) override {}
    void DeleteAll() override {}
    void DeleteKey(const std::string&) override {}
    bool HasKey(const std::string& key) override { return key != "absent"; }
    void Save() override {}
  } fixed;
  engine::LogCapture log;
  Archive::SetArchiveInterface(&fixed);
  EXPECT_FLOAT_EQ(Archive::GetFloat("f", 0.5f, {-1, 1}), 0.5f);
  EXPECT_EQ(Archive::GetInt("i", 3, {0, 10}), 0);
  // Read a second time to show that the clamped result stays the same and that no second warning
  // is logged: the count of 2 below is one for "f" and one for "i".
  EXPECT_EQ(Archive::GetInt("i", 3, {0, 10}), 0);
  EXPECT_EQ(Archive::GetInt("absent", 3, {0, 10}), 3);
  // The installed archive is a local object, so it must be taken out before it goes out of scope.
  Archive::SetArchiveInterface(nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "archive: \"f\" holds no finite number of the kind read"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "archive: \"i\" holds -5, which is below the least sound value 0"));
}

TEST_F(Storage, AVariantIsDrawnOncePerAppVersionAndKept) {
  SetVersion("1.2.0");
  EXPECT_EQ(ABTestManager::autoName(), "v1.2.0");
  EXPECT_EQ(ABTestManager::abtValue(), "v1.2.0.0");  // before any draw
  ABTestManager::SetWithWeights({1, 1, 1, 1, 1});
  const int first = ABTestManager::Get();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 5);
  // The default -1 is no valid variant, so a missing entry cannot pass for the drawn one.
  EXPECT_EQ(engine::Prefs::store()->GetInt("abtest_v1.2.0", -1), first);

  RestartEngine();
  SetVersion("1.2.0");
  // Another seed makes a fresh draw likely to differ, so an equal variant points to the stored one
  // being used.
  engine::Random::Seed(999);
  ABTestManager::SetWithWeights({1, 1, 1, 1, 1});
  EXPECT_EQ(ABTestManager::Get(), first);
  EXPECT_EQ(ABTestManager::abtValue(), "v1.2.0." + std::to_string(first));

  SetVersion("1.3.0");
  ABTestManager::SetWithWeights({1, 1, 1, 1, 1});
  // A new version means a new key, hence a new draw beside the old entry.
  EXPECT_TRUE(engine::Prefs::HasKey("abtest_v1.3.0"));
}

TEST_F(Storage, StoredVariantsOutOfRangeAreDrawnAgain) {
  // Five weights allow variants 0 to 4: 7 and 5 lie above, 5 being the first invalid one, and -1
  // lies below.
  for (int stored : {7, 5, -1}) {
    engine::Prefs::SetInt("abtest_t", stored);
    ABTestManager::SetWithWeights("t", {1, 1, 1, 1, 1});
    const int v = ABTestManager::Get("t");
    EXPECT_GE(v, 0) << stored;
    EXPECT_LT(v, 5) << stored;
    EXPECT_EQ(engine::Prefs::store()->GetInt("abtest_t"), v);
  }
}

TEST_F(Storage, WeightsPickTheFirstIndexWhoseRunningSumExceedsTheDraw) {
  // Weights {3, 1}: three of four draws give 0.
  int zeros = 0;
  for (int i = 0; i < 400; ++i) {
    // The stored variant has to go before each round, or the first draw would be kept for all 400.
    engine::Prefs::DeleteKey("abtest_w");
    ABTestManager::SetWithWeights("w", {3, 1});
    zeros += ABTestManager::Get("w") == 0;
  }
  // With running sums 3 and 4, a draw below 3 gives index 0. The mean is 300 and the standard
  // deviation about 8.7, so 40 leaves more than four deviations.
  EXPECT_NEAR(zeros, 300, 40);
  ABTestManager::SetWithWeights("none", {});
  // With no weights there is nothing to draw and the variant is 0.
  EXPECT_EQ(ABTestManager::Get("none"), 0);
  ABTestManager::Fixed("fixed", 3);
  // A fixed variant lives in memory only and is not written to the prefs.
  EXPECT_FALSE(engine::Prefs::HasKey("abtest_fixed"));
  // Tests are listed in the order they were first set; "w" was set 400 times and appears once. Its
  // variant is random, so the expected text is built from the current one.
  EXPECT_EQ(ABTestManager::ToString(), "w-" + std::to_string(ABTestManager::Get("w")) + ",none-0,fixed-3");
}

// Each number is read in the kind its setter wrote and within the reader's
// range, as the engine's store reads it.
TEST(TovPlayerPrefsTest, ValuesAreReadInTheKindTheirSetterWroteAndTheirReadersSense) {
  engine::LogCapture log;
  const engine::ValueRange<int> counts{0, 10};
  const engine::ValueRange<float> sense{-1, 1};
  // The store is static and no fixture resets it, so the test starts by emptying it.
  TovPlayerPrefs::Clear();
  EXPECT_EQ(TovPlayerPrefs::GetInt("absent", 4, counts), 4);
  TovPlayerPrefs::SetInt("i", 3);
  TovPlayerPrefs::SetFloat("f", 0.5f);
  TovPlayerPrefs::SetString("s", "x");
  EXPECT_EQ(TovPlayerPrefs::GetInt("i", 0, counts), 3);
  EXPECT_FLOAT_EQ(TovPlayerPrefs::GetFloat("f", 0, sense), 0.5f);
  // "i" holds the integer 3. Clamping it would give 1, so -1 shows that the default was taken.
  EXPECT_FLOAT_EQ(TovPlayerPrefs::GetFloat("i", -1, sense), -1);
  EXPECT_EQ(TovPlayerPrefs::GetString("s"), "x");
  const std::string json = TovPlayerPrefs::ToJson();
  TovPlayerPrefs::Clear();
  EXPECT_FALSE(TovPlayerPrefs::HasKey("i"));
  // Serialize fills the store from JSON text, the reverse of ToJson.
  TovPlayerPrefs::Serialize(json);
  EXPECT_EQ(TovPlayerPrefs::GetInt("i", 0, counts), 3);
  TovPlayerPrefs::Serialize(std::string("[1, 2]"));  // not an object: empty store
  EXPECT_FALSE(TovPlayerPrefs::HasKey("i"));
  // A float past a float's range is no float, nor an integer past 32 bits an integer; one outside the range is held.
  TovPlayerPrefs::Serialize(std::string(R"({"f": 1e300, "i": 9223372036854775807, "n": 30.5, "c": -4})"));
  // Drops earlier warnings, so the count below covers just these reads: "f", "i", "n" and "c",
  // with "c" read twice.
  log.Clear();
  EXPECT_FLOAT_EQ(TovPlayerPrefs::GetFloat("f", 0.25f, sense), 0.25f);
  EXPECT_EQ(TovPlayerPrefs::GetInt("i", 2, counts), 2);
  EXPECT_FLOAT_EQ(TovPlayerPrefs::GetFloat("n", 0, sense), 1);
  EXPECT_EQ(TovPlayerPrefs::GetInt("c", 5, counts), 0);
  EXPECT_EQ(TovPlayerPrefs::GetInt("c", 5, counts), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4) << "one for each key";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "player preferences: \"f\" holds no finite number of the kind read; its default is used"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "player preferences: \"c\" holds -4, which is below the least sound value 0; using it"));
}

}  // namespace
