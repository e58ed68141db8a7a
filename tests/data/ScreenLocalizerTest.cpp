// A screen's fixed texts come from the string table by the "@" keys in its
// object names, as every screen runs it when it is created.
#include <gtest/gtest.h>

#include <string>

#include "data/ScreenLocalizer.h"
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

TEST_F(ScreenLocalizerTest, KeyedTextsTakeTheirRowShownOrHiddenAndTheRestKeepTheLayout) {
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
  // A text hidden when the screen opens reads its row when it is shown.
  EXPECT_EQ(underHidden->text(), "No video is available right now. Please try again later.");
  EXPECT_EQ(inactive->text(), "The video was interrupted, so no reward was given.");
  EXPECT_EQ(outside->text(), "layout");
  EXPECT_TRUE(log_->lines().empty());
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
