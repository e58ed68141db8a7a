// GameManager's analytics: every game event goes through Track, which adds
// the common parameters and hands it to the platform bridge.
#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/TrackEvent.h"
#include "data/LevelManager.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopDataSecondWeapon.h"
#include "data/ShopDataSkillWeapon.h"
#include "data/TalentData.h"
#include "data/tables/QualityTemplate.h"
#include "engine/platform/Prefs.h"
#include "shell/ABTestManager.h"
#include "shell/GameApplication.h"

namespace {

// Turns moments of the game into named events with parameters. The specific trackers gather values
// from their arguments, the playing weapons and the level manager, and pass them to the Track that
// takes a parameter list, which adds the shared entries and hands the event on after the commit.
// Since values are read when a tracker is called, the playing weapons must be set and a level
// change made before the call. Small helpers turn enum values into registered names, and absent
// weapons or rows into empty values.
template <engine::RegisteredEnum E>
std::string NameOf(E value) {
  return std::string(engine::EnumNames<E>().NameOf(value));
}

// An empty weapon slot sends empty values.
AnalyticsValue WeaponKey(const ShopData* weapon) {
  return weapon ? AnalyticsValue(weapon->key()) : AnalyticsValue();
}
// Sends playingLevel, the level the weapon is played at, whereas TrackEquGrowup sends level.
AnalyticsValue WeaponLevel(const ShopData* weapon) {
  return weapon ? AnalyticsValue(weapon->playingLevel()) : AnalyticsValue();
}
AnalyticsValue WeaponTrial(const ShopData* weapon) {
  return weapon ? AnalyticsValue(weapon->isTrial()) : AnalyticsValue();
}
// A weapon without a quality row still sends its event, with an empty quality.
AnalyticsValue QualityLevel(const RowRef<QualityTemplate>& quality) {
  return quality ? AnalyticsValue(quality->level) : AnalyticsValue();
}

}  // namespace

// An event raised among the changes of a batch goes out once they are
// committed, and not at all when they are dropped, so the stream never tells
// of a change the store never made. Its parameters are those of the moment
// it was raised.
void GameManager::Track(const std::string& eventName, AnalyticsParams parameters, const std::string& eventToken) {
  if (!eventToken.empty()) {
    // Captures copies, because the callback may run after the caller's strings are gone.
    engine::Prefs::AfterCommit([eventName, eventToken] {
      GameApplication::Instance()->AnalyticsCustomWithEventToken(eventName, eventToken);
    });
    // Token events have a bridge call of their own; returning here keeps the same event from also
    // going out through AnalyticsCustom.
    return;
  }
  // Set after the caller's entries, so these three win over entries of the same name.
  parameters.Set("ABT", ABTestManager::abtValue());
  parameters.Set("AppTag", GameApplication::Instance()->appTag());
  // The level index counts from 0 and the event from 1: index 0 is sent as 1. The sum is made in
  // 64 bits, so the largest index saturates instead of overflowing.
  parameters.Set("play_lev", GameNumbers::Saturate(static_cast<int64_t>(LevelManager::instance().levelIndex()) + 1));
  // Must be mutable: in a const lambda the captured parameters could not be moved out and would be
  // copied.
  engine::Prefs::AfterCommit([eventName, parameters = std::move(parameters)]() mutable {
    GameApplication::Instance()->AnalyticsCustom(eventName, std::move(parameters));
  });
}

void GameManager::Track(const std::string& eventName, const std::string& key, const AnalyticsValue& value) {
  AnalyticsParams parameters;
  parameters.Set(key, value);
  Track(eventName, std::move(parameters));
}

void GameManager::Track(const std::string& eventName) { Track(eventName, AnalyticsParams()); }

// The currency travels as coin_type, so one event name can serve several currencies. coin_left is
// sent as given, so the caller must pass the balance after the change.
void GameManager::TrackGetCoins(const std::string& coin_type, const std::string& method, int32_t coin_num,
                                int32_t coin_left) {
  Track(TrackEventName(TrackEvent::gt_get_coins), {{"coin_type", coin_type}, {"method", method}, {"coin_num", coin_num}, {"coin_left", coin_left}});
}

void GameManager::TrackCostCoins(const std::string& coin_type, const std::string& method, int32_t coin_num,
                                 int32_t coin_left) {
  Track(TrackEventName(TrackEvent::gt_cost_coins),
        {{"coin_type", coin_type}, {"method", method}, {"coin_num", coin_num}, {"coin_left", coin_left}});
}

void GameManager::TrackAd(eTrackAdBehavior behavior, eAdsTag adsTag, const std::string& result) {
  const std::string name = AdsTagName(adsTag);
  // The tag's name decides the kind of ad: one containing "inter" is sent as "inter" with the
  // interstitial slot, any other as "rv" with the video slot. Renaming a tag can therefore change
  // what its events report.
  const bool interstitial = name.find("inter") != std::string::npos;
  AnalyticsParams parameters{
      {"ad_type", std::string(interstitial ? "inter" : "rv")},
      {"rit_id", std::string(interstitial ? kInterstitialRitId : kRewardedVideoRitId)},
      {"ad_position", name},
      {"ad_position_type", AdType2Description(AdsTag2AdType(adsTag))},
  };
  if (!result.empty()) parameters.Set("result", result);
  // The name comes from the enum's registration in the header, so a new behavior must be
  // registered there too or its event has no proper name.
  Track(NameOf(behavior), std::move(parameters));
}

// Empty when there is no level or the level has no template row, so the events still go out.
std::string GameManager::PlayType() {
  const Level* level = LevelManager::instance().level();
  return level && level->template_ ? EnumName(level->template_->levelType) : std::string();
}

// Describes the playing weapons, which a trial may have replaced, rather than the managers'
// selections. Call it once they are set for the level.
void GameManager::TrackStartPlay() {
  Track(TrackEventName(TrackEvent::gt_start_play), {{"play_type", PlayType()},
                          {"equ1_id", WeaponKey(playingPrimaryWeapon)},
                          {"equ2_id", WeaponKey(playingSecondaryWeapon)},
                          {"equ3_id", WeaponKey(playingSkillWeapon)},
                          {"followeweaponlevel", WeaponLevel(playingPrimaryWeapon)},
                          {"secondaryweaponlevel", WeaponLevel(playingSecondaryWeapon)},
                          {"skilllevel", WeaponLevel(playingSkillWeapon)}});
}

void GameManager::TrackEndPlay(EndPlayType endPlayType, float duration, int32_t kill_num, float percentage,
                               const std::string& deathType, int32_t continueTimes, const std::string& behavior,
                               int32_t leveldiamond, int32_t multipleCoin, int32_t levelEndCoin, int32_t skillcast) {
  Track(TrackEventName(TrackEvent::gt_end_play), {{"play_type", PlayType()},
                        {"result", NameOf(endPlayType)},
                        {"duration", GameNumbers::TruncateToInt(duration + 0.5f)},
                        {"kill_num", kill_num},
                        {"levelprogress", GameNumbers::TruncateToInt(percentage * 100.0f)},
                        {"equ1_id", WeaponKey(playingPrimaryWeapon)},
                        {"equ2_id", WeaponKey(playingSecondaryWeapon)},
                        {"equ3_id", WeaponKey(playingSkillWeapon)},
                        {"equ1_trial", WeaponTrial(playingPrimaryWeapon)},
                        {"equ2_trial", WeaponTrial(playingSecondaryWeapon)},
                        {"equ3_trial", WeaponTrial(playingSkillWeapon)},
                        {"followeweaponlevel", WeaponLevel(playingPrimaryWeapon)},
                        {"secondaryweaponlevel", WeaponLevel(playingSecondaryWeapon)},
                        {"skilllevel", WeaponLevel(playingSkillWeapon)},
                        {"skillcast", skillcast},
                        {"deathType", deathType},
                        {"continueTimes", continueTimes},
                        {"behavior", behavior},
                        {"leveldiamond", leveldiamond},
                        {"multipleCoin", multipleCoin},
                        {"levelEndCoin", levelEndCoin},
                        {"failTimes", LevelManager::instance().currentLevelfailedTimes()}});
}

// Fills what an abandoned level cannot have: "none" for the death type and the behavior, 0 for the
// three reward amounts. The zeros stand just before skillcast, and as all are integers the
// compiler would not notice a swapped order.
void GameManager::TrackEndPlay_Incomplete(float duration, int32_t kill_num, float percentage, int32_t continueTimes,
                                          int32_t skillcast) {
  TrackEndPlay(EndPlayType::incomplete, duration, kill_num, percentage, "none", continueTimes, "none", 0, 0, 0,
               skillcast);
}

// Takes the type and key instead of a weapon object, and reports a newly gained weapon at level 1.
void GameManager::TrackGetEqu(ShopData::Type type, const std::string& key, const RowRef<QualityTemplate>& quality,
                              const std::string& method) {
  Track(TrackEventName(TrackEvent::gt_get_equ), {{"equ_id", key},
                       {"equ_position", ShopData::TypeName(type)},
                       {"equ_qua", QualityLevel(quality)},
                       {"equ_lev", int32_t{1}},
                       {"method", method}});
}

// Reads the level from the weapon, so call it after the increase: a weapon raised from 4 to 5 must
// already hold 5.
void GameManager::TrackEquGrowup(const std::string& upgradeType, const ShopData& weapon) {
  Track(TrackEventName(TrackEvent::gt_equ_growup), {{"type", upgradeType},
                          {"equ_id", weapon.key()},
                          {"equ_position", ShopData::TypeName(weapon.type())},
                          {"equ_qua", QualityLevel(weapon.quality())},
                          {"equ_lev", weapon.level()}});
}

void GameManager::TrackUpgradeTalent(const std::string& upgradeType, const TalentData& talentData) {
  // The talent's row is used without a test, so the talent must have one.
  Track(TrackEventName(TrackEvent::gt_talent),
        {{"type", upgradeType}, {"talent_id", talentData.template_()->key}, {"talent_lev", talentData.level()}});
}

// Sends both number and name, such as 3 and "skill", so renumbering the enum changes the reported
// data.
void GameManager::TrackClickButton(eTrackClickButtonType type) {
  Track(TrackEventName(TrackEvent::gt_all_button_click), {{"button_id", static_cast<int32_t>(type)}, {"button_name", NameOf(type)}});
}

// Works like TrackClickButton: upgradeWeapon is sent as 4 with its name.
void GameManager::TrackGuide(eTrackGuideType step) {
  Track(TrackEventName(TrackEvent::gt_guide), {{"guide_id", static_cast<int32_t>(step)}, {"guide_name", NameOf(step)}});
}
