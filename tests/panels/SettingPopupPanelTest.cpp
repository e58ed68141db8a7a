// The home screen's settings popup tapped as a player would: the rows each
// edition shows with the window's height, the text boxes above it, the quit
// row, and the hidden way from the version line to the developer panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelsFixture.h"
#include "data/GameManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "panels/CheatingBox.h"
#include "panels/SettingPopupPanel.h"
#include "shell/ABTestManager.h"
#include "shell/MessageBox.h"
#include "support/ScreenFaults.h"

namespace {

using engine::GameObject;

class SettingPopupPanelTest : public PanelsFixture {
 protected:
  // The reference becomes null once the object is destroyed, which is how the tests see that the
  // popup has closed.
  engine::Ref<GameObject> Open() {
    SettingPopupPanel* popup = SettingPopupPanel::Create(popupLayer());
    Seconds(0.5f);  // the window has landed
    return popup ? popup->gameObject() : nullptr;
  }
  // A row inside a hidden parent counts as hidden too. The node itself has to exist, since the
  // result of Find is used unchecked.
  bool Shown(const char* name) const { return Find(name)->activeInHierarchy(); }
  // A failed assertion here leaves only this helper and not the calling test, which runs on with
  // the failure recorded.
  void TapVersion(int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(Tap(Find("version")));
  }
  GameObject* Panel() const { return Find("CheatingBox"); }
};

struct EditionRows {
  const char* tag;
  std::vector<const char*> shown;
  std::vector<const char*> hidden;
  float frameHeight;
};

class SettingRows : public SettingPopupPanelTest, public testing::WithParamInterface<EditionRows> {};

TEST_P(SettingRows, EachEditionShowsItsRowsAndTheWindowGrowsByShownGridRows) {
  const EditionRows& e = GetParam();
  // Set before opening, because the rows are chosen from the tag that the native side then
  // reports.
  appTag_ = e.tag;
  ASSERT_TRUE(Open());
  for (const char* name : e.shown) EXPECT_TRUE(Shown(name)) << name;
  for (const char* name : e.hidden) EXPECT_FALSE(Shown(name)) << name;
  EXPECT_FLOAT_EQ(Find("frame")->rectTransform()->rect().height, e.frameHeight);
  // The links an edition shows share their row, each text whole.
  EXPECT_EQ(ScreenFaults(), std::vector<std::string>{});
}

// The window is 800 high and grows by 75 for each shown row among userprivacy, support and quit:
// two rows give 950 and three give 1025. The healthMsg link sits in a row already counted, so
// zo_an_nqel is no taller than zo_an. The empty tag is named unknown because a test name needs
// some text.
INSTANTIATE_TEST_SUITE_P(
    Editions, SettingRows,
    testing::Values(EditionRows{"", {}, {"userprivacy", "user", "privacy", "healthMsg", "support", "quit"}, 800},
                    EditionRows{"zo_an", {"userprivacy", "user", "privacy", "support"}, {"healthMsg", "quit"}, 950},
                    EditionRows{"zo_an_nqel", {"userprivacy", "user", "privacy", "healthMsg", "support"}, {"quit"}, 950},
                    EditionRows{"vr_an", {"userprivacy", "user", "privacy", "support", "quit"}, {"healthMsg"}, 1025},
                    EditionRows{"zo_ios", {}, {"userprivacy", "support", "quit"}, 800}),
    [](const testing::TestParamInfo<EditionRows>& info) { return *info.param.tag ? info.param.tag : "unknown"; });

TEST_F(SettingPopupPanelTest, TheLinksOpenTheirEditionsTextsAboveThePopup) {
  // This edition shows the user, privacy and healthMsg links together, so one popup covers the
  // three texts.
  appTag_ = "zo_an_nqel";
  const engine::Ref<GameObject> popup = Open();
  EXPECT_EQ(Find("user")->GetComponent<engine::Text>()->text(), GameManager::GetText("@3018"));
  EXPECT_EQ(Find("privacy")->GetComponent<engine::Text>()->text(), GameManager::GetText("@3019"));
  EXPECT_EQ(Find("version")->GetComponent<engine::Text>()->text(),
            GameManager::GetText("@3002", ABTestManager::abtValue()));
  struct Link {
    const char* node;
    const char* key;
  };
  for (Link link : {Link{"user", "@3026"}, Link{"privacy", "@3025"}, Link{"healthMsg", "@3027"}}) {
    SCOPED_TRACE(link.node);
    ASSERT_TRUE(Tap(Find(link.node)));
    GameObject* box = Find("MessageBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetComponent<MessageBox>()->ccText_Text()->text(), GameManager::GetText(link.key));
    EXPECT_TRUE(popup);
    // The box is confirmed before the next link is tapped, so that the next search by name does
    // not find the old one.
    ASSERT_TRUE(Tap(box->GetComponent<MessageBox>()->ccconfirm()));
    Frames(1);
  }
}

// Of the editions in the table above, vr_an is the one with a quit row. The tap only sends the
// request: the popup stays open, and its close button is still there to be tapped.
TEST_F(SettingPopupPanelTest, TheQuitRowAsksTheNativeSideToQuitAndCloseClosesThePopup) {
  appTag_ = "vr_an";
  const engine::Ref<GameObject> popup = Open();
  ASSERT_TRUE(Tap(Find("quit")));
  EXPECT_EQ(native_->Count("QuitApp"), 1);
  ASSERT_TRUE(Tap(Find("close")));
  EXPECT_FALSE(popup);
}

TEST_F(SettingPopupPanelTest, WithoutTheRemoteSwitchTheVersionLineOpensNothing) {
  for (const char* remote : {"{}", R"({"cheating": false})"}) {
    SCOPED_TRACE(remote);
    // A missing switch and a false one must behave alike. Setting it at the start of the round
    // also removes the true value left over from the round before.
    SetRemote(remote);
    const engine::Ref<GameObject> popup = Open();
    // The switch arriving now counts only from the next popup.
    SetRemote(R"({"cheating": true})");
    TapVersion(SettingPopupPanel::kShowCheatingTaps);
    Seconds(3);
    EXPECT_TRUE(popup);
    EXPECT_EQ(Panel(), nullptr);
    // Closed before the next round, so that the search for the version line finds the new popup's.
    popup->GetComponent<SettingPopupPanel>()->Close();
    Frames(1);
  }
}

TEST_F(SettingPopupPanelTest, TheSetNumberOfTapsAndTwoQuietSecondsReplaceThePopupByTheDeveloperPanel) {
  SetRemote(R"({"cheating": true})");
  const engine::Ref<GameObject> popup = Open();
  TapVersion(SettingPopupPanel::kShowCheatingTaps);
  // The two checks stand on either side of the two seconds: nothing at 1.9, and the panel at 2.1.
  Seconds(1.9f);
  EXPECT_EQ(Panel(), nullptr);
  Seconds(0.2f);
  EXPECT_FALSE(popup);
  ASSERT_NE(Panel(), nullptr);
  // The panel hangs on the canvas and not on the popup, so it remains when the popup is destroyed.
  EXPECT_EQ(Panel()->transform()->parent(), canvas_->transform());
}

TEST_F(SettingPopupPanelTest, ATapTooManyOrClosingWithinTheTwoSecondsCallsTheOpeningOff) {
  SetRemote(R"({"cheating": true})");
  engine::Ref<GameObject> popup = Open();
  // One tap too many passes the number for good. The second full set of taps, after a quiet pause,
  // shows that the count does not start again while this popup lives.
  TapVersion(SettingPopupPanel::kShowCheatingTaps + 1);
  Seconds(3);
  TapVersion(SettingPopupPanel::kShowCheatingTaps);
  Seconds(3);
  EXPECT_TRUE(popup);
  EXPECT_EQ(Panel(), nullptr);

  ASSERT_TRUE(Tap(Find("close")));
  // A new popup counts from zero, so the exact number starts the wait again; this time the close
  // comes first and the pending opening must end with the popup.
  popup = Open();
  TapVersion(SettingPopupPanel::kShowCheatingTaps);
  ASSERT_TRUE(Tap(Find("close")));
  Seconds(3);
  EXPECT_EQ(Panel(), nullptr);
}

}  // namespace
