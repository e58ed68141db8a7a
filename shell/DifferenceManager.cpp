/*
 * Answers each question about an edition by testing the current edition against a fixed list. A
 * switch calls In, which calls appTag, which parses the text held by the application object;
 * nothing is cached on the way. A tag that matches no name becomes unknown, which is in none of
 * the lists, so the switches here answer false and the two string-key methods return their last
 * key.
 */
#include "shell/DifferenceManager.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "shell/GameApplication.h"

namespace {

using Tag = DifferenceManager::eAppTag;

bool In(std::initializer_list<Tag> editions) {
  return std::find(editions.begin(), editions.end(), DifferenceManager::appTag()) != editions.end();
}

// Editions whose legal texts are the store editions' ("@3024" / "@3023").
constexpr std::initializer_list<Tag> kStoreTextEditions = {Tag::zo_oppo, Tag::zo_vivo, Tag::zo_233qd, Tag::zo_mi,
                                                           Tag::zo_tap,  Tag::zo_mmy,  Tag::zo_tib};

}  // namespace

DifferenceManager::eAppTag DifferenceManager::ParseAppTag(std::string_view text) {
  // The sizes are compared first because std::equal reads as many characters from text as name has
  // and would run past the end of a shorter one. The whole name has to match: "ZO_AN" gives zo_an,
  // never zo_an_233ml.
  for (const auto& [name, value] : engine::EnumNames<eAppTag>().entries())
    if (name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          // std::tolower is undefined for negative values, which a plain char can hold, hence the
          // casts.
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return value;
  return eAppTag::unknown;
}

// Instance() makes the application object when there is none, so even a simple question about the
// edition can create it.
DifferenceManager::eAppTag DifferenceManager::appTag() { return ParseAppTag(GameApplication::Instance()->appTag()); }

bool DifferenceManager::showKestalooLogo() {
  return In({Tag::zo_ios, Tag::zo_oppo, Tag::zo_vivo, Tag::zo_233qd, Tag::zo_mi, Tag::zo_tap, Tag::zo_mmy,
             Tag::zo_tib});
}

bool DifferenceManager::showTaptapLogo() { return In({Tag::zo_tap}); }

bool DifferenceManager::showRightAge() {
  // The same seven editions as kStoreTextEditions, but in a separate list: a change to one does
  // not reach the other.
  return In({Tag::zo_oppo, Tag::zo_vivo, Tag::zo_233qd, Tag::zo_mi, Tag::zo_tap, Tag::zo_mmy, Tag::zo_tib});
}

bool DifferenceManager::showSignature() {
  return In({Tag::zo_an, Tag::pinatra_cn, Tag::zo_4399, Tag::zo_hykb, Tag::zo_an_233ml, Tag::vr_an, Tag::zo_an_nqel});
}

bool DifferenceManager::showHealthTips() {
  return In({Tag::zo_oppo, Tag::zo_vivo, Tag::zo_233qd, Tag::zo_4399, Tag::zo_hykb, Tag::zo_mi, Tag::zo_mmy,
             Tag::zo_tib, Tag::vr_an});
}

bool DifferenceManager::showUserPrivacy() {
  // Leaves out zo_ios, pinatra_cn, zo_us and unknown.
  return In({Tag::zo_an, Tag::zo_oppo, Tag::zo_vivo, Tag::zo_233qd, Tag::zo_4399, Tag::zo_hykb, Tag::zo_mi,
             Tag::zo_tap, Tag::zo_mmy, Tag::zo_tib, Tag::zo_an_233ml, Tag::vr_an, Tag::zo_an_nqel});
}

bool DifferenceManager::showHealthMsg() { return In({Tag::zo_an_nqel}); }

bool DifferenceManager::showSupportEmail() {
  return In({Tag::zo_an, Tag::zo_oppo, Tag::zo_vivo, Tag::zo_4399, Tag::zo_hykb, Tag::zo_tap, Tag::zo_mmy,
             Tag::zo_an_233ml, Tag::vr_an, Tag::zo_an_nqel});
}

bool DifferenceManager::showQuitButton() { return In({Tag::zo_vivo, Tag::vr_an}); }
bool DifferenceManager::showOppoMoregame() { return In({Tag::zo_oppo}); }

std::string DifferenceManager::userStringKey() {
  // Read once, so that all the tests below judge the same edition.
  const Tag tag = appTag();
  if (std::find(kStoreTextEditions.begin(), kStoreTextEditions.end(), tag) != kStoreTextEditions.end()) return "@3024";
  if (tag == Tag::zo_an_233ml || tag == Tag::zo_an_nqel) return "@3026";
  if (tag == Tag::vr_an) return "@3022";
  return "@3015";
}

std::string DifferenceManager::privacyStringKey() {
  // Groups the editions exactly as userStringKey does, and the two must stay in step for the texts
  // to match. Each key is one below its partner, such as "@3025" beside "@3026".
  const Tag tag = appTag();
  if (std::find(kStoreTextEditions.begin(), kStoreTextEditions.end(), tag) != kStoreTextEditions.end()) return "@3023";
  if (tag == Tag::zo_an_233ml || tag == Tag::zo_an_nqel) return "@3025";
  if (tag == Tag::vr_an) return "@3021";
  return "@3014";
}
