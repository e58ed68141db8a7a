#pragma once
// One build serves several store and publisher editions. The native app tag
// names the edition; each switch here answers one difference between them
// (splash logos, age rating, signature, health tips, the settings panel's
// rows, the more-games button). Every read asks the bridge anew.
#include <string>
#include <string_view>

#include "engine/core/EnumTable.h"

class DifferenceManager {
 public:
  enum class eAppTag {
    unknown = 0, zo_ios = 1, zo_an = 2, pinatra_cn = 3, zo_us = 4, zo_oppo = 5, zo_vivo = 6, zo_233qd = 7,
    zo_4399 = 8, zo_hykb = 9, zo_mi = 10, zo_tap = 11, zo_mmy = 12, zo_tib = 13, zo_an_233ml = 14, vr_an = 15,
    zo_an_nqel = 16,
  };

  // The bridge's app tag as an edition, letter case ignored; unknown when it names none.
  static eAppTag appTag();
  static eAppTag ParseAppTag(std::string_view text);

  static bool showKestalooLogo();
  // Exactly one publisher logo shows.
  static bool showMarovaneLogo() { return !showKestalooLogo(); }
  static bool showTaptapLogo();
  static bool showRightAge();
  static bool showSignature();
  static bool showHealthTips();
  static bool showUserPrivacy();
  static bool showHealthMsg();
  static bool showSupportEmail();
  static bool showQuitButton();
  static bool showOppoMoregame();
  static bool showPrivacyAgree() { return false; }
  // String-table keys of the user agreement and the privacy policy.
  static std::string userStringKey();
  static std::string privacyStringKey();
};

ENGINE_REGISTER_ENUM(DifferenceManager::eAppTag, {{"unknown", DifferenceManager::eAppTag::unknown},
                                                  {"zo_ios", DifferenceManager::eAppTag::zo_ios},
                                                  {"zo_an", DifferenceManager::eAppTag::zo_an},
                                                  {"pinatra_cn", DifferenceManager::eAppTag::pinatra_cn},
                                                  {"zo_us", DifferenceManager::eAppTag::zo_us},
                                                  {"zo_oppo", DifferenceManager::eAppTag::zo_oppo},
                                                  {"zo_vivo", DifferenceManager::eAppTag::zo_vivo},
                                                  {"zo_233qd", DifferenceManager::eAppTag::zo_233qd},
                                                  {"zo_4399", DifferenceManager::eAppTag::zo_4399},
                                                  {"zo_hykb", DifferenceManager::eAppTag::zo_hykb},
                                                  {"zo_mi", DifferenceManager::eAppTag::zo_mi},
                                                  {"zo_tap", DifferenceManager::eAppTag::zo_tap},
                                                  {"zo_mmy", DifferenceManager::eAppTag::zo_mmy},
                                                  {"zo_tib", DifferenceManager::eAppTag::zo_tib},
                                                  {"zo_an_233ml", DifferenceManager::eAppTag::zo_an_233ml},
                                                  {"vr_an", DifferenceManager::eAppTag::vr_an},
                                                  {"zo_an_nqel", DifferenceManager::eAppTag::zo_an_nqel}})
