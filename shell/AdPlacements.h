/*
 * Lets shell code reach the ads through two function pointers, so that it needs no include from
 * the layer above. Install fills the one shared table, and the static ButtonShown and
 * PlayRewardsVideo forward to it after testing for null. AdTrackButton is one such caller: it
 * holds a tag and reports it through ButtonShown.
 */
#pragma once
// The ad placements the shell's buttons and popups lead to, and what they
// ask of the game's ads, which lie above the shell: the game data installs
// it as the program starts. Without it a button reports nothing and a
// rewarded video fails at once.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/EnumTable.h"

// The names are sent with every ad event.
enum class AdsTag : int32_t {
  // The numbers are written out, so a tag added in the middle leaves the others unchanged. A new
  // tag also needs its row in the name table at the end of this header. The value none stands for
  // no placement and is the default of AdTrackButton.
  none = 0, banner_game = 1, inter_continue = 2, inter_end = 3, reward_shop_buy_primaryweapon = 4,
  reward_shop_buy_secondaryweapon = 5, reward_shop_buy_skillweapon = 6, reward_gem_getfree = 7,
  reward_coin_getfree = 8, reward_game_continue = 9, reward_game_result_getfree = 10,
  reward_game_bonus_result_getfree = 11, reward_battery_upgrade = 12, reward_use_mecha = 13,
  reward_maxlevel_weapontrial = 14, reward_shop_upgrade_primaryweapon = 15,
  reward_shop_upgrade_secondaryweapon = 16, reward_shop_upgrade_skillweapon = 17,
  reward_shop_break_primaryweapon = 18, reward_shop_break_secondaryweapon = 19,
  reward_shop_break_skillweapon = 20, reward_talent_upgrade = 21, reward_home_upgrade_primaryweapon = 22,
  reward_home_upgrade_secondaryweapon = 23, reward_home_upgrade_skillweapon = 24,
  reward_home_break_primaryweapon = 25, reward_home_break_secondaryweapon = 26,
  reward_home_break_skillweapon = 27, reward_signin_getfree = 28,
};

// Plain function pointers carry no state, so an installer can give free functions or lambdas
// without captures. Either may stay null on its own. Callers go through the static functions
// below, which make the null test.
struct AdPlacements {
  // Reports that a button leading to the placement was shown.
  void (*buttonShown)(AdsTag tag) = nullptr;
  // Plays the placement's rewarded video; completed hears whether it was watched.
  void (*playRewardsVideo)(AdsTag tag, std::function<void(bool)> completed) = nullptr;

  // Forwards the tag as it is, none included; AdTrackButton filters none out before it calls.
  static void ButtonShown(AdsTag tag) {
    if (sInstalled.buttonShown) sInstalled.buttonShown(tag);
  }
  // With no player installed, completed runs before this function returns, so a caller must have
  // its own state ready before the call. With one installed, the callback is moved into it, and
  // when it runs is up to that player.
  static void PlayRewardsVideo(AdsTag tag, std::function<void(bool)> completed) {
    // An empty callback is tested only on the fallback path; an installed player receives it
    // unchanged and has to allow for it.
    if (sInstalled.playRewardsVideo)
      sInstalled.playRewardsVideo(tag, std::move(completed));
    else if (completed)
      completed(false);
  }
  // Returns true, so that a static initialiser can install it.
  static bool Install(const AdPlacements& placements) {
    // Replaces the whole table and does not merge: if a second install sets only buttonShown, the
    // earlier playRewardsVideo is gone and videos fail at once again.
    sInstalled = placements;
    return true;
  }

 private:
  // Only declared here, because the struct is still incomplete inside its own body and cannot yet
  // hold a member of its own type.
  static AdPlacements sInstalled;
};

// Being inline, this is one object shared by all sources that include the header. Its initial
// value is constant, so it is in place before any dynamic initialiser runs, and an Install made
// from another source's static initialiser is not overwritten.
inline AdPlacements AdPlacements::sInstalled{};

// Pairs each tag with its text. The rows are kept by hand, so a renamed tag needs its text changed
// here as well.
ENGINE_REGISTER_ENUM(AdsTag,
                     {{"none", AdsTag::none},
                      {"banner_game", AdsTag::banner_game},
                      {"inter_continue", AdsTag::inter_continue},
                      {"inter_end", AdsTag::inter_end},
                      {"reward_shop_buy_primaryweapon", AdsTag::reward_shop_buy_primaryweapon},
                      {"reward_shop_buy_secondaryweapon", AdsTag::reward_shop_buy_secondaryweapon},
                      {"reward_shop_buy_skillweapon", AdsTag::reward_shop_buy_skillweapon},
                      {"reward_gem_getfree", AdsTag::reward_gem_getfree},
                      {"reward_coin_getfree", AdsTag::reward_coin_getfree},
                      {"reward_game_continue", AdsTag::reward_game_continue},
                      {"reward_game_result_getfree", AdsTag::reward_game_result_getfree},
                      {"reward_game_bonus_result_getfree", AdsTag::reward_game_bonus_result_getfree},
                      {"reward_battery_upgrade", AdsTag::reward_battery_upgrade},
                      {"reward_use_mecha", AdsTag::reward_use_mecha},
                      {"reward_maxlevel_weapontrial", AdsTag::reward_maxlevel_weapontrial},
                      {"reward_shop_upgrade_primaryweapon", AdsTag::reward_shop_upgrade_primaryweapon},
                      {"reward_shop_upgrade_secondaryweapon",
                       AdsTag::reward_shop_upgrade_secondaryweapon},
                      {"reward_shop_upgrade_skillweapon", AdsTag::reward_shop_upgrade_skillweapon},
                      {"reward_shop_break_primaryweapon", AdsTag::reward_shop_break_primaryweapon},
                      {"reward_shop_break_secondaryweapon", AdsTag::reward_shop_break_secondaryweapon},
                      {"reward_shop_break_skillweapon", AdsTag::reward_shop_break_skillweapon},
                      {"reward_talent_upgrade", AdsTag::reward_talent_upgrade},
                      {"reward_home_upgrade_primaryweapon", AdsTag::reward_home_upgrade_primaryweapon},
                      {"reward_home_upgrade_secondaryweapon",
                       AdsTag::reward_home_upgrade_secondaryweapon},
                      {"reward_home_upgrade_skillweapon", AdsTag::reward_home_upgrade_skillweapon},
                      {"reward_home_break_primaryweapon", AdsTag::reward_home_break_primaryweapon},
                      {"reward_home_break_secondaryweapon", AdsTag::reward_home_break_secondaryweapon},
                      {"reward_home_break_skillweapon", AdsTag::reward_home_break_skillweapon},
                      {"reward_signin_getfree", AdsTag::reward_signin_getfree}})
