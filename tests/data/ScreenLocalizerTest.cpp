// A screen's fixed texts come from the string table by the "@" keys in its
// object names, as every screen runs it when it is created.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/ScreenLocalizer.h"
#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Text;

class ScreenLocalizerTest : public testsupport::EngineTest {
 protected:
  static Text* AddText(GameObject* parent, const std::string& name, const std::string& layoutText) {
    GameObject* object = GameObject::CreateUI(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    Text* text = object->AddComponent<Text>();
    text->SetText(layoutText);
    return text;
  }
  static GameObject* AddObject(GameObject* parent, const std::string& name) {
    GameObject* object = GameObject::CreateUI(name);
    object->transform()->SetParent(parent->transform(), false);
    return object;
  }
};

TEST_F(ScreenLocalizerTest, ShownKeyedTextsTakeTheirRowAndHiddenOnesAndTheRestKeepTheLayout) {
  Text* caption = AddText(nullptr, "@12002", "layout");  // the screen's own object
  GameObject* screen = caption->gameObject();
  GameObject* panel = AddObject(screen, "panel");
  Text* nested = AddText(panel, "@12001", "layout");
  Text* number = AddText(panel, "coinText", "0");
  GameObject* hidden = AddObject(screen, "hidden");
  Text* underHidden = AddText(hidden, "@1004", "layout");
  hidden->SetActive(false);
  Text* inactive = AddText(screen, "@1005", "layout");
  inactive->gameObject()->SetActive(false);
  Text* outside = AddText(nullptr, "@10004", "layout");

  ScreenLocalizer::Localize(screen);

  EXPECT_EQ(caption->text(), "Bonus level");
  EXPECT_EQ(nested->text(), "Level {0}") << "placeholders stay for the code to fill";
  EXPECT_EQ(number->text(), "0");
  // Hidden when the screen is made: shown later, they read what the layout holds.
  EXPECT_EQ(underHidden->text(), "layout");
  EXPECT_EQ(inactive->text(), "layout");
  EXPECT_EQ(outside->text(), "layout");

  // A panel whose views show by its state fills them all.
  ScreenLocalizer::LocalizeHiddenToo(screen);
  EXPECT_EQ(underHidden->text(), "No video is available right now. Please try again later.");
  EXPECT_EQ(inactive->text(), "The video was interrupted, so no reward was given.");
  EXPECT_EQ(number->text(), "0");
  EXPECT_EQ(outside->text(), "layout");
  EXPECT_TRUE(log_->lines().empty());

  // A screen made under a hidden parent has nothing shown to fill.
  Text* made = AddText(hidden, "@10004", "layout");
  ScreenLocalizer::Localize(made->gameObject());
  EXPECT_EQ(made->text(), "layout");
}

// Every keyed text of the shipped screens is shown when its screen is made,
// so that it reads its row in every language, but in the panels that fill
// their hidden views too.
TEST_F(ScreenLocalizerTest, NoShippedScreenHidesAKeyedTextWhenItIsMade) {
  const std::set<std::string> fillHidden{"UI/Prefabs/WeaponSceneShopItem"};
  const std::filesystem::path root = engine::DefaultResourcesPath();
  int keyed = 0;
  for (const char* folder : {"Scenes", "Prefabs", "UI/Prefabs"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::string path = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
      const auto screen = engine::Resources::Load<engine::Template>(path);
      ASSERT_TRUE(screen) << path;
      const std::vector<engine::TemplateNode>& nodes = screen->nodes();
      for (size_t i = 0; i < nodes.size(); ++i) {
        const auto isText = [](const engine::TemplateComponent& c) { return c.type && c.type->type == typeid(Text); };
        if (!nodes[i].name.starts_with('@') || std::none_of(nodes[i].components.begin(), nodes[i].components.end(), isText))
          continue;
        ++keyed;
        bool shown = true;
        for (int at = static_cast<int>(i); at >= 0; at = nodes[static_cast<size_t>(at)].parent)
          shown = shown && nodes[static_cast<size_t>(at)].active;
        EXPECT_TRUE(shown || fillHidden.count(path))
            << path << ": " << engine::TemplateNodePath(nodes, static_cast<int>(i)) << " is hidden when its screen is made";
      }
    }
  EXPECT_GT(keyed, 50) << "the screens' keyed texts were found";
}

TEST_F(ScreenLocalizerTest, AKeyNamingNoRowKeepsTheLayoutTextAndIsLoggedOnce) {
  GameObject* screen = GameObject::CreateUI("screen");
  Text* unknown = AddText(screen, "@99999", "layout");
  Text* bare = AddText(screen, "@", "layout");
  Text* known = AddText(screen, "@12002", "layout");

  ScreenLocalizer::Localize(screen);
  ScreenLocalizer::Localize(screen);
  ScreenLocalizer::Localize(nullptr);

  EXPECT_EQ(unknown->text(), "layout");
  EXPECT_EQ(bare->text(), "layout");
  EXPECT_EQ(known->text(), "Bonus level");
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log_->Contains("@99999"));
}

}  // namespace
