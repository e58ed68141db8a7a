#include <gtest/gtest.h>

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
  void SetVersion(const std::string& version) {
    engine::DeviceInfo info = engine::Device::Info();
    info.version = version;
    engine::Device::Set(info);
  }
};

TEST_F(Storage, ArchiveBoolsAreIntsAndOnlyOneIsTrue) {
  EXPECT_TRUE(Archive::GetBool("absent", true));
  EXPECT_FALSE(Archive::GetBool("absent"));
  engine::Prefs::SetInt("two", 2);
  EXPECT_FALSE(Archive::GetBool("two", true));
  Archive::SetBool("on", true);
  EXPECT_EQ(engine::Prefs::GetInt("on"), 1);
  EXPECT_TRUE(Archive::GetBool("on"));
  Archive::SetString("s", "text");
  EXPECT_EQ(Archive::GetString("s"), "text");
  Archive::DeleteKey("s");
  EXPECT_FALSE(Archive::HasKey("s"));
}

TEST_F(Storage, AVariantIsDrawnOncePerAppVersionAndKept) {
  SetVersion("1.2.0");
  EXPECT_EQ(ABTestManager::autoName(), "v1.2.0");
  EXPECT_EQ(ABTestManager::abtValue(), "v1.2.0.0");  // before any draw
  ABTestManager::SetWithWeights({1, 1, 1, 1, 1});
  const int first = ABTestManager::Get();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 5);
  EXPECT_EQ(engine::Prefs::GetInt("abtest_v1.2.0", -1), first);

  RestartEngine();
  SetVersion("1.2.0");
  engine::Random::Seed(999);
  ABTestManager::SetWithWeights({1, 1, 1, 1, 1});
  EXPECT_EQ(ABTestManager::Get(), first);
  EXPECT_EQ(ABTestManager::abtValue(), "v1.2.0." + std::to_string(first));

  SetVersion("1.3.0");
  ABTestManager::SetWithWeights({1, 1, 1, 1, 1});
  EXPECT_TRUE(engine::Prefs::HasKey("abtest_v1.3.0"));
}

TEST_F(Storage, StoredVariantsOutOfRangeAreDrawnAgain) {
  for (int stored : {7, 5, -1}) {
    engine::Prefs::SetInt("abtest_t", stored);
    ABTestManager::SetWithWeights("t", {1, 1, 1, 1, 1});
    const int v = ABTestManager::Get("t");
    EXPECT_GE(v, 0) << stored;
    EXPECT_LT(v, 5) << stored;
    EXPECT_EQ(engine::Prefs::GetInt("abtest_t"), v);
  }
}

TEST_F(Storage, WeightsPickTheFirstIndexWhoseRunningSumExceedsTheDraw) {
  // Weights {3, 1}: three of four draws give 0.
  int zeros = 0;
  for (int i = 0; i < 400; ++i) {
    engine::Prefs::DeleteKey("abtest_w");
    ABTestManager::SetWithWeights("w", {3, 1});
    zeros += ABTestManager::Get("w") == 0;
  }
  EXPECT_NEAR(zeros, 300, 40);
  ABTestManager::SetWithWeights("none", {});
  EXPECT_EQ(ABTestManager::Get("none"), 0);
  ABTestManager::Fixed("fixed", 3);
  EXPECT_FALSE(engine::Prefs::HasKey("abtest_fixed"));
  EXPECT_EQ(ABTestManager::ToString(), "w-" + std::to_string(ABTestManager::Get("w")) + ",none-0,fixed-3");
}

TEST(TovPlayerPrefsTest, ValuesAreReadInTheKindTheirSetterWrote) {
  TovPlayerPrefs::Clear();
  EXPECT_EQ(TovPlayerPrefs::GetInt("absent", 4), 4);
  TovPlayerPrefs::SetInt("i", 3);
  TovPlayerPrefs::SetFloat("f", 30.5f);
  TovPlayerPrefs::SetString("s", "x");
  EXPECT_EQ(TovPlayerPrefs::GetInt("i"), 3);
  EXPECT_FLOAT_EQ(TovPlayerPrefs::GetFloat("f"), 30.5f);
  EXPECT_FLOAT_EQ(TovPlayerPrefs::GetFloat("i", -1), -1);
  EXPECT_EQ(TovPlayerPrefs::GetString("s"), "x");
  const std::string json = TovPlayerPrefs::ToJson();
  TovPlayerPrefs::Clear();
  EXPECT_FALSE(TovPlayerPrefs::HasKey("i"));
  TovPlayerPrefs::Serialize(json);
  EXPECT_EQ(TovPlayerPrefs::GetInt("i"), 3);
  TovPlayerPrefs::Serialize(std::string("[1, 2]"));  // not an object: empty store
  EXPECT_FALSE(TovPlayerPrefs::HasKey("i"));
  // A stored float past a float's range is no float.
  TovPlayerPrefs::Serialize(std::string(R"({"f": 1e300})"));
  EXPECT_FLOAT_EQ(TovPlayerPrefs::GetFloat("f", 2), 2);
}

}  // namespace
