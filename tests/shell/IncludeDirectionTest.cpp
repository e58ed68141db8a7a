// The shell and the game data include each other in one allowed way (see
// docs/ARCHITECTURE.md): data uses the shell's facade and kit; the shell
// reaches data only through the few headers below.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;    // relative to the source root
  std::string target;  // as written
};

std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::smatch match;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, match, includeLine))
        found.push_back({fs::relative(entry.path(), root).generic_string(), match[1]});
  }
  return found;
}

bool IsHeader(const std::string& file) { return file.ends_with(".h"); }

const fs::path kSourceRoot = engine::DefaultResourcesPath().parent_path();

TEST(IncludeDirection, TheShellReachesDataOnlyForStartUpTextsAdTagsAndSoundKeys) {
  // The game state (start-up, ad tags and impressions, texts), the screen
  // localiser, the reminder messages and the sound table.
  const std::set<std::string> allowed = {"data/GameManager.h", "data/ScreenLocalizer.h",
                                         "data/tables/MessageTemplate.h", "data/tables/StringTemplate.h",
                                         "data/tables/SoundTemplate.h"};
  int seen = 0;
  for (const Include& include : IncludesUnder(kSourceRoot, "shell")) {
    if (!include.target.starts_with("data/")) continue;
    ++seen;
    EXPECT_TRUE(allowed.contains(include.target)) << include.file << " includes " << include.target;
    // The ad tag is a type nested in GameManager, so the buttons' base cannot name it otherwise.
    if (IsHeader(include.file)) {
      EXPECT_EQ(include.file, "shell/AdTrackButton.h") << include.file << " includes " << include.target;
    }
  }
  EXPECT_GT(seen, 0) << "no shell source was read under " << kSourceRoot;
}

TEST(IncludeDirection, DataHeadersNameOnlyTheShellsAnalyticsParameters) {
  for (const Include& include : IncludesUnder(kSourceRoot, "data")) {
    if (IsHeader(include.file) && include.target.starts_with("shell/")) {
      EXPECT_EQ(include.target, "shell/AnalyticsParams.h") << include.file << " includes " << include.target;
    }
  }
}

}  // namespace
