/*
 * Checks how files under the resources folder are found by kind and extensionless path. A load
 * turns the path into a file of its kind and then into a cached object, shared by later loads
 * until the engine restarts; a failure gives an empty result and an error. Files and symbolic
 * links set up outside the folder show that neither loading nor listing reaches them.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "AssetsFixture.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"

namespace engine {
namespace {

using ResourcesTest = AssetsTest;

TEST_F(ResourcesTest, TextAssetIsLoadedOnceAndShared) {
  Write("Tables/Level.txt", "a\tb\nc");
  const auto first = Resources::Load<TextAsset>("Tables/Level");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(), "a\tb\nc");
  // The tab and the newline count as one byte each: a, tab, b, newline, c.
  ASSERT_EQ(first->bytes().size(), 5u);
  EXPECT_EQ(first->bytes()[1], '\t');
  // Cached: changing the file does not change what is loaded.
  Write("Tables/Level.txt", "changed");
  EXPECT_EQ(Resources::Load<TextAsset>("Tables/Level"), first);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesTest, MissingResourceIsLoggedOncePerKindAndPath) {
  EXPECT_FALSE(Resources::Load<TextAsset>("Nowhere"));
  EXPECT_FALSE(Resources::Load<TextAsset>("Nowhere"));
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(Logged(LogLevel::Error, "missing text 'Nowhere'"));
  EXPECT_FALSE(Resources::Load<Template>("Nowhere"));
  // The same path asked for as another kind is a new failure, so the count rises to two.
  EXPECT_EQ(Errors(), 2);
  EXPECT_TRUE(Logged(LogLevel::Error, "missing template 'Nowhere'"));
}

TEST_F(ResourcesTest, KindsSharingAPathStemNeverCollide) {
  Write("UI/game.txt", "text");
  Write("UI/game.json", R"({"name": "root"})");
  const auto text = Resources::Load<TextAsset>("UI/game");
  const auto tree = Resources::Load<Template>("UI/game");
  ASSERT_TRUE(text);
  ASSERT_TRUE(tree);
  EXPECT_EQ(text->text(), "text");
  EXPECT_EQ(tree->root().name, "root");
  // A kind never reads another kind's file.
  Write("Only.json", "{}");
  EXPECT_FALSE(Resources::Load<TextAsset>("Only"));
}

TEST_F(ResourcesTest, PathsLeavingTheResourcesFolderAreRefused) {
  Write("inside.txt", "in");
  std::ofstream(root_ / "outside.txt") << "secret";
  std::filesystem::create_symlink(root_ / "outside.txt", resources_ / "link.txt");
  // "a/../inside" and "./inside" would lead to a real file inside the folder but are refused for
  // their spelling. "link" is spelled plainly and is refused for where it leads.
  for (const char* path :
       {"../outside", "/etc/hostname", "a/../inside", "./inside", "a//inside", "", "inside/", "..\\outside", "link"}) {
    SCOPED_TRACE(path);
    log_->Clear();
    EXPECT_FALSE(Resources::Load<TextAsset>(path));
    EXPECT_EQ(Errors(), 1);
  }
  // Shows that the file itself loads, so the refusals above come from the paths.
  EXPECT_TRUE(Resources::Load<TextAsset>("inside"));
}

TEST_F(ResourcesTest, ListGivesEveryPathOfAKindUnderAFolder) {
  Write("UI/Prefabs/a.json", "{}");
  Write("UI/Prefabs/Sub/b.json", "{}");
  Write("UI/Prefabs/c.txt", "");
  Write("Scenes/s.json", "{}");
  // Paths are sorted by character, and capital S comes before small a, so the subfolder's entry is
  // first.
  EXPECT_EQ(Resources::List<Template>("UI"), (std::vector<std::string>{"UI/Prefabs/Sub/b", "UI/Prefabs/a"}));
  EXPECT_EQ(Resources::List<Template>().size(), 3u);
  EXPECT_EQ(Resources::List<TextAsset>(), std::vector<std::string>{"UI/Prefabs/c"});
  EXPECT_TRUE(Resources::List<Template>("../").empty());
}

TEST_F(ResourcesTest, ListNeverFollowsALink) {
  Write("UI/a.json", "{}");
  std::filesystem::create_directories(root_ / "elsewhere/Deep");
  std::ofstream(root_ / "elsewhere/Deep/secret.json") << "{}";
  std::filesystem::create_directory_symlink(root_ / "elsewhere", resources_ / "Linked");
  std::filesystem::create_directory_symlink(root_ / "elsewhere", resources_ / "UI/Linked");
  std::filesystem::create_symlink(root_ / "elsewhere/Deep/secret.json", resources_ / "UI/link.json");
  const std::vector<std::string> none;
  const std::vector<std::string> inside{"UI/a"};
  // "Linked" starts at a link and "Linked/Deep" passes through one, so links are refused as the
  // starting folder as well as during the walk.
  const std::pair<const char*, const std::vector<std::string>*> cases[] = {
      {"", &inside}, {"UI", &inside}, {"Linked", &none}, {"Linked/Deep", &none}, {"UI/Linked", &none}};
  for (const auto& [folder, expected] : cases) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(Resources::List<Template>(folder), *expected);
  }
}

TEST_F(ResourcesTest, CacheBelongsToTheEngine) {
  Write("Note.txt", "one");
  EXPECT_EQ(Resources::Load<TextAsset>("Note")->text(), "one");
  Write("Note.txt", "two");
  // The restart drops the cache, so the next load reads the changed file.
  RestartEngine();
  EXPECT_EQ(Resources::Load<TextAsset>("Note")->text(), "two");
}

}  // namespace
}  // namespace engine
