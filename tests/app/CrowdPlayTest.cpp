// The most play holds alive at once still plays at real time in the real
// program: ten spawn nodes of a thousand monsters each in the garden's
// second stage, as the map check lets them through, alone and with the
// monster rows and the bullet at the ends of their ranges that make a frame
// dearest (monsters that never die and strike as often and as far as a row
// may, bullets that fly 50 s and blast all around each hit).
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "combat/Monster.h"
#include "data/TableText.h"
#include "engine/core/Engine.h"
#include "engine/platform/PrefsStore.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace {

namespace fs = std::filesystem;
using apptest::SpawnedProgram;

// Only an optimised build is held to real time: a sanitizer's checks cost
// more than any frame.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif

constexpr int kGameSeconds = 30;

void Replace(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = ReadText(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << path << ": " << from;
  text.replace(at, from.size(), to);
  std::ofstream(path) << text;
}

// The pieces of text between separators, empty ones kept.
std::vector<std::string> Pieces(const std::string& text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
    pieces.push_back(text.substr(from, at - from));
  pieces.push_back(text.substr(from));
  return pieces;
}

// Every monster row deathless and harmless, striking every 0.2 s up to 50 m away.
void DearestMonsterRows(const fs::path& resources) {
  const fs::path table = resources / "MonsterTemplate.txt";
  std::vector<std::string> rows;
  for (const std::string& row : Pieces(ReadText(table), TableText::kRecordSeparator)) {
    std::vector<std::string> columns = Pieces(row, TableText::kFieldSeparator);
    ASSERT_EQ(columns.size(), 12u) << row;
    columns[8] = "1000";  // hp
    columns[9] = "0";     // ATK
    columns[10] = "0.2";  // attackInterval
    columns[11] = "50";   // attackRadius
    rows.push_back(fmt::format("{}", fmt::join(columns, TableText::kFieldSeparator)));
  }
  std::ofstream(table) << fmt::format("{}", fmt::join(rows, TableText::kRecordSeparator));
}

struct CrowdCase {
  const char* name;
  const char* pool;
  int amount;  // within the check's thousand monsters of one node, split parts included
  bool dearest;
};

class CrowdPlay : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(CrowdPlay, TheMostAliveAtOncePlaysAtRealTime) {
  const CrowdCase& c = GetParam();
  const TempFolder folder;
  const fs::path resources = folder.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  std::string nodes;
  for (int k = 0; k < 10; ++k)
    nodes += fmt::format(R"({{"name": "h{}", "position": [0, 0, 6], "components": [{{"type": "BehaviorWorkflow.MonsterSpawn",
      "fields": {{"delay": 0.5, "interval": 0, "upperLimit": 1000, "amount": {}, "spawnType": "sequence", "pool": [{}]}}}}]}},
      )",
                         k, c.amount, c.pool);
  const std::string task = R"({"name": "task", "components": [{"type": "BehaviorWorkflow.Task", "fields": {
        "icon": "task_icon_crate")";
  Replace(resources / "Maps" / "Level02.json", task, nodes + task);
  if (c.dearest) {
    DearestMonsterRows(resources);
    Replace(resources / "Entities" / "Cache" / "bullet.json", R"("speed": 100,)",
            R"("speed": 1, "damageRange": 50, "bombEffect": "boom_assist_weapon01",)");
  }
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  engine::PrefsStore(data / "prefs.sqlite").SetInt("levelIndex", 1);

  SpawnedProgram program({"--play", "--levels", "1", "--seconds", std::to_string(kGameSeconds), "--resources",
                          resources.string(), "--data", data.string()});
  ASSERT_TRUE(program.started());
  const int status = program.Wait(std::chrono::seconds(600));
  // The level is not won in the time: the scripted player did not finish it.
  EXPECT_TRUE(status == 0 || status == 4) << status << program.errors();
  EXPECT_EQ(program.errors().find("cannot be built"), std::string::npos) << program.errors();
  const std::string full = fmt::format("{} monsters alive at once", Monster::kMostAlive);
  EXPECT_NE(program.errors().find(full), std::string::npos) << program.errors();
  EXPECT_EQ(program.errors().find(full), program.errors().rfind(full));

  static const std::regex summary(R"(game time: ([\d.]+) s in \d+ frames at \d+ fps, ([\d.]+) s on the wall clock)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(program.output(), m, summary)) << program.output();
  const double game = std::stod(m[1]), wall = std::stod(m[2]);
  EXPECT_GE(game, kGameSeconds - 1);
  // The processor time the program took, which a machine busy with other
  // work does not lengthen as it lengthens the wall clock's.
  if (kOptimised) {
    EXPECT_GE(game, program.cpuSeconds()) << "wall clock: " << wall << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Data, CrowdPlay,
                         ::testing::Values(CrowdCase{"TenNodesOfAThousandSlimes", R"("1005")", 1000, false},
                                           CrowdCase{"EveryKindDeathlessAndAtItsQuickest",
                                                     R"("1001", "1002", "1003", "1004", "1006", "1007", "1008")", 333,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
