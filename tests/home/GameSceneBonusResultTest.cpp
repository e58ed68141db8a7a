// The bonus result screen tapped as a player would: coins with the talent
// factor and unscaled gems, both five times over for the template's video
// placement whatever the remote multiple, and a pending video holding both
// buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResultFixture.h"
#include "home/GameSceneBonusResult.h"
#include "home/ResultMoreGameCard.h"
#include "shell/SampleSound2D.h"

namespace {

// The third level is the bonus one: 100 coins and 20 gems.
constexpr int32_t kBonusLevel = 2;

// One payout: the table's gold factor and the remote config going in, then the labels shown before
// the choice, and the amounts and grant reason expected after it. The shown amounts are for a
// single multiple, while coins and gems are what the balances must grow by.
struct BonusCase {
  const char* name;
  const char* goldFactor;
  const char* remote;
  bool video;
  const char* goldShown;
  const char* gemShown;
  int32_t coins;
  int32_t gems;
  const char* reason;
};
class BonusPayout : public ResultFixture, public ::testing::WithParamInterface<BonusCase> {
 protected:
  // The factor is set before the base edits run, so that it is in place when they do.
  void EditTables() override {
    goldFactor_ = GetParam().goldFactor;
    ResultFixture::EditTables();
  }
};

TEST_P(BonusPayout, PaysBothCurrenciesOnceAndHandsItselfOnASecondLater) {
  const BonusCase c = GetParam();
  // The config is in place before the screen opens, so a remote multiple has its chance to show up
  // in the label and the payout.
  Remote(c.remote);
  GameSceneBonusResult* screen = Open<GameSceneBonusResult>(kBonusLevel);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->ccmultiple_Text()->text(), "x5");
  EXPECT_EQ(screen->ccgoldRewardCount_Text()->text(), c.goldShown);
  EXPECT_EQ(screen->ccgemRewardCount_Text()->text(), c.gemShown);
  ASSERT_TRUE(screen->ccMoreGameTemplate()->GetComponent<ResultMoreGameCard>());
  EXPECT_FALSE(screen->ccMoreGameTemplate()->activeSelf()) << "no promotion is ready";

  Seconds(2.2f);
  EXPECT_EQ(ShownAdButtons(), std::vector<std::string>{"reward_game_bonus_result_getfree"});
  // Balances are read after the opening wait and just before the choice, so the differences below
  // are the payout alone.
  const int32_t coins = GameManager::coin();
  const int32_t gems = GameManager::gem();
  Tap(c.video ? screen->ccgetfree() : screen->ccnothanks());
  // Declining pays at the tap. Asking for the video pays only once it has ended well, so the test
  // ends it before looking at the balances.
  if (c.video) {
    EXPECT_EQ(VideoPlacements(), std::vector<std::string>{"reward_game_bonus_result_getfree"});
    EndVideo(true);
  }
  EXPECT_EQ(GameManager::coin(), coins + c.coins);
  EXPECT_EQ(GameManager::gem(), gems + c.gems);
  // Each currency is granted by its own call, both with the same reason, which carries the
  // multiple used.
  EXPECT_EQ(GrantReasons(), (std::vector<std::string>{c.reason, c.reason})) << "coins, then gems";
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1001"));
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1002"));
  EXPECT_EQ(EndPlay("result"), "success");
  EXPECT_EQ(EndPlay("leveldiamond"), std::to_string(c.gems));
  EXPECT_EQ(EndPlay("multipleCoin"), c.video ? "5" : "1");
  EXPECT_EQ(EndPlay("levelEndCoin"), std::to_string(c.coins));
  EXPECT_EQ(EndPlay("continueTimes"), "1");
  EXPECT_EQ(EndPlay("kill_num"), "7");
  EXPECT_EQ(EndPlay("skillcast"), "2");

  // Further taps on either button must not pay again; the grants stay at two. The screen hands
  // itself on only after the next second, so the list is still empty here.
  for (engine::GameObject* button : {screen->ccgetfree(), screen->ccnothanks()}) TryTap(button);
  EXPECT_EQ(GrantReasons().size(), 2u);
  EXPECT_TRUE(continued_.empty());
  Seconds(1);
  EXPECT_EQ(continued_, std::vector<PopupPanel*>{screen});
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, BonusPayout,
    ::testing::Values(
        BonusCase{"NoThanks", "", "{}", false, "100", "20", 100, 20, "game_bonus_result_multiple1"},
        BonusCase{"Video", "", "{}", true, "100", "20", 500, 100, "game_bonus_result_multiple5"},
        BonusCase{"RemoteMultipleIgnored", "", R"({"gameResultRewardMultiple": 7})", true, "100", "20", 500, 100,
                  "game_bonus_result_multiple5"},
        BonusCase{"TalentRaisesCoinsOnly", "1.515", "{}", false, "151", "20", 151, 20,
                  "game_bonus_result_multiple1"},
        BonusCase{"TalentVideo", "1.515", "{}", true, "151", "20", 755, 100, "game_bonus_result_multiple5"}),
    [](const auto& info) { return std::string(info.param.name); });

class BonusWithoutGems : public ResultFixture {
 protected:
  // The first level becomes a bonus level paying no gems.
  void EditTables() override {
    // Only the first level is edited, so this test opens index 0 and not the usual bonus level.
    firstLevelEdits_ = {{kLevelType, "bonus"}, {kGemReward, "0"}};
    ResultFixture::EditTables();
  }
};

// Nothing was paid, so no gain is told.
TEST_F(BonusWithoutGems, StillShowsZeroGemsWithTheirFlightAndTellsNoGain) {
  GameSceneBonusResult* screen = Open<GameSceneBonusResult>(0);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->ccgemRewardCount_Text()->text(), "0");
  Seconds(2.2f);
  Tap(screen->ccnothanks());
  // A coin gain may still be among the events, so the currency in the first parameter is checked
  // as well as the name. The third parameter is printed if the check fails.
  for (const Event& event : Events())
    EXPECT_FALSE(event.name == "gt_get_coins" && event.params.at(0).second == "diamond") << event.params.at(2).second;
  // The gem sound still plays although the amount is zero.
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1002"));
}

using BonusResult = ResultFixture;

// Covers the time between asking for a video and its end, when nothing has been paid and neither
// choice may be made again.
TEST_F(BonusResult, APendingVideoHoldsBothButtonsAndAFailedOneGivesThemBack) {
  GameSceneBonusResult* screen = Open<GameSceneBonusResult>(kBonusLevel);
  ASSERT_TRUE(screen);
  Seconds(2.2f);
  Tap(screen->ccgetfree());
  ASSERT_EQ(VideosShown(), 1);
  // With one video pending, a second tap on either button must neither start another nor pay the
  // single reward.
  for (engine::GameObject* button : {screen->ccgetfree(), screen->ccnothanks()}) TryTap(button);
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_TRUE(GrantReasons().empty());

  EndVideo(false);
  EXPECT_TRUE(GrantReasons().empty());
  // After the failure the player can still decline, and is then paid both currencies at multiple
  // one.
  Tap(screen->ccnothanks());
  EXPECT_EQ(GrantReasons(), (std::vector<std::string>{"game_bonus_result_multiple1", "game_bonus_result_multiple1"}));
}

}  // namespace
