// The ad placements: their remote switches, the daily counts, the banner,
// the interstitial and rewarded flows with their events, and the click
// guard, seen from the native side.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/Json.h"
#include "engine/core/WallClock.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Prefs.h"
#include "shell/ABTestManager.h"
#include "shell/GameApplication.h"
#include "tests/data/TrackFixture.h"

namespace {

using engine::Prefs;
using Tag = GameManager::eAdsTag;
// Whole days from 0001-01-01 to 2026-01-15, the harness's date.
constexpr int32_t kHarnessDays = 739630;

// Fixture that stands in for the native side of the ads. A test sets remote values with Remote,
// asks for an ad through GameManager, and Deliver sends the messages the native side would send;
// results are then read from the recorded native calls, events and prefs. Interstitial and
// Rewarded bundle that exchange, so the tests state only the outcome.
class AdGating : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    // Both kinds of ad are available by default, so a refusal in a test comes from the game's own
    // gates unless the test answers false itself.
    native_->Answer(kUBridge, "IsInterstitialAdAvailableForTag", true);
    native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true);
  }

  // The remote configuration arrives with these values, keyed by placement.
  static void Remote(const std::string& json) {
    // The document is replaced whole, so keys of an earlier Remote call are gone. It must be in
    // place before the event is raised, or the handlers would read the previous values.
    GameApplication::Instance()->mRemoteJsonData = engine::Json::parse(json);
    TovApplication::onGetRemoteParamsCompleted.Raise();
  }
  // The record's name already carries the A/B value in front, so "_open" for inter_end becomes
  // abtValue() + "_inter_end_open". The placement must have a record, since the pointer is used
  // unchecked.
  static std::string Key(Tag tag, const std::string& suffix) { return GameManager::AdsCI(tag)->name() + suffix; }
  void Deliver(const std::string& method) {
    engine::NativeBridge::SendMessage(TovApplication::kObjectName, method, "");
    // One frame passes before the next message or check, so work the message leaves to the frame
    // loop gets its turn.
    Frames(1);
  }
  // Plays an interstitial and closes it; whether the callback came and whether it showed.
  bool Interstitial(Tag tag) {
    // Shows are compared with the count before the call, so a test can play several interstitials
    // without clearing the calls in between.
    const int shownBefore = native_->Count("ShowInterstitialAdForTag");
    int completed = 0;
    GameManager::PlayInterstitialAd(tag, [&] { ++completed; });
    const bool shown = native_->Count("ShowInterstitialAdForTag") > shownBefore;
    if (shown) {
      EXPECT_EQ(completed, 0) << "the callback waits for the ad";
      Deliver("callback_didHideAdWithTag");
    }
    // Holds on both paths: a refused ad must have called back inside PlayInterstitialAd, a shown
    // one only after the hide message, and neither twice.
    EXPECT_EQ(completed, 1);
    return shown;
  }
  // Plays a rewarded video whose native side ends with these messages; the callback's answers.
  std::vector<bool> Rewarded(Tag tag, const std::vector<std::string>& endings) {
    // A list rather than a single bool, so a missing or repeated answer fails the comparison as
    // well as a wrong one.
    std::vector<bool> answers;
    GameManager::PlayRewardsVideoAds(tag, [&](bool success) { answers.push_back(success); });
    for (const std::string& ending : endings) Deliver(ending);
    // Leaves time for a late or second answer. It also moves game time on by 3 seconds, which
    // counts toward the cool-downs a test checks afterwards.
    Seconds(3);
    return answers;
  }
  // Flattens the events to "name:result" in the order they were sent, such as
  // "gt_ad_show_end:success". Events without a result parameter leave no entry.
  std::vector<std::string> Results() const {
    std::vector<std::string> results;
    for (const Event& event : Events())
      for (const auto& [key, value] : event.params)
        if (key == "result") results.push_back(event.name + ":" + value);
    return results;
  }
};

TEST_F(AdGating, EveryPlacementHasARecordWithTheDefaultsAndTodaysFullCount) {
  ASSERT_EQ(GameManager::AdsCIs().size(), 29u);
  const GameManager::AdsControlInformation* record = GameManager::AdsCI(Tag::inter_end);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->name(), ABTestManager::abtValue() + "_inter_end");
  EXPECT_TRUE(record->open());
  EXPECT_EQ(record->maxTimes(), 99999);
  EXPECT_EQ(record->cdSeconds(), 60);
  EXPECT_EQ(record->openLevel(), 5);
  // The prefs key ends in the day number, so each day has a count of its own.
  EXPECT_EQ(record->days(), record->name() + std::to_string(kHarnessDays));
  // The fallback of -1 proves that the full count was really written to the prefs and not just
  // assumed on reading.
  EXPECT_EQ(Prefs::store()->GetInt(record->days(), -1), 99999);
  EXPECT_EQ(GameManager::AdsCI(Tag::reward_signin_getfree)->name(), ABTestManager::abtValue() + "_reward_signin_getfree");
}

TEST_F(AdGating, TheRemoteAllowanceIsUsedUpAndStartsAgainOnEveryArrivalAndStartUp) {
  const std::string maxKey = Key(Tag::reward_coin_getfree, "_maxTimes");
  Remote("{\"" + maxKey + "\": 2}");
  // With an allowance of 2, the first two videos pay and use it up, so the check that follows is
  // refused although the native side still has a video.
  EXPECT_EQ(Rewarded(Tag::reward_coin_getfree, {"callback_didCompleteAdWithTag", "callback_didHideAdWithTag"}),
            std::vector<bool>{true});
  EXPECT_EQ(Rewarded(Tag::reward_coin_getfree, {"callback_didCompleteAdWithTag", "callback_didHideAdWithTag"}),
            std::vector<bool>{true});
  EXPECT_FALSE(GameManager::CanPlayRewardsVideoAds(Tag::reward_coin_getfree));
  EXPECT_TRUE(GameManager::CanPlayRewardsVideoAds(Tag::reward_gem_getfree)) << "counts are per placement";

  // The same document once more: the count goes from 0 back to 2, so the refill hangs on the
  // arrival and not on a changed value.
  Remote("{\"" + maxKey + "\": 2}");
  EXPECT_EQ(GameManager::AdsCI(Tag::reward_coin_getfree)->dayRemainTimes(), 2);

  // Set to 0 first, so the full count seen after the restart can only come from the start-up
  // writing it.
  GameManager::AdsCI(Tag::reward_coin_getfree)->SetDayRemainTimes(0);
  RestartEngine();
  ConfigManager::Initialize();
  GameManager::Init();
  // Without the remote document the default allowance is written again.
  EXPECT_EQ(GameManager::AdsCI(Tag::reward_coin_getfree)->dayRemainTimes(), 99999);
}

TEST_F(AdGating, ANewLocalDayStartsFromTheFullAllowance) {
  GameManager::AdsCI(Tag::reward_gem_getfree)->SetDayRemainTimes(0);
  EXPECT_FALSE(GameManager::CanPlayRewardsVideoAds(Tag::reward_gem_getfree));
  // 86400 seconds is one whole day. Nothing is initialised or sent again here, so reading the
  // count must notice the new day by itself.
  engine::WallClock::SetFixed(kWallClock + 86400);
  EXPECT_EQ(GameManager::AdsCI(Tag::reward_gem_getfree)->dayRemainTimes(), 99999);
  EXPECT_TRUE(GameManager::CanPlayRewardsVideoAds(Tag::reward_gem_getfree));
}

TEST_F(AdGating, RemoteValuesOfTheWrongTypeLeaveTheDefaults) {
  // Each value would show if it were converted: 0 would close the placement, "2" would allow two
  // shows and 1.5 would lower the first level to 1.
  Remote("{\"" + Key(Tag::inter_end, "_open") + "\": 0, \"" + Key(Tag::inter_end, "_maxTimes") + "\": \"2\", \"" +
         Key(Tag::inter_end, "_openLevel") + "\": 1.5}");
  const GameManager::AdsControlInformation* record = GameManager::AdsCI(Tag::inter_end);
  EXPECT_TRUE(record->open());
  EXPECT_EQ(record->maxTimes(), 99999);
  EXPECT_EQ(record->openLevel(), 5);
}

// A configuration server that sends hostile numbers: each is held to its
// sense and warned of once, so no count, wait or level gate goes below 0 and
// no multiple turns a reward into a loss.
TEST_F(AdGating, RemoteNumbersOutsideTheirSenseAreHeldToItAndSaidOnce) {
  // Each row names a key suffix, the JSON text sent for it, the getter to read and the value
  // expected. 3000000000 does not fit an int32_t and must end at the 99999 ceiling instead of
  // wrapping to a negative count; negative numbers end at 0.
  const struct {
    std::string suffix, value;
    int32_t (GameManager::AdsControlInformation::*read)() const;
    int32_t held;
  } cases[] = {
      {"_maxTimes", "-5", &GameManager::AdsControlInformation::maxTimes, 0},
      {"_maxTimes", "3000000000", &GameManager::AdsControlInformation::maxTimes, 99999},
      {"_cdSeconds", "-2147483648", &GameManager::AdsControlInformation::cdSeconds, 0},
      {"_cdSeconds", "1e30", &GameManager::AdsControlInformation::cdSeconds, 60},  // a float: the default
      {"_openLevel", "-1", &GameManager::AdsControlInformation::openLevel, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suffix + " " + c.value);
    // Cleared for each row, so the warning found below belongs to this key and value.
    log_->Clear();
    Remote("{\"" + Key(Tag::inter_end, c.suffix) + "\": " + c.value + "}");
    // Reads the same document a second time; the held value must come out the same.
    GameManager::InitAdsControlInformation();
    EXPECT_EQ((GameManager::AdsCI(Tag::inter_end)->*c.read)(), c.held);
    if (c.value != "1e30") {
      EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, Key(Tag::inter_end, c.suffix)));
    }
  }

  log_->Clear();
  // The two multiples fall back to their default of 3, not to the nearest bound: -2 does not
  // become 1, nor 2147483647 become 100. The click interval is held to its lower bound of 0
  // instead.
  Remote(R"({"gameResultRewardMultiple": -2, "signinRewardMultiple": 2147483647, "adClickInterval": -1e30})");
  for (int call = 0; call < 3; ++call) {
    EXPECT_EQ(GameManager::gameResultRewardMultiple(), 3);
    EXPECT_EQ(GameManager::signinRewardMultiple(), 3);
    EXPECT_FLOAT_EQ(GameManager::adClickInterval(), 0);
  }
  // Nine reads, three calls of three getters, yet three warnings: the settings are read at every
  // call, so without remembering what was said the log would fill up.
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 3) << "once for each key and value";
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "remote setting 'gameResultRewardMultiple': -2 is outside 1 to 100; using 3"));
}

// The interstitial's gates, one case each, against an otherwise open placement.
struct GateCase {
  const char* what;
  bool available;
  std::string remote;  // "{0}" stands for the placement's name
  int32_t levelIndex;
  float seconds;  // unscaled time since start-up
  bool plays;
};
// Test names and listings show the case by its name, not its bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.what; }

// Adds the case parameter to the ad fixture, so each row below runs as a test of its own with a
// fresh set-up.
class InterstitialGates : public AdGating, public ::testing::WithParamInterface<GateCase> {};

TEST_P(InterstitialGates, PlaysOnlyWhenEveryGateIsOpen) {
  const GateCase& c = GetParam();
  native_->Answer(kUBridge, "IsInterstitialAdAvailableForTag", c.available);
  std::string remote = c.remote;
  const std::string name = GameManager::AdsCI(Tag::inter_end)->name();
  // Searches from the start after every replacement and ends when no "{0}" is left, so the
  // placement's name must not contain that text itself.
  for (size_t at; (at = remote.find("{0}")) != std::string::npos;) remote.replace(at, 3, name);
  Remote(remote);
  LevelManager::instance().SetLevelIndex(c.levelIndex);
  Seconds(c.seconds);
  // Cleared last, so the counts and events below cover this one attempt and nothing from the
  // set-up.
  native_->ClearCalls();

  EXPECT_EQ(Interstitial(Tag::inter_end), c.plays);
  EXPECT_EQ(Results(), std::vector<std::string>{c.plays ? "gt_ad_show_end:success" : "gt_ad_show_end:failed"});
  // The key and value go to the native side only when an ad is really shown; a refused attempt
  // reports its failed result but sends none.
  EXPECT_EQ(native_->Count("SetKeyValue2NativeCode"), c.plays ? 1 : 0);
}

// The refused rows close one gate and keep the others open, mostly with 61 seconds against the
// default 60 and level 5 against the default first level 5. The cool-down must be exceeded:
// exactly 60 is refused, 60.02 plays. The level need only be reached: 5 plays, 4 does not.
INSTANTIATE_TEST_SUITE_P(
    Gates, InterstitialGates,
    ::testing::Values(GateCase{"all open", true, "{}", 5, 60.02f, true},
                      GateCase{"no ad", false, "{}", 5, 61, false},
                      GateCase{"closed", true, R"({"{0}_open": false})", 5, 61, false},
                      GateCase{"no shows left", true, R"({"{0}_maxTimes": 0})", 5, 61, false},
                      GateCase{"cool-down not over", true, "{}", 5, 60, false},
                      GateCase{"shorter remote cool-down", true, R"({"{0}_cdSeconds": 10})", 5, 10.02f, true},
                      GateCase{"below the first level", true, "{}", 4, 61, false},
                      GateCase{"remote first level", true, R"({"{0}_openLevel": 0})", 0, 61, true}),
    [](const auto& info) {
      // Google Test takes only letters, digits and underscores in these names, so "cool-down not
      // over" becomes "cool_down_not_over".
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ' || ch == '-') ch = '_';
      return name;
    });

TEST_F(AdGating, AnInterstitialCountsItsShowTellsTheNativeSideAndRestartsTheCoolDown) {
  LevelManager::instance().SetLevelIndex(5);
  Seconds(61);
  native_->ClearCalls();
  EXPECT_TRUE(Interstitial(Tag::inter_continue));
  EXPECT_EQ(GameManager::AdsCI(Tag::inter_continue)->dayRemainTimes(), 99998);
  EXPECT_EQ(GameManager::sLastPlayAdsTag, Tag::inter_continue);
  const auto* scene = native_->Last("SetKeyValue2NativeCode");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->args, (std::vector<engine::JavaValue>{std::string("rit_scene_describe"), std::string("6")}));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"gt_ad_show", "gt_ad_show_end"}));

  // The cool-down runs from the end of that ad, for every placement.
  Seconds(30);
  // Refused at 30 seconds. The next attempt at 61 plays, which also shows that a refused attempt
  // does not restart the cool-down.
  EXPECT_FALSE(Interstitial(Tag::inter_end));
  Seconds(31);
  EXPECT_TRUE(Interstitial(Tag::inter_end));
}

TEST_F(AdGating, AClosedPlacementStillContinuesTheCallersFlowOnce) {
  Remote(R"({")" + Key(Tag::inter_end, "_open") + R"(": false})");
  // Level 9 and 61 seconds open the other gates, so only the remote switch can refuse here.
  LevelManager::instance().SetLevelIndex(9);
  Seconds(61);
  EXPECT_FALSE(Interstitial(Tag::inter_end));
  GameManager::PlayInterstitialAd(Tag::inter_end);  // an empty callback is allowed
  EXPECT_EQ(native_->Count("ShowInterstitialAdForTag"), 0);
}

TEST_F(AdGating, APaidRewardedVideoCountsItsShowAndRestartsTheInterstitialCoolDown) {
  LevelManager::instance().SetLevelIndex(5);
  Seconds(61);
  EXPECT_EQ(Rewarded(Tag::reward_game_continue, {"callback_didCompleteAdWithTag", "callback_didHideAdWithTag"}),
            std::vector<bool>{true});
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"gt_ad_button_click", "gt_ad_show", "gt_ad_show_end"}));
  EXPECT_EQ(Results(), std::vector<std::string>{"gt_ad_show_end:success"});
  EXPECT_EQ(GameManager::playRewardsVideoTimes(), 1);
  EXPECT_EQ(Prefs::store()->GetInt("playRewardsVideoTimes", 0), 1);
  EXPECT_EQ(GameManager::AdsCI(Tag::reward_game_continue)->dayRemainTimes(), 99998);
  EXPECT_EQ(std::get<std::string>(native_->Last("SetKeyValue2NativeCode")->args[1]), "2");
  // Only the 3 seconds inside Rewarded have passed since the video. Without the restart, the 61
  // seconds waited at the top would have let this one play.
  EXPECT_FALSE(Interstitial(Tag::inter_end)) << "a paid video restarts the interstitial cool-down";
}

TEST_F(AdGating, AnInterruptedVideoAnswersFalseAndKeepsItsShowUsed) {
  // The hide message follows the failure, but must not add a second answer. The show stays counted
  // because the video did start; the total of paid videos does not move.
  EXPECT_EQ(Rewarded(Tag::reward_use_mecha, {"callback_didFailToCompleteAdWithTag", "callback_didHideAdWithTag"}),
            std::vector<bool>{false});
  EXPECT_EQ(Results(), std::vector<std::string>{"gt_ad_show_end:interrupt"});
  EXPECT_EQ(GameManager::playRewardsVideoTimes(), 0);
  EXPECT_EQ(GameManager::AdsCI(Tag::reward_use_mecha)->dayRemainTimes(), 99998);
}

TEST_F(AdGating, AnUnavailableVideoAnswersFalseAtOnceWithoutShowing) {
  native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", false);
  std::vector<bool> answers;
  // Called directly instead of through Rewarded, so the answer is checked before any frame has
  // run.
  GameManager::PlayRewardsVideoAds(Tag::reward_talent_upgrade, [&](bool success) { answers.push_back(success); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(native_->Count("ShowIncentivizedAdForTag"), 0);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"gt_ad_button_click", "gt_ad_show_end"}));
  EXPECT_EQ(Results(), std::vector<std::string>{"gt_ad_show_end:failed"});
  EXPECT_EQ(GameManager::AdsCI(Tag::reward_talent_upgrade)->dayRemainTimes(), 99999);

  // A used-up or closed placement refuses the same way, with the video available.
  native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true);
  Remote(R"({")" + Key(Tag::reward_talent_upgrade, "_open") + R"(": false})");
  // No endings are delivered, so the single false has to come from the game itself.
  EXPECT_EQ(Rewarded(Tag::reward_talent_upgrade, {}), std::vector<bool>{false});
  EXPECT_EQ(native_->Count("ShowIncentivizedAdForTag"), 0);
}

TEST_F(AdGating, TheBannerShowsAtTheBottomWhileItsPlacementAllowsIt) {
  GameManager::ShowBanner();
  EXPECT_EQ(native_->Count("HideBanner"), 1);
  const auto* shown = native_->Last("ShowBanner");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->args, (std::vector<engine::JavaValue>{false, std::string("Banner")}));
  EXPECT_EQ(GameManager::AdsCI(Tag::banner_game)->dayRemainTimes(), 99998);

  GameManager::AdsCI(Tag::banner_game)->SetDayRemainTimes(0);
  GameManager::ShowBanner();
  // The arrival also refills the count that was set to 0 above, so this third attempt is refused
  // by the switch and not by the count.
  Remote(R"({")" + Key(Tag::banner_game, "_open") + R"(": false})");
  GameManager::ShowBanner();
  // Every call hides the banner first, allowed or not, so one that is no longer permitted does not
  // stay on screen: three hides, one show.
  EXPECT_EQ(native_->Count("HideBanner"), 3);
  EXPECT_EQ(native_->Count("ShowBanner"), 1);
}

TEST_F(AdGating, ATapOnAnAdIsReportedForTheLastAdAskedFor) {
  Rewarded(Tag::reward_signin_getfree, {"callback_didCompleteAdWithTag", "callback_didHideAdWithTag"});
  native_->ClearCalls();
  // The message has an empty body and arrives after the ad was hidden, so the placement must come
  // from what the game remembered. The event gives it without the A/B prefix the record's name
  // has.
  Deliver("callback_didClickAdWithTag");
  EXPECT_EQ(EventNames(), std::vector<std::string>{"gt_ad_click"});
  EXPECT_EQ(Last("gt_ad_click"), WithCommon({{"ad_type", "rv"},
                                             {"rit_id", GameManager::kRewardedVideoRitId},
                                             {"ad_position", "reward_signin_getfree"},
                                             {"ad_position_type", "多倍奖励"}}));
}

TEST_F(AdGating, TheClickGuardHoldsTapsForTheRemoteInterval) {
  Frames(1);
  EXPECT_TRUE(GameManager::canClickAd()) << "open from the first frame";
  GameManager::ResetAdValidTime();
  EXPECT_FALSE(GameManager::canClickAd());
  Seconds(1);
  // With the default interval of 1 second, a tap exactly 1 second later is still held; one more
  // frame opens it.
  EXPECT_FALSE(GameManager::canClickAd()) << "held while not past the interval";
  Frames(1);
  EXPECT_TRUE(GameManager::canClickAd());

  // A fraction is accepted here, unlike in the whole-number settings, and applies from the next
  // reset with the same strict limit.
  Remote(R"({"adClickInterval": 0.5})");
  GameManager::ResetAdValidTime();
  Seconds(0.5f);
  EXPECT_FALSE(GameManager::canClickAd());
  Frames(1);
  EXPECT_TRUE(GameManager::canClickAd());
}

TEST_F(AdGating, TheRewardMultiplesAreRemoteIntsReadAtEveryCall) {
  EXPECT_EQ(GameManager::gameResultRewardMultiple(), 3);
  EXPECT_EQ(GameManager::signinRewardMultiple(), 3);
  // The values are read without any new initialisation. The int 5 is taken, while the string "4"
  // has the wrong type and leaves the default of 3.
  Remote(R"({"gameResultRewardMultiple": 5, "signinRewardMultiple": "4"})");
  EXPECT_EQ(GameManager::gameResultRewardMultiple(), 5);
  EXPECT_EQ(GameManager::signinRewardMultiple(), 3);
}

TEST(AdPositions, TagsMapToTheirPositionTypesAndLabels) {
  EXPECT_EQ(GameManager::AdsTag2AdType(Tag::none), GameManager::eTrack_ad_position_type::lottery);
  EXPECT_EQ(GameManager::AdsTag2AdType(Tag::banner_game), GameManager::eTrack_ad_position_type::lottery);
  EXPECT_EQ(GameManager::AdsTag2AdType(Tag::reward_use_mecha), GameManager::eTrack_ad_position_type::unlockLevel);
  EXPECT_EQ(GameManager::AdsTag2AdType(Tag::reward_gem_getfree), GameManager::eTrack_ad_position_type::getPower);
  EXPECT_EQ(GameManager::AdsTag2AdType(Tag::reward_home_break_skillweapon),
            GameManager::eTrack_ad_position_type::upgrade);
  // A number cast to a tag falls back to lottery, the same type that none and the banner get.
  EXPECT_EQ(GameManager::AdsTag2AdType(static_cast<Tag>(99)), GameManager::eTrack_ad_position_type::lottery);
  EXPECT_EQ(GameManager::AdType2Description(GameManager::eTrack_ad_position_type::lottery), "抽奖");
  EXPECT_EQ(GameManager::AdType2Description(GameManager::eTrack_ad_position_type::share), "分享");
  // The label has no such fallback: an unknown position type gives an empty string.
  EXPECT_EQ(GameManager::AdType2Description(static_cast<GameManager::eTrack_ad_position_type>(13)), "");
}

}  // namespace
