// The level result screen tapped as a player would: what each button pays
// by the talent factor and the remote multiple, that a pending video holds
// both buttons, the late no-thanks, and the next weapon's unlock block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ResultFixture.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "home/GameSceneBonusResult.h"
#include "home/GameSceneResult.h"
#include "home/ResultMoreGameCard.h"
#include "shell/SampleSound2D.h"

namespace {

// The balance cannot go above this, so the payout test caps its expected sum here.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The first level pays 60 coins before the talent factor.
struct PayoutCase {
  // Becomes the last part of the test's name, so it must be unique among the rows.
  const char* name;
  const char* goldFactor;
  // Remote settings as JSON text, given to the fixture before the screen opens.
  const char* remote;
  // True takes the reward through the video, false through the no-thanks button.
  bool video;
  const char* talent;
  const char* multiple;
  // Amounts as shown on the screen, which may be shortened; coins holds the exact number paid.
  const char* plainShown;
  const char* multipliedShown;
  int32_t coins;
  // Ends in the multiple really paid, so a no-thanks row ends in 1 even though the screen offers
  // x3.
  const char* reason;
};
class ResultPayout : public ResultFixture, public ::testing::WithParamInterface<PayoutCase> {
 protected:
  void EditTables() override {
    // Set before the base call, which makes the table edits.
    goldFactor_ = GetParam().goldFactor;
    ResultFixture::EditTables();
  }
};

// Checks what the screen promises, then what one button pays, then that the payment is final. The
// screen is handed on one second after the payment, not at once.
TEST_P(ResultPayout, PaysOnceAndHandsItselfOnASecondLater) {
  const PayoutCase c = GetParam();
  // Must come before Open, since the texts are checked right after opening with no time for a
  // later change.
  Remote(c.remote);
  GameSceneResult* screen = Open<GameSceneResult>(0);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->cctitle_Text()->text(), "Level 1 complete");
  EXPECT_EQ(screen->cctalentAddition_Text()->text(), c.talent);
  EXPECT_EQ(screen->ccmultiple_Text()->text(), c.multiple);
  EXPECT_EQ(screen->ccgoldRewardCount_Text()->text(), c.plainShown);
  EXPECT_EQ(screen->ccmultipleRewardCount_Text()->text(), c.multipliedShown);
  ASSERT_TRUE(screen->ccMoreGameTemplate()->GetComponent<ResultMoreGameCard>());
  EXPECT_FALSE(screen->ccMoreGameTemplate()->activeSelf()) << "no promotion is ready";
  // The open screen counts itself as a popup.
  EXPECT_EQ(PopupPanel::sPopupCount, 1);

  // Longer than the delay of the no-thanks button, so both buttons can be tapped.
  Seconds(2.2f);
  EXPECT_EQ(ShownAdButtons(), std::vector<std::string>{"reward_game_result_getfree"});
  const int32_t before = GameManager::coin();
  Tap(c.video ? screen->ccget() : screen->ccnothanks());
  if (c.video) {
    EXPECT_EQ(VideoPlacements(), std::vector<std::string>{"reward_game_result_getfree"});
    EndVideo(true);
  }
  // Added in 64 bits, so the expected sum cannot overflow before it is capped.
  EXPECT_EQ(int64_t{GameManager::coin()}, std::min<int64_t>(int64_t{before} + c.coins, kMax));
  EXPECT_EQ(GrantReasons(), std::vector<std::string>{c.reason});
  EXPECT_EQ(EndPlay("result"), "success");
  EXPECT_EQ(EndPlay("duration"), "42");
  EXPECT_EQ(EndPlay("kill_num"), "7");
  EXPECT_EQ(EndPlay("levelprogress"), "100");
  EXPECT_EQ(EndPlay("continueTimes"), "1");
  EXPECT_EQ(EndPlay("skillcast"), "2");
  EXPECT_EQ(EndPlay("leveldiamond"), "0");
  // Drops the leading "x", so "x100" is reported as "100". The plain reward is reported as "1".
  EXPECT_EQ(EndPlay("multipleCoin"), c.video ? std::string(c.multiple).substr(1) : "1");
  EXPECT_EQ(EndPlay("levelEndCoin"), std::to_string(c.coins));

  // Paid: no button pays again.
  for (engine::GameObject* button : {screen->ccget(), screen->ccnothanks()}) TryTap(button);
  EXPECT_EQ(GrantReasons().size(), 1u);
  // Paid, but not yet handed on; that takes the second below.
  EXPECT_TRUE(continued_.empty());
  Seconds(1);
  // Called exactly once, with this screen.
  EXPECT_EQ(continued_, std::vector<PopupPanel*>{screen});
}

// A remote multiple counts only as a whole JSON number in range: 5 and 100 are taken, while 5.0,
// the text "5", 0, -2 and 2147483647 fall back to 3. The talent factor is applied first and the
// result cut to whole coins: 60 x 2.525 = 151.5 pays 151, and the video pays 151 x 3 = 453, not
// 454. A factor of 20 gives 1200, shown as 1.2K.
INSTANTIATE_TEST_SUITE_P(
    Rewards, ResultPayout,
    ::testing::Values(
        PayoutCase{"NoThanks", "", "{}", false, "Talent bonus +0%", "x3", "60", "180", 60, "game_result_multiple1"},
        PayoutCase{"Video", "", "{}", true, "Talent bonus +0%", "x3", "60", "180", 180, "game_result_multiple3"},
        PayoutCase{"RemoteFive", "", R"({"gameResultRewardMultiple": 5})", true, "Talent bonus +0%", "x5", "60",
                   "300", 300, "game_result_multiple5"},
        PayoutCase{"RemoteWithFraction", "", R"({"gameResultRewardMultiple": 5.0})", true, "Talent bonus +0%", "x3",
                   "60", "180", 180, "game_result_multiple3"},
        PayoutCase{"RemoteText", "", R"({"gameResultRewardMultiple": "5"})", true, "Talent bonus +0%", "x3", "60",
                   "180", 180, "game_result_multiple3"},
        PayoutCase{"RemoteZero", "", R"({"gameResultRewardMultiple": 0})", true, "Talent bonus +0%", "x3", "60",
                   "180", 180, "game_result_multiple3"},
        PayoutCase{"RemoteNegative", "", R"({"gameResultRewardMultiple": -2})", true, "Talent bonus +0%", "x3", "60",
                   "180", 180, "game_result_multiple3"},
        PayoutCase{"RemoteMost", "", R"({"gameResultRewardMultiple": 100})", true, "Talent bonus +0%", "x100", "60",
                   "6K", 6000, "game_result_multiple100"},
        // Past any sense of a multiple: the usual 3.
        PayoutCase{"RemoteHuge", "", R"({"gameResultRewardMultiple": 2147483647})", true, "Talent bonus +0%", "x3",
                   "60", "180", 180, "game_result_multiple3"},
        PayoutCase{"TalentQuarter", "1.25", "{}", false, "Talent bonus +25%", "x3", "75", "225", 75,
                   "game_result_multiple1"},
        PayoutCase{"TruncatedPlain", "2.525", "{}", false, "Talent bonus +153%", "x3", "151", "453", 151,
                   "game_result_multiple1"},
        PayoutCase{"TruncatedVideo", "2.525", "{}", true, "Talent bonus +153%", "x3", "151", "453", 453,
                   "game_result_multiple3"},
        PayoutCase{"ShortForm", "20", "{}", false, "Talent bonus +1900%", "x3", "1.2K", "3.6K", 1200,
                   "game_result_multiple1"}),
    [](const auto& info) { return std::string(info.param.name); });

using Result = ResultFixture;

// Guards against paying twice: while a video is open neither button may act, and after it fails
// the player must still be able to get a reward.
TEST_F(Result, APendingVideoHoldsBothButtonsAndAFailedOneGivesThemBack) {
  GameSceneResult* screen = Open<GameSceneResult>(0);
  ASSERT_TRUE(screen);
  Seconds(2.2f);
  Tap(screen->ccget());
  ASSERT_EQ(VideosShown(), 1);
  for (engine::GameObject* button : {screen->ccget(), screen->ccnothanks()}) TryTap(button);
  // Neither a second video nor a plain reward came of the extra taps.
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_TRUE(GrantReasons().empty()) << "the plain reward waits for the video's answer";

  EndVideo(false);
  EXPECT_TRUE(GrantReasons().empty());
  Seconds(2);
  // A failed video pays nothing, so the screen must not move on, even after more than the one
  // second that follows a payment.
  EXPECT_TRUE(continued_.empty());
  // Both usable again: a second video, then the plain reward after its failure.
  Tap(screen->ccget());
  EXPECT_EQ(VideosShown(), 2);
  EndVideo(false);
  Tap(screen->ccnothanks());
  // Two failed videos left no trace; the plain reward is the only grant.
  EXPECT_EQ(GrantReasons(), std::vector<std::string>{"game_result_multiple1"});
}

// The no-thanks button pops in later on later levels, on the wall clock.
struct DelayCase {
  // Counts from 0, so index 0 is level 1.
  int32_t levelIndex;
  // The rows fit 1 s plus 0.1 s for each index, held at 2 s: index 5 waits 1.5 s, and index 14
  // waits 2 s rather than 2.4 s.
  float delay;
  // 0 stops scaled time, and the button must still appear on schedule.
  float timeScale;
};
class ResultNoThanksDelay : public ResultFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(ResultNoThanksDelay, TakesNoTapBeforeItShows) {
  const DelayCase c = GetParam();
  GameSceneResult* screen = Open<GameSceneResult>(c.levelIndex);
  ASSERT_TRUE(screen);
  engine::Time::SetTimeScale(c.timeScale);
  // Stops 0.05 s short of the delay, when a tap must do nothing.
  Seconds(c.delay - 0.05f);
  TryTap(screen->ccnothanks());
  EXPECT_TRUE(GrantReasons().empty());
  // Now 0.15 s past the delay, enough for the pop-in to reach full size.
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(screen->ccnothanksTransform()->localScale().x, 1);
  Tap(screen->ccnothanks());
  EXPECT_EQ(GrantReasons(), std::vector<std::string>{"game_result_multiple1"});
}

// Index 0 appears twice, running and paused. The "Paused" suffix keeps the two names apart, as
// gtest needs.
INSTANTIATE_TEST_SUITE_P(Levels, ResultNoThanksDelay,
                         ::testing::Values(DelayCase{0, 1, 1}, DelayCase{5, 1.5f, 1}, DelayCase{10, 2, 1},
                                           DelayCase{14, 2, 1}, DelayCase{0, 1, 0}),
                         [](const auto& info) -> std::string {
                           return "LevelIndex" + std::to_string(info.param.levelIndex) +
                                  (info.param.timeScale == 0 ? "Paused" : "");
                         });

// Follows the reveal in time: at 1.4 s the bar is still filling and nothing has fired, at 1.55 s
// it is full with the sound and one heavy tap, and at 1.9 s the light is fully on.
TEST_F(Result, AWeaponUnlockingWithTheNextLevelIsRevealedOnceTheBarFills) {
  // The first level recommends the weapon that unlocks at level 2.
  GameSceneResult* screen = Open<GameSceneResult>(0);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->ccrecommendWeapon()->activeSelf());
  EXPECT_FALSE(screen->cccomingsoon()->activeSelf());
  EXPECT_EQ(screen->ccweaponName_Text()->text(), "Gatling");
  EXPECT_EQ(screen->ccweaponUnlockDescription_Text()->text(), "A new weapon unlocks at the next level!");
  Seconds(1.4f);
  EXPECT_LT(screen->ccunlockProgress_Image()->fillAmount(), 1);
  EXPECT_FLOAT_EQ(screen->cclight_Image()->color().a, 0);
  // The heavy tap must wait for the full bar and not start with the animation.
  EXPECT_EQ(native_->Count("TapticImpactHeavy"), 0);
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(screen->ccunlockProgress_Image()->fillAmount(), 1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1046"));
  EXPECT_EQ(native_->Count("TapticImpactHeavy"), 1);
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(screen->cclight_Image()->color().a, 1);
}

class ResultLaterUnlock : public ResultFixture {
 protected:
  // The first level recommends the weapon of level 5, with the bar half full.
  void EditTables() override {
    // Must be set before the base call, which applies the edits to the first level's row.
    firstLevelEdits_ = {{kRecommendedPrimary, "1005"}, {kRecommendedProgress, "0.5"}};
    ResultFixture::EditTables();
  }
};

// Level 1 is won and the weapon comes with level 5, so levels 2, 3 and 4 are still to win: 3
// levels.
TEST_F(ResultLaterUnlock, CountsTheLevelsStillToWinAndRevealsNothing) {
  GameSceneResult* screen = Open<GameSceneResult>(0);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->ccweaponName_Text()->text(), "Rifle");
  EXPECT_EQ(screen->ccweaponUnlockDescription_Text()->text(), "A new weapon unlocks in 3 levels");
  // Longer than the full reveal takes, so a light or a heavy tap would have shown by now.
  Seconds(2);
  EXPECT_FLOAT_EQ(screen->ccunlockProgress_Image()->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(screen->cclight_Image()->color().a, 0);
  EXPECT_EQ(native_->Count("TapticImpactHeavy"), 0);
}

TEST_F(Result, AnOwnedRecommendationHidesTheWeaponBlock) {
  // The weapon is owned before the screen opens, which makes the recommendation pointless. The
  // coming-soon block takes its place.
  ShopManagerPrimaryWeapon::Instance()->keyValues().at("1002")->Get("gem");
  GameSceneResult* screen = Open<GameSceneResult>(0);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->ccrecommendWeapon()->activeSelf());
  EXPECT_TRUE(screen->cccomingsoon()->activeSelf());
  EXPECT_EQ(Errors(), 0);
}

// A screen whose template is missing or lacks its nodes says so, pays the
// plain reward and lets the won level go on.
struct MissingCase {
  const char* name;
  // The template to load in place of the screen's own. When blank, the load returns nothing at
  // all.
  const char* standInPath;
  // Both screens have a Create of this shape, so one test body covers the two.
  void (*create)(engine::Transform*, float, int32_t, int32_t, int32_t, std::function<void(PopupPanel*)>);
  int32_t levelIndex;
  int32_t coins;
  // Every grant in order, since the bonus screen makes two.
  std::vector<std::string> reasons;
};
class ResultCannotOpen : public ResultFixture, public ::testing::WithParamInterface<MissingCase> {};

// Calls Create directly, because a failed screen gives no object to work with. The won level must
// still be paid and continued.
TEST_P(ResultCannotOpen, PaysThePlainRewardAndGoesOn) {
  const MissingCase c = GetParam();
  LevelManager::instance().SetLevelIndex(c.levelIndex);
  const int32_t coins = GameManager::coin();
  // Copied into a string that the lambda then keeps by value.
  const std::string standIn = c.standInPath;
  TovUtils::OverrideResourcesLoad([standIn](const std::string&) -> engine::AnyResource {
    if (standIn.empty()) return {};
    return engine::Resources::Load<engine::Template>(standIn);
  });
  c.create(popupLayer_->transform(), 1, 0, 0, 0, [this](PopupPanel* screen) { continued_.push_back(screen); });
  // The override is global, so it is lifted as soon as the screen has tried to open.
  TovUtils::OverrideResourcesLoad(nullptr);
  // The callback has already run, once, with null for the screen. Whoever continues the level must
  // accept that.
  EXPECT_EQ(continued_, std::vector<PopupPanel*>{nullptr});
  EXPECT_EQ(GrantReasons(), c.reasons);
  EXPECT_EQ(GameManager::coin(), coins + c.coins);
  // Gives a half-built screen a frame to leave the layer.
  Frames(1);
  EXPECT_EQ(popupLayer_->transform()->childCount(), 0);
  // A screen that failed must not stay counted as an open popup.
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "result screen cannot open"));
}

// The level screen pays 60 in one grant. The bonus screen at index 2 pays 100 in all, through two
// grants with the same reason.
INSTANTIATE_TEST_SUITE_P(Screens, ResultCannotOpen,
                         ::testing::Values(MissingCase{"LevelWithoutTemplate", "", GameSceneResult::Create, 0, 60,
                                                       {"game_result_multiple1"}},
                                           MissingCase{"LevelWithoutNodes", "UI/Prefabs/tips", GameSceneResult::Create,
                                                       0, 60, {"game_result_multiple1"}},
                                           MissingCase{"BonusWithoutTemplate", "", GameSceneBonusResult::Create, 2, 100,
                                                       {"game_bonus_result_multiple1", "game_bonus_result_multiple1"}},
                                           MissingCase{"BonusWithoutNodes", "UI/Prefabs/tips",
                                                       GameSceneBonusResult::Create, 2, 100,
                                                       {"game_bonus_result_multiple1", "game_bonus_result_multiple1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
