// The fixed texts of the splash and the dialogs come from the string table in
// the device's language, not from their layouts.
#include <gtest/gtest.h>

#include <string>

#include "UIKitFixture.h"
#include "data/ConfigManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "shell/MessageAgree.h"
#include "shell/MessageBox.h"
#include "shell/TovUtils.h"

namespace {

// A device language and the texts the string table must give for it.
struct LanguageCase {
  engine::SystemLanguage language;
  std::string healthTip, ok, agree, disagree;
};

class LayoutTexts : public UIKitFixture, public testing::WithParamInterface<LanguageCase> {
 protected:
  // Only the language is changed, on a copy of the current device data. The reset of ConfigManager
  // comes last, so that the tables are next read with the new language in place.
  void SetUp() override {
    UIKitFixture::SetUp();
    engine::DeviceInfo info = engine::Device::Info();
    info.systemLanguage = GetParam().language;
    engine::Device::Set(info);
    ConfigManager::Reset();
  }
  std::string TextOf(engine::GameObject* root, const char* name) {
    engine::Text* text = TovUtils::FindComponent<engine::Text>(root, name);
    // A missing text gives a marker with its name, so the comparison fails with a readable message
    // instead of following a null pointer.
    return text ? text->text() : "<no text " + std::string(name) + ">";
  }
};

// The labels are found by object name, and the dialogs' labels are named with a "@" and a number.
// Renaming one in a layout breaks the lookup here.
TEST_P(LayoutTexts, DialogButtonsAndTheSplashHealthTipSpeakTheDeviceLanguage) {
  MessageBox* box = MessageBox::Create("Terms");
  EXPECT_EQ(TextOf(box->gameObject(), "@1102"), GetParam().ok);
  MessageAgree::Create("Policy", canvas_->transform(), [] {});
  // The agreement is looked up below the canvas that was passed to Create as its parent, which
  // also checks that it was put there.
  engine::GameObject* agree = TovUtils::FindGameObjectByNameInAllChildren(canvas_.Get(), "MessageAgree");
  ASSERT_NE(agree, nullptr);
  EXPECT_EQ(TextOf(agree, "@1103"), GetParam().agree);
  EXPECT_EQ(TextOf(agree, "@1104"), GetParam().disagree);

  engine::SceneManager::LoadScene("Launch");
  // The scene gets one frame to load and fill in its texts before the tip is read.
  Frames(1);
  EXPECT_EQ(TextOf(engine::GameObject::Find("SplashNode"), "healthTips"), GetParam().healthTip);
  EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LayoutTexts,
    testing::Values(LanguageCase{engine::SystemLanguage::English, "Play in moderation and look after your health.",
                                 "OK", "Agree", "Disagree"},
                    LanguageCase{engine::SystemLanguage::ChineseSimplified,
                                 "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。", "确定", "同意", "不同意"},
                    LanguageCase{engine::SystemLanguage::Japanese, "ゲームはほどほどに、健康に気をつけて遊びましょう。",
                                 "OK", "同意する", "同意しない"}),
    [](const auto& info) -> std::string {
      // The test's name comes from the language, since the texts hold characters that GoogleTest
      // does not allow in names.
      return info.param.language == engine::SystemLanguage::English    ? "English"
             : info.param.language == engine::SystemLanguage::Japanese ? "Japanese"
                                                                       : "ChineseSimplified";
    });

}  // namespace
