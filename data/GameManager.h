#pragma once
// The static hub of the game's state: the root of the configuration, the
// player's coins and gems with their events, the weapons of the coming
// level, the common attribute set, the touch sensitivity, the tutorial
// flags, the daily sign-in clock, text lookup, short numbers and the layer
// popups open on. Balances, flags and sensitivity are read through the
// preferences store at every use; every write is saved at once and then
// announced, so a subscriber reads the new value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/RowMap.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/StringTemplate.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/core/Text.h"

class AttributeSet;
class ShopDataPrimaryWeapon;
class ShopDataSecondWeapon;
class ShopDataSkillWeapon;
namespace engine {
class Transform;
}

class GameManager {
 public:
  GameManager() = delete;

  // Ad placements; a screen names the one an ad button or video leads to.
  enum class eAdsTag : int32_t {
    none = 0,
    banner_game = 1,
    inter_continue = 2,
    inter_end = 3,
    reward_shop_buy_primaryweapon = 4,
    reward_shop_buy_secondaryweapon = 5,
    reward_shop_buy_skillweapon = 6,
    reward_gem_getfree = 7,
    reward_coin_getfree = 8,
    reward_game_continue = 9,
    reward_game_result_getfree = 10,
    reward_game_bonus_result_getfree = 11,
    reward_battery_upgrade = 12,
    reward_use_mecha = 13,
    reward_maxlevel_weapontrial = 14,
    reward_shop_upgrade_primaryweapon = 15,
    reward_shop_upgrade_secondaryweapon = 16,
    reward_shop_upgrade_skillweapon = 17,
    reward_shop_break_primaryweapon = 18,
    reward_shop_break_secondaryweapon = 19,
    reward_shop_break_skillweapon = 20,
    reward_talent_upgrade = 21,
    reward_home_upgrade_primaryweapon = 22,
    reward_home_upgrade_secondaryweapon = 23,
    reward_home_upgrade_skillweapon = 24,
    reward_home_break_primaryweapon = 25,
    reward_home_break_secondaryweapon = 26,
    reward_home_break_skillweapon = 27,
    reward_signin_getfree = 28,
  };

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
  // Never refuse: the screens compare the balance with the price first. The
  // sums saturate at the 32-bit limits.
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
  // Missing step (bridge): gameResultRewardMultiple and signinRewardMultiple, remote ints (default 3).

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
  static void SetFlag(const char* key, bool value);
  static void ResetState();

  static RowRef<MainTemplate> sConfig;
  static int64_t sNextSigninTime;
  static int32_t sSigninTimes;
  static const bool kResetRegistered;
};

ENGINE_REGISTER_ENUM(GameManager::eAdsTag, {
    {"none", GameManager::eAdsTag::none},
    {"banner_game", GameManager::eAdsTag::banner_game},
    {"inter_continue", GameManager::eAdsTag::inter_continue},
    {"inter_end", GameManager::eAdsTag::inter_end},
    {"reward_shop_buy_primaryweapon", GameManager::eAdsTag::reward_shop_buy_primaryweapon},
    {"reward_shop_buy_secondaryweapon", GameManager::eAdsTag::reward_shop_buy_secondaryweapon},
    {"reward_shop_buy_skillweapon", GameManager::eAdsTag::reward_shop_buy_skillweapon},
    {"reward_gem_getfree", GameManager::eAdsTag::reward_gem_getfree},
    {"reward_coin_getfree", GameManager::eAdsTag::reward_coin_getfree},
    {"reward_game_continue", GameManager::eAdsTag::reward_game_continue},
    {"reward_game_result_getfree", GameManager::eAdsTag::reward_game_result_getfree},
    {"reward_game_bonus_result_getfree", GameManager::eAdsTag::reward_game_bonus_result_getfree},
    {"reward_battery_upgrade", GameManager::eAdsTag::reward_battery_upgrade},
    {"reward_use_mecha", GameManager::eAdsTag::reward_use_mecha},
    {"reward_maxlevel_weapontrial", GameManager::eAdsTag::reward_maxlevel_weapontrial},
    {"reward_shop_upgrade_primaryweapon", GameManager::eAdsTag::reward_shop_upgrade_primaryweapon},
    {"reward_shop_upgrade_secondaryweapon", GameManager::eAdsTag::reward_shop_upgrade_secondaryweapon},
    {"reward_shop_upgrade_skillweapon", GameManager::eAdsTag::reward_shop_upgrade_skillweapon},
    {"reward_shop_break_primaryweapon", GameManager::eAdsTag::reward_shop_break_primaryweapon},
    {"reward_shop_break_secondaryweapon", GameManager::eAdsTag::reward_shop_break_secondaryweapon},
    {"reward_shop_break_skillweapon", GameManager::eAdsTag::reward_shop_break_skillweapon},
    {"reward_talent_upgrade", GameManager::eAdsTag::reward_talent_upgrade},
    {"reward_home_upgrade_primaryweapon", GameManager::eAdsTag::reward_home_upgrade_primaryweapon},
    {"reward_home_upgrade_secondaryweapon", GameManager::eAdsTag::reward_home_upgrade_secondaryweapon},
    {"reward_home_upgrade_skillweapon", GameManager::eAdsTag::reward_home_upgrade_skillweapon},
    {"reward_home_break_primaryweapon", GameManager::eAdsTag::reward_home_break_primaryweapon},
    {"reward_home_break_secondaryweapon", GameManager::eAdsTag::reward_home_break_secondaryweapon},
    {"reward_home_break_skillweapon", GameManager::eAdsTag::reward_home_break_skillweapon},
    {"reward_signin_getfree", GameManager::eAdsTag::reward_signin_getfree}})

