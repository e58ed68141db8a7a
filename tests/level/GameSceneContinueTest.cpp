// The revive popup tapped as a player would after the hero's death: the free
// revive of a new installation, the video revive after it, declining, and
// the countdown running out; every way out pays the coins shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "data/AttributeNotifier.h"
#include "data/AttributeUnit.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "level/GameSceneContinue.h"
#include "shell/LoadingScene.h"
#include "tests/panels/PanelFixture.h"

namespace {

using engine::GameObject;

// Both callbacks write to one list with different prefixes, so the tests can check their order as
// well as their arguments.
class ContinuePopup : public PanelFixture {
 protected:
  // Opens the popup as the scene does at a death, recording both callbacks.
  GameSceneContinue* Open(int32_t coins) {
    // popup_ is a reference that turns false when the popup is destroyed. That is how the tests
    // tell a closed popup from one that stays, so the raw pointer from Open must not be used after
    // a revive.
    popup_ = GameSceneContinue::Create(
        popupLayer_->transform(), coins, [this](const std::string& c) { calls_.push_back("continue:" + c); },
        [this](const std::string& c) { calls_.push_back("track:" + c); });
    Frames(1);
    return popup_.Get();
  }
  // A second or later death of the installation.
  static void UseTheFreeRevive() { GameSceneContinue::SetSFirstContinue(false); }
  // The unit adds to a base factor of 1, so it carries the difference: 1.5 is added as 0.5, and 2
  // as 1.
  static void SetGoldFactor(float factor) {
    AttributeNotifier::instance().AddAttributeUnit(
        std::make_shared<AttributeUnit>(AttributeUnitTemplate::Tem("401"), factor - 1));
  }
  // The share of the countdown still left, falling towards 0.
  static float Left(GameSceneContinue* popup) { return popup->cccountdown_Image()->fillAmount(); }

  engine::Ref<GameSceneContinue> popup_;
  std::vector<std::string> calls_;
};

TEST_F(ContinuePopup, TheFirstDeathOffersOnlyAFreeReviveThatPaysAndCallsBack) {
  GameSceneContinue* popup = Open(80);
  ASSERT_TRUE(popup);
  EXPECT_EQ(PopupPanel::sPopupCount, 1);
  EXPECT_FALSE(popup->ccadsIcon()->activeSelf());
  EXPECT_EQ(popup->ccreviveText_Text()->text(), "Revive for free");
  EXPECT_EQ(popup->ccrevive_CustomButton()->adTrack, GameManager::eAdsTag::none);
  // Past the 2 s after which the video variant offers declining, so a click that does nothing
  // shows the button is really off here.
  Seconds(3);
  engine::Input::Click(popup->ccnothanks());
  Frames(1);
  EXPECT_TRUE(calls_.empty()) << "no way to decline but the countdown";

  // Read just before the tap, so the difference below is the payout alone.
  const int coins = GameManager::coin();
  Tap(popup->ccrevive());
  EXPECT_EQ(VideosShown(), 0);
  EXPECT_FALSE(popup_);
  // The tracking callback runs before the one that continues the level, and the same method name
  // also ends the grant reason.
  EXPECT_EQ(calls_, (std::vector<std::string>{"track:noads", "continue:noads"}));
  EXPECT_EQ(GameManager::coin(), coins + 80);
  EXPECT_EQ(GrantReasons(), std::vector<std::string>{"continue-noads"});
  EXPECT_FALSE(GameSceneContinue::sFirstContinue());
  // The default of 1 makes a missing key fail the check: the 0 must really have been stored for
  // the next start.
  EXPECT_EQ(engine::Prefs::store()->GetInt("__firstContinue", 1), 0);
  EXPECT_FALSE(LoadingScene::Loading) << "a revive stays in the level";
}

TEST_F(ContinuePopup, TheCountdownRunningOutPaysAndReloadsTheSameLevelKeepingTheFreeRevive) {
  GameSceneContinue* popup = Open(80);
  ASSERT_TRUE(popup);
  const int coins = GameManager::coin();
  // The countdown lasts 12 s. These two waits stop just before and just after its end, at about
  // 11.9 s and 12.1 s.
  Seconds(11.9f);
  EXPECT_TRUE(calls_.empty());
  EXPECT_GT(Left(popup), 0);
  Seconds(0.2f);
  // Running out is tracked but does not call the continue callback, since the level reloads
  // instead of going on.
  EXPECT_EQ(calls_, std::vector<std::string>{"track:autoskip"});
  EXPECT_EQ(GameManager::coin(), coins + 80);
  EXPECT_EQ(GrantReasons(), std::vector<std::string>{"continue-autoskip"});
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
  // The free revive was offered but not used, so the next death must offer it again.
  EXPECT_TRUE(GameSceneContinue::sFirstContinue());
}

TEST_F(ContinuePopup, LaterDeathsReviveForAVideoAndTheButtonsWaitForItsAnswer) {
  UseTheFreeRevive();
  GameSceneContinue* popup = Open(80);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->ccadsIcon()->activeSelf());
  EXPECT_EQ(popup->ccreviveText_Text()->text(), "Watch a video to revive");
  EXPECT_EQ(popup->ccrevive_CustomButton()->adTrack, GameManager::eAdsTag::reward_game_continue);
  Seconds(1.9f);
  EXPECT_EQ(popup->ccnothanksTransform()->localScale().x, 0) << "declining shows up after 2 s";
  // 1.9 s and 5.1 s make 7 s of the 12 s countdown, and the decline button has long popped in.
  Seconds(5.1f);  // 5 s of the countdown left
  EXPECT_NEAR(popup->ccnothanksTransform()->localScale().x, 1, 1e-5f);

  Tap(popup->ccrevive());
  ASSERT_EQ(VideosShown(), 1);
  const float left = Left(popup);
  // Both buttons are clicked while the video is pending: neither may start another video, pay or
  // close the popup.
  for (GameObject* button : {popup->ccrevive(), popup->ccnothanks()}) {
    engine::Input::Click(button);
    Frames(1);
  }
  EXPECT_EQ(VideosShown(), 1) << "no second video";
  EXPECT_TRUE(calls_.empty()) << "no decline under a pending video";
  // Longer than the 5 s left, so a countdown that kept running would have ended and paid during
  // this wait.
  Seconds(6);
  EXPECT_FLOAT_EQ(Left(popup), left) << "the countdown waits for the video";

  // The video fails: the popup stays and the countdown goes on from 5 s.
  engine::NativeBridge::SendMessage(TovApplication::kObjectName, "callback_didHideAdWithTag", "");
  // Stops at the first frame with the revive button enabled again, so hardly any of the countdown
  // is used up before it is compared. The limit of 320 frames keeps a popup that never recovers
  // from hanging the test.
  for (int frame = 0; frame < 64 * 5 && !popup->ccrevive_CustomButton()->enabled(); ++frame) Frames(1);
  ASSERT_TRUE(popup_);
  ASSERT_TRUE(popup->ccrevive_CustomButton()->enabled() && popup->ccnothanks_CustomButton()->enabled());
  // The full bar stands for 12 s, so a tolerance of 0.002 allows about 0.024 s.
  EXPECT_NEAR(Left(popup), left, 2e-3f) << "resumed where it stopped, give or take the frame of the answer";
  EXPECT_TRUE(calls_.empty());
  // Leaves about 0.2 s on the countdown, so the second tap also shows that a late revive still
  // wins over its end.
  Seconds(4.8f);
  EXPECT_TRUE(calls_.empty());
  // The buttons answer again: this time the video is watched.
  const int coins = GameManager::coin();
  Tap(popup->ccrevive());
  ASSERT_EQ(VideosShown(), 2);
  EndVideo(true);
  EXPECT_FALSE(popup_);
  EXPECT_EQ(calls_, (std::vector<std::string>{"track:ads", "continue:ads"}));
  EXPECT_EQ(GameManager::coin(), coins + 80);
  // Well past those last 0.2 s: a countdown still alive after the revive would have reloaded the
  // level by now.
  Seconds(1);
  EXPECT_FALSE(LoadingScene::Loading);
}

TEST_F(ContinuePopup, DecliningPaysOnceAndReloads) {
  UseTheFreeRevive();
  GameSceneContinue* popup = Open(80);
  ASSERT_TRUE(popup);
  Seconds(2.2f);
  const int coins = GameManager::coin();
  Tap(popup->ccnothanks());
  EXPECT_EQ(calls_, std::vector<std::string>{"track:nothanks"});
  EXPECT_EQ(GameManager::coin(), coins + 80);
  EXPECT_TRUE(LoadingScene::Loading);
  // Neither a second tap nor the countdown's end pays again.
  engine::Input::Click(popup->ccrevive());
  // A whole countdown's length, so its end would fall within this wait if declining had not
  // stopped it.
  Seconds(12);
  EXPECT_EQ(calls_, std::vector<std::string>{"track:nothanks"});
  EXPECT_EQ(VideosShown(), 0);
  EXPECT_EQ(GameManager::coin(), coins + 80);
}

// The revive button's caption, free or for a video, is drawn whole inside
// the button: every character of it, none cut off by its rectangle.
TEST_F(ContinuePopup, TheReviveCaptionShowsAllItOffers) {
  for (const bool free : {true, false}) {
    SCOPED_TRACE(free ? "free" : "video");
    GameSceneContinue::SetSFirstContinue(free);
    GameSceneContinue* popup = Open(80);
    ASSERT_TRUE(popup);
    Seconds(1);  // popped in
    const engine::Text* caption = popup->ccreviveText_Text();
    const std::string& text = caption->text();
    EXPECT_EQ(text, free ? "Revive for free" : "Watch a video to revive");
    // Spaces draw no glyph, so they are left out: "Revive for free" has to give 13 quads and
    // "Watch a video to revive" 19. Counting bytes works because the captions are plain ASCII.
    const auto drawn = static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
    const std::vector<engine::GlyphQuad> glyphs = caption->glyphQuads();
    EXPECT_EQ(glyphs.size(), drawn);
    const engine::Rect button = popup->ccrevive()->GetComponent<engine::RectTransform>()->rect();
    // Glyph boxes are relative to the caption, and its localPosition is relative to its parent.
    // Adding the two gives button coordinates only while the caption sits directly under the
    // button.
    const engine::Vector3 offset = caption->rectTransform()->localPosition();
    for (const engine::GlyphQuad& glyph : glyphs) {
      EXPECT_GE(glyph.box.xMin() + offset.x, button.xMin());
      EXPECT_LE(glyph.box.xMax() + offset.x, button.xMax());
      EXPECT_GE(glyph.box.yMin() + offset.y, button.yMin());
      EXPECT_LE(glyph.box.yMax() + offset.y, button.yMax());
    }
    // The first popup goes before the next round, so the two variants are never open together.
    engine::Destroy(popup->gameObject());
    Frames(1);
  }
}

// The coins offered: the reward times the talent gold factor, truncated and
// kept in the integer range, with the bonus shown in percent.
struct RewardCase {
  // Becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  float goldFactor;
  int32_t reward;
  // The factor less 1, in percent: 1.5 shows as +50%.
  const char* bonus;
  const char* shown;
  int32_t paid;
};
class ContinueRewards : public ContinuePopup, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ContinueRewards, TheRewardIsRaisedByTheGoldFactor) {
  const RewardCase c = GetParam();
  if (c.goldFactor != 1) SetGoldFactor(c.goldFactor);
  // Starting from 0 makes the balance equal the payout, and leaves room for a payout of INT32_MAX.
  GameManager::SetCoin(0);
  GameSceneContinue* popup = Open(c.reward);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->mGoldRewardCount, c.paid);
  EXPECT_EQ(popup->cctalentAddition_Text()->text(), c.bonus);
  EXPECT_EQ(popup->ccgoldRewardCount_Text()->text(), c.shown);
  Seconds(1);  // the revive button has popped in
  Tap(popup->ccrevive());
  EXPECT_EQ(GameManager::coin(), c.paid);
}

// 75 times 1.5 is 112.5, cut to 112. INT32_MAX doubled does not fit, so it stays at 2147483647,
// shown as 2147.48M.
INSTANTIATE_TEST_SUITE_P(
    Rewards, ContinueRewards,
    ::testing::Values(RewardCase{"NoProgress", 1, 0, "Talent bonus +0%", "0", 0},
                      RewardCase{"HalfAgain", 1.5f, 75, "Talent bonus +50%", "112", 112},
                      RewardCase{"Clamped", 2, INT32_MAX, "Talent bonus +100%", "2147.48M",
                                 INT32_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
