// The home screen's guide to a weapon for sale leads to that weapon in the
// shop, whatever is equipped: with no weapon sold for ads, the free ones
// are owned from the start and one past the guided weapon may be equipped
// before it is bought, and the guide must not lead back to the shop for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/PrefsStore.h"
#include "EditedResources.h"
#include "SpawnedProgram.h"

namespace {

using apptest::Edit;
using apptest::EditedResources;
using apptest::SpawnedProgram;

// PrimaryWeaponTemplate's columns, from 0.
constexpr size_t kGemPriceColumn = 11;
constexpr size_t kAdsColumn = 12;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + separator.size();
  }
}

// The shipped primary weapons with every ad count 0, and the keys of those that are then free.
struct NoWeaponSoldForAds {
  std::vector<Edit> edits;
  std::vector<std::string> free;
};

NoWeaponSoldForAds WithoutAds() {
  std::ifstream in(engine::DefaultResourcesPath() / "PrimaryWeaponTemplate.txt");
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  NoWeaponSoldForAds made;
  for (const std::string& row : Split(table, "%-%")) {
    std::vector<std::string> fields = Split(row, "%^%");
    if (fields.size() <= kAdsColumn) {
      ADD_FAILURE() << "a primary weapon row has no ad count: " << row;
      continue;
    }
    fields[kAdsColumn] = "0";
    std::string edited = fields.front();
    for (size_t i = 1; i < fields.size(); ++i) edited += "%^%" + fields[i];
    made.edits.push_back({"PrimaryWeaponTemplate.txt", row, edited});
    // A row after the first begins on the line after its separator.
    const std::string& key = fields.front();
    if (fields[kGemPriceColumn] == "0") made.free.push_back(key.substr(key.find_first_not_of('\n')));
  }
  return made;
}

TEST(ShopGuidePlay, WithNoWeaponSoldForAdsTheGuideLeadsToItsWeaponAndTheLevelsGoOn) {
  const NoWeaponSoldForAds weapons = WithoutAds();
  const EditedResources edited(weapons.edits);

  SpawnedProgram program({"--play", "--levels", "3", "--resources", edited.resources().string(), "--data",
                          edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(600)), 0) << program.errors();
  for (const char* won : {"level 1 left: won", "level 2 left: won", "level 3 left: won"})
    EXPECT_NE(program.output().find(won), std::string::npos) << won << "\n" << program.output();
  EXPECT_NE(program.output().find("shop: bought"), std::string::npos) << program.output();

  // What is equipped is owned: stored as got, or free.
  const engine::PrefsStore store(edited.data() / "prefs.sqlite");
  const std::string selected = store.GetString("selected_primaryweapon_key");
  EXPECT_TRUE(std::find(weapons.free.begin(), weapons.free.end(), selected) != weapons.free.end() ||
              store.GetInt("PrimaryWeapon" + selected) == 1)
      << selected;
}

}  // namespace
