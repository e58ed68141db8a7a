#pragma once
// The static hub of the game's state: the root of the configuration, the
// player's coins and gems with their events, the weapons of the coming
// level, the common attribute set, the touch sensitivity, the tutorial
// flags, the daily sign-in clock, text lookup, short numbers and the layer
// popups open on. Balances, flags and sensitivity are read through the
// preferences store at every use; every write is saved at once and then
// announced, so a subscriber reads the new value.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AdsControlInformation.h"
#include "data/RowMap.h"
#include "data/ShopData.h"
#include "data/tables/StringTemplate.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Text.h"
#include "shell/AdPlacements.h"
#include "shell/AnalyticsParams.h"

class AttributeSet;
class MainTemplate;
class QualityTemplate;
class TalentData;
class ShopDataPrimaryWeapon;
class ShopDataSecondWeapon;
class ShopDataSkillWeapon;
namespace engine {
class AudioSource;
class Image;
class Transform;
}

class GameManager {
 public:
  GameManager() = delete;

  // Ad placements (the shell's buttons carry them); the names are sent with every ad event.
  using eAdsTag = AdsTag;
  static constexpr int32_t kAdsTagCount = 29;
  enum class eTrack_ad_position_type : int32_t {
    lottery = 1, revive = 2, multipleRewards = 3, getPower = 4, unlockItem = 5, unlockLevel = 6,
    accelerate = 7, upgrade = 8, skip = 9, save = 10, task = 11, share = 12,
  };
  // The value's name is the event's name.
  enum class eTrackAdBehavior : int32_t {
    gt_ad_button_show = 0, gt_ad_button_click = 1, gt_ad_click = 2, gt_ad_show = 3, gt_ad_show_end = 4,
  };
  enum class EndPlayType : int32_t { incomplete = 0, success = 1, fail = 2 };
  enum class eTrackClickButtonType : int32_t { primaryweapon = 1, secondaryweapon = 2, skill = 3, talent = 4 };
  enum class eTrackGuideType : int32_t {
    buyPrimaryWeapon = 1, buySecondaryWeapon = 2, buySkillWeapon = 3, upgradeWeapon = 4,
  };
  using AdsControlInformation = ::AdsControlInformation;

  // The ad account's slot numbers sent as "rit_id".
  static constexpr const char* kInterstitialRitId = "945210731";
  static constexpr const char* kRewardedVideoRitId = "945210735";

  // Physics layers: masks and layer numbers.
  static constexpr int32_t LayerMask_Default = 1;
  static constexpr int32_t LayerMask_Monster = 256;
  static constexpr int32_t LayerMask_Player = 512;
  static constexpr int32_t LayerMask_Bomb = 1024;
  static constexpr int32_t LayerMask_SplatDecalCheckPoint = 2048;
  static constexpr int32_t Layer_Monster = 8;
  static constexpr int32_t Layer_Player = 9;
  static constexpr int32_t Layer_Bomb = 10;

  // Start-up of the game data: the A/B variant, the root row, the sign-in
  // clock, the common attributes, the talents and the level manager. Throws
  // when the main table has no row, which stops the start-up.
  // False (with an error logged) when the game data has no main row.
  static bool Init();

  // The first row of the main table; none before Init.
  static const RowRef<MainTemplate>& config() { return sConfig; }
  // The attributes that belong to no weapon; none before Init.
  static AttributeSet* commonAttributeSet();
  // The coin factor of level rewards; 1 when the common set has no such slot.
  static float commonAttributeSet_game_gold_factor();

  // Balances; before the first write, the constant row's initial amounts.
  static int32_t coin();
  static void SetCoin(int32_t value);
  static int32_t gem();
  static void SetGem(int32_t value);
  // Never refuse a balance too small: the screens compare the balance with
  // the price first. A cost below 0 is refused with an error. The sums
  // saturate at the 32-bit limits.
  static void AddCoin(int32_t count, const std::string& type);
  static void ReduceCoin(int32_t count, const std::string& type);
  static void AddGem(int32_t count, const std::string& type);
  static void ReduceGem(int32_t count, const std::string& type);

  // Short number text: 999, 1K, 1.5K, 1000K, 1.23M; below 1000 (negative
  // numbers included) the plain number.
  static std::string KM(int32_t n);

  // The string table's text of key as it stands. A key naming no row gives
  // the key itself (and is logged once).
  static std::string GetText(std::string_view key);
  // The text used as a format with positional arguments ("{0}", "{1}").
  // A key naming no row, or a text whose placeholders the arguments do not
  // fit, gives the key itself (and is logged once).
  template <typename... Args>
  static std::string GetText(std::string_view key, const Args&... args) {
    const RowRef<StringTemplate> row = StringTemplate::Tem(key);
    if (!row) return TextFailure(key, "names no text");
    std::optional<std::string> text = engine::TryFormat(row->text, args...);
    return text ? *std::move(text) : TextFailure(key, "does not fit its arguments");
  }
  // The text with appendText after it, then formatted as above; the
  // appended text may hold placeholders too.
  template <typename... Args>
  static std::string GetTextWithAppendText(std::string_view key, std::string_view appendText, const Args&... args) {
    const RowRef<StringTemplate> row = StringTemplate::Tem(key);
    if (!row) return TextFailure(key, "names no text");
    std::optional<std::string> text = engine::TryFormat(row->text + std::string(appendText), args...);
    return text ? *std::move(text) : TextFailure(key, "does not fit its arguments");
  }

  // Touch sensitivity in [-1, 1]; a write is clamped.
  static float sensitivity();
  static void SetSensitivity(float value);

  // Tutorial steps done.
  static bool guideBuyPrimaryWeaponCompleted();
  static void SetGuideBuyPrimaryWeaponCompleted(bool value);
  static bool guideBuySecondaryWeaponCompleted();
  static void SetGuideBuySecondaryWeaponCompleted(bool value);
  static bool guideBuySkillWeaponCompleted();
  static void SetGuideBuySkillWeaponCompleted(bool value);
  static bool upgradeWeaponCompleted();
  static void SetUpgradeWeaponCompleted(bool value);

  // The direct child "PopupLayer" of the root canvas, else the root
  // canvas's own transform; none when the scene has no root canvas.
  static engine::Transform* popupLayer();

  // The playing weapons become the managers' selections, none on trial.
  static void RefreshPlayingWeapons();

  // The daily sign-in on the local clock, in seconds since 0001-01-01 00:00
  // local time. A sign-in opens again at the next local midnight.
  static int32_t signinTimes() { return sSigninTimes; }
  static void SetSigninTimes(int32_t value);
  static int32_t signinRemainingTimes();
  static bool canSignin() { return signinRemainingTimes() == 0; }
  static int32_t nowDays();
  static int64_t nowTime();
  static int64_t nextDay00Time();
  // The multipliers offered for a video on the level result and the
  // sign-in page: remote ints, read at every call (default 3, also for a
  // remote value below 1).
  static int32_t gameResultRewardMultiple();
  static int32_t signinRewardMultiple();

  // --- Ads. Every placement has a record of remote switches and a count of
  // shows left today; every step is reported as an ad event.
  // Rebuilds every record; each one's count starts again at its allowance.
  static void InitAdsControlInformation();
  static const std::map<eAdsTag, AdsControlInformation>& AdsCIs() { return sAdsCIs; }
  // The record of a tag; none before the records are built.
  static AdsControlInformation* AdsCI(eAdsTag adsTag);
  // The bottom banner, while its placement is open and has shows left.
  static void ShowBanner();
  // Calls completed exactly once: after the ad when one plays, else at once.
  static void PlayInterstitialAd(eAdsTag adsTag, std::function<void()> completed = nullptr);
  static bool CanPlayRewardsVideoAds(eAdsTag adsTag);
  // Calls completed exactly once with whether the video paid out.
  static void PlayRewardsVideoAds(eAdsTag adsTag, std::function<void(bool)> completed = nullptr);
  // The ad event named after behavior; result is left out when empty.
  static void TrackAd(eTrackAdBehavior behavior, eAdsTag adsTag, const std::string& result = "");
  static void OnADWasClicked();
  // The interstitial cool-down starts again now.
  static void ResetInterstitialAdTime();
  // Rewarded videos that paid out, over the installation's whole life.
  static int32_t playRewardsVideoTimes();
  static void SetPlayRewardsVideoTimes(int32_t value);
  static eTrack_ad_position_type AdsTag2AdType(eAdsTag adsTag);
  static std::string AdType2Description(eTrack_ad_position_type type);
  static std::string AdsTagName(eAdsTag adsTag);
  // The guard of the video buttons against repeated taps.
  static float adClickInterval();
  static bool canClickAd();
  static void ResetAdValidTime();

  static eAdsTag sLastPlayAdsTag;
  // Unscaled time of the last interstitial or paid rewarded video.
  static float sLastInterstitialAdTime;
  // Real time since start-up before which ad buttons ignore taps.
  static float adValidTime;

  // --- Analytics. Every event gets "ABT", "AppTag" and "play_lev" after its
  // own parameters (replacing entries of the same names).
  static void Track(const std::string& eventName, AnalyticsParams parameters, const std::string& eventToken = "");
  static void Track(const std::string& eventName, const std::string& key, const AnalyticsValue& value);
  static void Track(const std::string& eventName);
  static void TrackGetCoins(const std::string& coin_type, const std::string& method, int32_t coin_num,
                            int32_t coin_left);
  static void TrackCostCoins(const std::string& coin_type, const std::string& method, int32_t coin_num,
                             int32_t coin_left);
  static void TrackStartPlay();
  static void TrackEndPlay(EndPlayType endPlayType, float duration, int32_t kill_num, float percentage,
                           const std::string& deathType, int32_t continueTimes, const std::string& behavior,
                           int32_t leveldiamond, int32_t multipleCoin, int32_t levelEndCoin, int32_t skillcast);
  static void TrackEndPlay_Incomplete(float duration, int32_t kill_num, float percentage, int32_t continueTimes,
                                      int32_t skillcast);
  static void TrackGetEqu(ShopData::Type type, const std::string& key, const RowRef<QualityTemplate>& quality,
                          const std::string& method);
  // "gt_equ_growup" of a weapon that went up to its current level.
  static void TrackEquGrowup(const std::string& upgradeType, const ShopData& weapon);
  static void TrackUpgradeTalent(const std::string& upgradeType, const TalentData& talentData);
  static void TrackClickButton(eTrackClickButtonType type);
  static void TrackGuide(eTrackGuideType step);

  // --- Effects and positional sounds. An effect is a template instantiated
  // under parent (none: at the scene root); with delayDestroy > 0 it is
  // destroyed after that many seconds. The result is the effect's root, or
  // none (logged) when the template is missing, and none (warned of once)
  // while kMostEffects live.
  static constexpr size_t kMostEffects = 500;
  static engine::Transform* PlayEffect(const std::string& path, engine::Transform* parent, float delayDestroy);
  // Also tints the start colour of every active particle system in it.
  static engine::Transform* PlayEffect(const std::string& path, const engine::Color& color, engine::Transform* parent,
                                       float delayDestroy);
  static engine::Transform* PlayEffect(const std::string& path, engine::Transform* parent);
  static engine::Transform* PlayEffect(const std::string& path);
  // The same for the effects of "Effect/QEX/", by name.
  static engine::Transform* PlayQEXEffect(const std::string& name, engine::Transform* parent, float delayDestroy);
  static engine::Transform* PlayQEXEffect(const std::string& name, const engine::Color& color,
                                          engine::Transform* parent, float delayDestroy);
  static engine::Transform* PlayQEXEffect(const std::string& name, engine::Transform* parent);
  static engine::Transform* PlayQEXEffect(const std::string& name);
  // Makes an image pulse to draw the eye, until it is destroyed or its
  // tweens are killed; a second call starts again from where it is.
  static void Display(engine::Image* target);
  // The free-video countdown of a button: its fill runs from full to empty
  // over the ad-click interval on the wall clock, then punch shakes the
  // button. A running countdown and punch are ended first.
  static void RestartAdCountdown(engine::Image* countdown, engine::Transform* button,
                                 std::function<void(engine::Transform*)> punch);
  // A flash over every renderer among the active descendants of parent.
  static void PlayFlash(engine::Transform* parent);
  // The sound of key at position, from a pool of sources that survive scene
  // loads and grows to the most sounds that ever played at once, up to 64;
  // past them the sound is skipped.
  static void PlayEffect3D(const std::string& key, const engine::Vector3& position);

  // The pool, in creation order. Entries whose source was destroyed are
  // dropped when the pool is next used.
  static std::vector<engine::Ref<engine::AudioSource>> sAudioSourceCache;

  static engine::Event<int32_t> onCoinChanged;
  static engine::Event<int32_t> onGemChanged;
  static engine::Event<float> onSensitivityChanged;
  static engine::Event<> onSignin;

  // The weapons of the coming or running level; a trial offer replaces one.
  // The secondary and skill weapons may be none.
  static ShopDataPrimaryWeapon* playingPrimaryWeapon;
  static ShopDataSecondWeapon* playingSecondaryWeapon;
  static ShopDataSkillWeapon* playingSkillWeapon;

 private:
  static std::string TextFailure(std::string_view key, std::string_view problem);
  static bool GetFlag(const char* key);
  static bool RefusedAmount(int32_t count, std::string_view currency, std::string_view what, const std::string& type);
  static void SetFlag(const char* key, bool value);
  static void ResetState();
  static void ResetAdsState();
  static void ReadSigninClock();
  // Copies of stored values read again after the store took changes back.
  static void ReadStoredState(const std::vector<std::string>& keys);
  // The current level's type name, the level manager's first use building it.
  static std::string PlayType();

  static RowRef<MainTemplate> sConfig;
  static int64_t sNextSigninTime;
  static int32_t sSigninTimes;
  static std::map<eAdsTag, AdsControlInformation> sAdsCIs;
  static const bool kResetRegistered;
};

ENGINE_REGISTER_ENUM(GameManager::EndPlayType, {{"incomplete", GameManager::EndPlayType::incomplete},
                                                {"success", GameManager::EndPlayType::success},
                                                {"fail", GameManager::EndPlayType::fail}})
ENGINE_REGISTER_ENUM(GameManager::eTrackAdBehavior,
                     {{"gt_ad_button_show", GameManager::eTrackAdBehavior::gt_ad_button_show},
                      {"gt_ad_button_click", GameManager::eTrackAdBehavior::gt_ad_button_click},
                      {"gt_ad_click", GameManager::eTrackAdBehavior::gt_ad_click},
                      {"gt_ad_show", GameManager::eTrackAdBehavior::gt_ad_show},
                      {"gt_ad_show_end", GameManager::eTrackAdBehavior::gt_ad_show_end}})
ENGINE_REGISTER_ENUM(GameManager::eTrackClickButtonType,
                     {{"primaryweapon", GameManager::eTrackClickButtonType::primaryweapon},
                      {"secondaryweapon", GameManager::eTrackClickButtonType::secondaryweapon},
                      {"skill", GameManager::eTrackClickButtonType::skill},
                      {"talent", GameManager::eTrackClickButtonType::talent}})
ENGINE_REGISTER_ENUM(GameManager::eTrackGuideType,
                     {{"buyPrimaryWeapon", GameManager::eTrackGuideType::buyPrimaryWeapon},
                      {"buySecondaryWeapon", GameManager::eTrackGuideType::buySecondaryWeapon},
                      {"buySkillWeapon", GameManager::eTrackGuideType::buySkillWeapon},
                      {"upgradeWeapon", GameManager::eTrackGuideType::upgradeWeapon}})
