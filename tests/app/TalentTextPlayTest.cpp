// A talent's description is formatted from a pattern in the data on every
// visit of the talent page: a precision of two billion there is refused as a
// pattern that does not fit its arguments, before any text is built for it,
// and the campaign plays on in the memory it needs without it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/PrefsStore.h"
#include "EditedResources.h"
#include "SpawnedProgram.h"

namespace {

using apptest::EditedResources;
using apptest::SpawnedProgram;

TEST(TalentTextPlay, APrecisionOfTwoBillionInADescriptionIsRefusedAndNeverBuilt) {
  const std::string pattern = "{0:.2000000000a}";
  std::vector<apptest::Edit> edits;
  for (const char* row : {"@8203%^%Attack of every weapon +{0}%-%", "@8204%^%Secondary weapon range +{0}%-%",
                          "@8205%^%Skill energy recovery +{0}/s%-%", "@8206%^%Skill duration +{0}s%-%"})
    edits.push_back({"StringTemplate.txt", row, std::string(row, 8) + pattern + "%-%"});
  const EditedResources edited(edits);
  {
    // The level before the talents open, with the coins for a draw.
    engine::PrefsStore store(edited.data() / "prefs.sqlite");
    store.SetInt("levelIndex", 8);
    store.SetInt("coin", 100000);
  }

  SpawnedProgram program({"--play", "--levels", "2", "--resources", edited.resources().string(), "--data",
                          edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(600)), 0) << program.errors();
  EXPECT_NE(program.output().find("talent: draw"), std::string::npos) << program.output();
  const size_t refused = program.errors().find("\" does not fit its arguments; showing the key");
  ASSERT_NE(refused, std::string::npos) << program.errors();
  EXPECT_EQ(program.errors().rfind("text key \"@820", refused), refused - 15) << program.errors();
  EXPECT_EQ(program.errors().find("exception in"), std::string::npos) << program.errors();
  // The text it asks for alone is two billion bytes.
  EXPECT_LT(program.peakResidentBytes(), 1'000'000'000) << program.peakResidentBytes();
}

}  // namespace
