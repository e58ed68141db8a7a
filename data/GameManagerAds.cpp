// GameManager's ad placements: the records of remote switches, the daily
// counts and the banner, interstitial and rewarded flows.
#include <array>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/LevelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "shell/GameApplication.h"
#include "shell/Tips.h"

using engine::Prefs;
using engine::Time;
using eAdsTag = GameManager::eAdsTag;
using PositionType = GameManager::eTrack_ad_position_type;

namespace {

// Decides whether an ad may run and takes it through its steps. A tag finds its record in sAdsCIs,
// which must be built before an ad can play; the record's switch and remaining shows, together
// with the app's word that an ad is ready, allow or refuse it. An allowed interstitial or video
// uses up a show, keeps its tag for a later click, tells the native side its scene and reports its
// start. The app's callback then reports the end and runs the caller's function.
constexpr const char* kPlayRewardsVideoTimesKey = "playRewardsVideoTimes";

// Indexed by the tag's number, so the order must follow AdsTag: entry 9 is revive, entry 28 the
// last multipleRewards. An entry left out would shift the later tags and leave a zero at the end,
// which has no label.
constexpr std::array<PositionType, GameManager::kAdsTagCount> kPositionTypes{
    PositionType::lottery,         PositionType::lottery,         PositionType::unlockLevel,
    PositionType::unlockLevel,     PositionType::unlockItem,      PositionType::unlockItem,
    PositionType::unlockItem,      PositionType::getPower,        PositionType::getPower,
    PositionType::revive,          PositionType::multipleRewards, PositionType::multipleRewards,
    PositionType::upgrade,         PositionType::unlockLevel,     PositionType::upgrade,
    PositionType::upgrade,         PositionType::upgrade,         PositionType::upgrade,
    PositionType::upgrade,         PositionType::upgrade,         PositionType::upgrade,
    PositionType::upgrade,         PositionType::upgrade,         PositionType::upgrade,
    PositionType::upgrade,         PositionType::upgrade,         PositionType::upgrade,
    PositionType::upgrade,         PositionType::multipleRewards,
};

// In the order of eTrack_ad_position_type, whose values start at 1, so a label sits at its type's
// value minus 1.
constexpr std::array<const char*, 12> kPositionLabels{
    "抽奖", "复活", "多倍奖励", "体力获取", "解锁物品", "解锁关卡", "加速", "升级物品", "跳过", "保留进度", "每日任务", "分享",
};

// Sends the number of the position type, not of the tag: tag 9 maps to revive and sends "2".
void TellNativeScene(eAdsTag adsTag) {
  GameApplication::Instance()->SetKeyValue2NativeCode(
      "rit_scene_describe", engine::ToText(static_cast<int32_t>(GameManager::AdsTag2AdType(adsTag))));
}

}  // namespace

std::map<eAdsTag, AdsControlInformation> GameManager::sAdsCIs;
eAdsTag GameManager::sLastPlayAdsTag = eAdsTag::none;
float GameManager::sLastInterstitialAdTime = 0;
float GameManager::adValidTime = 0;

void GameManager::ResetAdsState() {
  sAdsCIs.clear();
  sLastPlayAdsTag = eAdsTag::none;
  sLastInterstitialAdTime = 0;
  adValidTime = 0;
}

// Below 1 a watched video would pay nothing or take coins (and use up the
// day's sign-in); either way the usual 3 is paid.
constexpr engine::ValueRange<int32_t> kRewardMultiple{1, 100, 3, engine::Outside::fallback};

int32_t GameManager::gameResultRewardMultiple() {
  return GameApplication::Instance()->GetRemoteInt("gameResultRewardMultiple", kRewardMultiple);
}

int32_t GameManager::signinRewardMultiple() {
  return GameApplication::Instance()->GetRemoteInt("signinRewardMultiple", kRewardMultiple);
}

void GameManager::InitAdsControlInformation() {
  // Cleared first because emplace leaves an existing entry as it is; the old records and their
  // counts would stay.
  sAdsCIs.clear();
  for (int32_t value = 0; value < kAdsTagCount; ++value) {
    const auto tag = static_cast<eAdsTag>(value);
    sAdsCIs.emplace(tag, AdsControlInformation(AdsTagName(tag)));
  }
}

// The pointer leads into sAdsCIs itself, so changes reach the stored record. It dangles once the
// map is cleared by a rebuild or a reset, so fetch it anew instead of keeping it.
AdsControlInformation* GameManager::AdsCI(eAdsTag adsTag) {
  const auto found = sAdsCIs.find(adsTag);
  return found == sAdsCIs.end() ? nullptr : &found->second;
}

void GameManager::ShowBanner() {
  GameApplication* app = GameApplication::Instance();
  // Hidden before the checks, so a banner already up goes away even when no new one may show.
  app->HideBanner();
  AdsControlInformation* record = AdsCI(eAdsTag::banner_game);
  if (!record || !record->open()) return;
  const int32_t left = record->dayRemainTimes();
  if (left <= 0) return;
  record->SetDayRemainTimes(left - 1);
  app->ShowBanner(false);
}

void GameManager::PlayInterstitialAd(eAdsTag adsTag, std::function<void()> completed) {
  GameApplication* app = GameApplication::Instance();
  AdsControlInformation* record = AdsCI(adsTag);
  // The record is tested before its uses, since && stops at the first false. The cool-down runs on
  // unscaled time, so a changed time scale does not stretch it: with cdSeconds 60 and the last ad
  // at 100, the next can play only after 160. The last time starts at 0, so the cool-down also
  // holds at the beginning of a run.
  const bool plays = app->IsInterstitialAdAvailable() && record && record->open() &&
                     record->dayRemainTimes() > 0 &&
                     Time::unscaledTime() - sLastInterstitialAdTime > static_cast<float>(record->cdSeconds()) &&
                     LevelManager::instance().levelIndex() >= record->openLevel();
  if (!plays) {
    TrackAd(eTrackAdBehavior::gt_ad_show_end, adsTag, "failed");
    if (completed) completed();
    return;
  }
  record->SetDayRemainTimes(record->dayRemainTimes() - 1);
  sLastPlayAdsTag = adsTag;
  TellNativeScene(adsTag);
  TrackAd(eTrackAdBehavior::gt_ad_show, adsTag);
  // The cool-down counts from this callback, not from the moment the ad was asked for.
  app->ShowInterstitialAd([adsTag, completed = std::move(completed)] {
    ResetInterstitialAdTime();
    TrackAd(eTrackAdBehavior::gt_ad_show_end, adsTag, "success");
    if (completed) completed();
  });
}

// Unlike an interstitial, a video needs no cool-down and no level reached.
bool GameManager::CanPlayRewardsVideoAds(eAdsTag adsTag) {
  const AdsControlInformation* record = AdsCI(adsTag);
  return GameApplication::Instance()->IsIncentivizedAdAvailable() && record && record->open() &&
         record->dayRemainTimes() > 0;
}

void GameManager::PlayRewardsVideoAds(eAdsTag adsTag, std::function<void(bool)> completed) {
  // Reported before the check, so taps that lead to no video are counted too.
  TrackAd(eTrackAdBehavior::gt_ad_button_click, adsTag);
  if (!CanPlayRewardsVideoAds(adsTag)) {
    if (completed) completed(false);
    Tips::Show(GetText("@1004"), 500, 32, 2);
    TrackAd(eTrackAdBehavior::gt_ad_show_end, adsTag, "failed");
    return;
  }
  // Not null here, as CanPlayRewardsVideoAds has just found this tag's record.
  AdsControlInformation* record = AdsCI(adsTag);
  // Counted before the outcome is known: an interrupted video uses its show.
  record->SetDayRemainTimes(record->dayRemainTimes() - 1);
  sLastPlayAdsTag = adsTag;
  TellNativeScene(adsTag);
  TrackAd(eTrackAdBehavior::gt_ad_show, adsTag);
  GameApplication::Instance()->ShowIncentivizedAd([adsTag, completed = std::move(completed)](bool success) {
    if (success) {
      ResetInterstitialAdTime();
      TrackAd(eTrackAdBehavior::gt_ad_show_end, adsTag, "success");
      // Widened to 64 bits before adding 1, so a count at the 32-bit maximum stays there instead
      // of overflowing.
      SetPlayRewardsVideoTimes(GameNumbers::Saturate(static_cast<int64_t>(playRewardsVideoTimes()) + 1));
    } else {
      Tips::Show(GetText("@1005"), 500, 32, 2);
      TrackAd(eTrackAdBehavior::gt_ad_show_end, adsTag, "interrupt");
    }
    // Runs last, so the caller already finds the new lifetime count stored.
    if (completed) completed(success);
  });
}

void GameManager::OnADWasClicked() { TrackAd(eTrackAdBehavior::gt_ad_click, sLastPlayAdsTag); }

void GameManager::ResetInterstitialAdTime() { sLastInterstitialAdTime = Time::unscaledTime(); }

int32_t GameManager::playRewardsVideoTimes() {
  return Prefs::GetInt(kPlayRewardsVideoTimesKey, 0, GameNumbers::kStoredCount);
}

void GameManager::SetPlayRewardsVideoTimes(int32_t value) {
  Prefs::SetInt(kPlayRewardsVideoTimesKey, value);
  Prefs::Save();
}

// Values 0 and 1 and those outside the table give lottery: 28 is the last one looked up, 29 falls
// back.
PositionType GameManager::AdsTag2AdType(eAdsTag adsTag) {
  const auto value = static_cast<int32_t>(adsTag);
  return value >= 2 && value < kAdsTagCount ? kPositionTypes[static_cast<size_t>(value)] : PositionType::lottery;
}

std::string GameManager::AdType2Description(PositionType type) {
  const auto value = static_cast<int32_t>(type);
  // A type outside the list has no label; an empty one is sent rather than reading past it.
  return value >= 1 && value <= static_cast<int32_t>(kPositionLabels.size())
             ? kPositionLabels[static_cast<size_t>(value - 1)]
             : "";
}

// A tag without a registered name gives its number as text, so its record and events still have a
// name.
std::string GameManager::AdsTagName(eAdsTag adsTag) {
  const std::string_view name = engine::EnumNames<eAdsTag>().NameOf(adsTag);
  return name.empty() ? engine::ToText(static_cast<int32_t>(adsTag)) : std::string(name);
}

float GameManager::adClickInterval() { return GameApplication::Instance()->GetRemoteFloat("adClickInterval", {0, 3600, 1}); }

bool GameManager::canClickAd() { return Time::realtimeSinceStartup() > adValidTime; }

// Uses the same real-time clock as canClickAd; with an interval of 1, a reset at 10 seconds opens
// the buttons just after 11.
void GameManager::ResetAdValidTime() { adValidTime = Time::realtimeSinceStartup() + adClickInterval(); }
