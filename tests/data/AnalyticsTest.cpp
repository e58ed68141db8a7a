// The analytics catalogue: each event's name and parameters in order, with
// the three common parameters after its own, as the native side gets them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/TalentData.h"
#include "data/TalentManager.h"
#include "data/tables/QualityTemplate.h"
#include "tests/data/TrackFixture.h"

namespace {

using Tag = GameManager::eAdsTag;
using Behavior = GameManager::eTrackAdBehavior;

// Runs single calls on the game, shop and talent managers and compares what reaches the recording
// native side with an expected parameter list. The fixture supplies the recorder, with EventNames
// and Events listing what was sent, Last picking the latest event of a name, and WithCommon adding
// the shared parameters to a test's own. Fixed events go through a table of cases, while events
// whose values depend on weapon, talent or level data have tests that read the expected values
// from that data. Order counts throughout, because parameters are compared as sequences of pairs
// and not as maps.
class Analytics : public TrackFixture {};

// One row of the table. The call is stored rather than made, because the rows are built when the
// tests are registered, before a fixture exists to record anything.
struct EventCase {
  const char* name;
  std::function<void()> send;
  // Leaves out the common parameters, which WithCommon adds at comparison time, so an empty list
  // still expects those.
  TrackFixture::Params own;
};
// Test names and listings show the case by its name, not its bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// Joins the recording fixture to the table, so each row runs as a test of its own on a newly
// constructed fixture.
class Catalogue : public Analytics, public ::testing::WithParamInterface<EventCase> {};

TEST_P(Catalogue, SendsItsOwnParametersInOrderThenTheCommonOnes) {
  GetParam().send();
  // Comparing the whole list of names also proves that the call sent exactly one event. It has to
  // be an ASSERT, since front() below is undefined on an empty list.
  ASSERT_EQ(EventNames(), std::vector<std::string>{GetParam().name});
  EXPECT_EQ(Events().front().params, WithCommon(GetParam().own));
}

// The balances follow from a start of 200 coins and 50 gems: adding 50 coins leaves 250, and
// spending 30 leaves 170 because each row starts afresh. Spending 60 gems out of 50 reports the
// full 60 as spent and 0 as left, so the balance stops at zero. Event names repeat, and googletest
// needs unique test names, so the row's index is appended, giving gt_get_coins_1 and
// gt_get_coins_3.
INSTANTIATE_TEST_SUITE_P(
    Events, Catalogue,
    ::testing::Values(
        EventCase{"gt_init_info", [] { GameManager::Init(); }, {}},
        EventCase{"gt_get_coins",
                  [] { GameManager::AddCoin(50, "signin"); },
                  {{"coin_type", "coin"}, {"method", "signin"}, {"coin_num", "50"}, {"coin_left", "250"}}},
        EventCase{"gt_cost_coins",
                  [] { GameManager::ReduceCoin(30, "upgrade"); },
                  {{"coin_type", "coin"}, {"method", "upgrade"}, {"coin_num", "30"}, {"coin_left", "170"}}},
        EventCase{"gt_get_coins",
                  [] { GameManager::AddGem(5, "ad"); },
                  {{"coin_type", "diamond"}, {"method", "ad"}, {"coin_num", "5"}, {"coin_left", "55"}}},
        EventCase{"gt_cost_coins",
                  [] { GameManager::ReduceGem(60, "buy"); },
                  {{"coin_type", "diamond"}, {"method", "buy"}, {"coin_num", "60"}, {"coin_left", "0"}}},
        EventCase{"gt_ad_button_show",
                  [] { GameManager::TrackAd(Behavior::gt_ad_button_show, Tag::inter_end); },
                  {{"ad_type", "inter"},
                   {"rit_id", GameManager::kInterstitialRitId},
                   {"ad_position", "inter_end"},
                   {"ad_position_type", "解锁关卡"}}},
        EventCase{"gt_ad_show_end",
                  [] { GameManager::TrackAd(Behavior::gt_ad_show_end, Tag::reward_game_continue, "success"); },
                  {{"ad_type", "rv"},
                   {"rit_id", GameManager::kRewardedVideoRitId},
                   {"ad_position", "reward_game_continue"},
                   {"ad_position_type", "复活"},
                   {"result", "success"}}},
        EventCase{"gt_all_button_click",
                  [] { GameManager::TrackClickButton(GameManager::eTrackClickButtonType::talent); },
                  {{"button_id", "4"}, {"button_name", "talent"}}},
        EventCase{"gt_guide",
                  [] { GameManager::SetGuideBuySkillWeaponCompleted(false); },
                  {{"guide_id", "3"}, {"guide_name", "buySkillWeapon"}}},
        EventCase{"gt_guide",
                  [] { GameManager::SetUpgradeWeaponCompleted(true); },
                  {{"guide_id", "4"}, {"guide_name", "upgradeWeapon"}}},
        EventCase{"gt_revive",
                  [] { GameManager::Track("gt_revive", "method", std::string("gem")); },
                  {{"method", "gem"}}},
        EventCase{"gt_end_play",
                  [] {
                    // Fractions are cut and not rounded: a progress of 0.756 is sent as 75, where
                    // rounding would give 76. The last argument, 4, is the skillcast value, which
                    // is sent ahead of the death type although it is passed after it.
                    GameManager::TrackEndPlay(GameManager::EndPlayType::success, 12.4f, 7, 0.756f, "boss", 1,
                                              "double", 3, 2, 500, 4);
                  },
                  {{"play_type", "normal"},      {"result", "success"},   {"duration", "12"},
                   {"kill_num", "7"},            {"levelprogress", "75"}, {"equ1_id", ""},
                   {"equ2_id", ""},              {"equ3_id", ""},         {"equ1_trial", ""},
                   {"equ2_trial", ""},           {"equ3_trial", ""},      {"followeweaponlevel", ""},
                   {"secondaryweaponlevel", ""}, {"skilllevel", ""},      {"skillcast", "4"},
                   {"deathType", "boss"},        {"continueTimes", "1"},  {"behavior", "double"},
                   {"leveldiamond", "3"},        {"multipleCoin", "2"},   {"levelEndCoin", "500"},
                   {"failTimes", "0"}}},
        EventCase{"gt_end_play",
                  [] {
                    // The fail count is no argument of the call but is read from the level
                    // manager, so it must be set before the event is sent. The row above leaves it
                    // alone and expects 0.
                    LevelManager::instance().SetCurrentLevelfailedTimes(2);
                    // The short form still sends the full set of 22 keys, with "none" for the
                    // death type and behavior it is not given. A duration of 0.4 becomes 0.
                    GameManager::TrackEndPlay_Incomplete(0.4f, 0, 0.0f, 0, 0);
                  },
                  {{"play_type", "normal"},      {"result", "incomplete"}, {"duration", "0"},
                   {"kill_num", "0"},            {"levelprogress", "0"},   {"equ1_id", ""},
                   {"equ2_id", ""},              {"equ3_id", ""},          {"equ1_trial", ""},
                   {"equ2_trial", ""},           {"equ3_trial", ""},       {"followeweaponlevel", ""},
                   {"secondaryweaponlevel", ""}, {"skilllevel", ""},       {"skillcast", "0"},
                   {"deathType", "none"},        {"continueTimes", "0"},   {"behavior", "none"},
                   {"leveldiamond", "0"},        {"multipleCoin", "0"},    {"levelEndCoin", "0"},
                   {"failTimes", "2"}}}),
    [](const auto& info) { return std::string(info.param.name) + "_" + std::to_string(info.index); });

TEST_F(Analytics, ThePlayingWeaponsAreReportedWithTheirTrialLevelsAndEmptySlotsEmpty) {
  // Fills the playing slots first, since the test needs a real primary weapon. The other two are
  // then emptied by hand to get one filled and two empty slots.
  GameManager::RefreshPlayingWeapons();
  ShopDataPrimaryWeapon* primary = GameManager::playingPrimaryWeapon;
  ASSERT_NE(primary, nullptr);
  GameManager::playingSecondaryWeapon = nullptr;
  GameManager::playingSkillWeapon = nullptr;
  primary->SetIsTrial(true);
  const std::string last = std::to_string(primary->maxLevel());
  // A trial weapon is reported at its maximum level. If that were 1, the test could not tell it
  // from a weapon reported at its first level.
  ASSERT_NE(last, "1");

  GameManager::TrackStartPlay();
  EXPECT_EQ(Last("gt_start_play"), WithCommon({{"play_type", "normal"},
                                               {"equ1_id", primary->key()},
                                               {"equ2_id", ""},
                                               {"equ3_id", ""},
                                               {"followeweaponlevel", last},
                                               {"secondaryweaponlevel", ""},
                                               {"skilllevel", ""}}));
  GameManager::TrackEndPlay(GameManager::EndPlayType::fail, 30, 1, 0.5f, "fall", 0, "none", 0, 1, 10, 0);
  const Params end = Last("gt_end_play");
  // 22 own parameters and 3 common ones. The check guards the fixed positions read below, which
  // shift if a parameter is added or moved.
  ASSERT_EQ(end.size(), 25u);
  EXPECT_EQ(end[5], (std::pair<std::string, std::string>{"equ1_id", primary->key()}));
  EXPECT_EQ(end[8], (std::pair<std::string, std::string>{"equ1_trial", "True"}));
  // An empty slot sends an empty text for its trial flag, not "False", so it differs from a weapon
  // that is owned outright.
  EXPECT_EQ(end[9], (std::pair<std::string, std::string>{"equ2_trial", ""}));
  EXPECT_EQ(end[11], (std::pair<std::string, std::string>{"followeweaponlevel", last}));
}

TEST_F(Analytics, AWeaponGottenAndUpgradedIsReportedWithItsQuality) {
  ShopDataPrimaryWeapon* weapon = ShopManagerPrimaryWeapon::Instance()->datas().at(1).get();
  // The quality is dereferenced on the next line, so a weapon without one must end the test here.
  ASSERT_TRUE(weapon->quality());
  const std::string quality = std::to_string(weapon->quality()->level);
  weapon->Get("gem");
  EXPECT_EQ(Last("gt_get_equ"), WithCommon({{"equ_id", weapon->key()},
                                            {"equ_position", "PrimaryWeapon"},
                                            {"equ_qua", quality},
                                            {"equ_lev", "1"},
                                            {"method", "gem"}}));
  // Needs the Get above: that call put the weapon at level 1, and this one reports 2, the level
  // after the upgrade. The quality stays the same across both events.
  weapon->Upgrade("coin");
  EXPECT_EQ(Last("gt_equ_growup"), WithCommon({{"type", "coin"},
                                               {"equ_id", weapon->key()},
                                               {"equ_position", "PrimaryWeapon"},
                                               {"equ_qua", quality},
                                               {"equ_lev", "2"}}));
}

TEST_F(Analytics, ATalentWonAndUpgradedIsReportedWithItsNewLevel) {
  TalentData& talent = *TalentManager::instance().talentDatas().at(2);
  talent.Get();
  // Must be read before the upgrade, because both steps send gt_talent and Last would then find
  // the later one.
  EXPECT_EQ(Last("gt_talent"),
            WithCommon({{"type", "lottery"}, {"talent_id", talent.template_()->key}, {"talent_lev", "1"}}));
  talent.Upgrade();
  EXPECT_EQ(Last("gt_talent"),
            WithCommon({{"type", "assign"}, {"talent_id", talent.template_()->key}, {"talent_lev", "2"}}));
}

TEST_F(Analytics, TheCommonParametersCarryTheCurrentLevelNumberAndReplaceEntriesOfTheirNames) {
  LevelManager::instance().SetLevelIndex(4);
  // Passes its own play_lev to collide with the common one. Level index 4 is reported as level 5,
  // and that value overwrites the 99 in the first position, while the two common names not yet
  // present are appended after method.
  GameManager::Track("gt_revive", AnalyticsParams{{"play_lev", int32_t{99}}, {"method", "ad"}});
  const Params sent = Last("gt_revive");
  EXPECT_EQ(sent, (Params{{"play_lev", "5"}, {"method", "ad"}, {"ABT", ABTestManager::abtValue()}, {"AppTag", kAppTag}}));
}

TEST_F(Analytics, AnEventWithATokenIsSentAsTheTokenEventAlone) {
  GameManager::Track("gt_init_info", AnalyticsParams{{"x", int32_t{1}}}, "tok123");
  const auto* call = native_->Last("AnalyticsCustomWithEventToken");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->args, (std::vector<engine::JavaValue>{std::string("gt_init_info"), std::string("tok123")}));
  // Passes with no ordinary events at all, and otherwise demands that they carry no parameters, so
  // the x given above must not turn up in them.
  for (const Event& event : Events()) EXPECT_TRUE(event.params.empty()) << event.name;
}

}  // namespace
