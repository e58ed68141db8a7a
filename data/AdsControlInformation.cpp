/*
 * Loads one ad placement's settings from remote values and keeps its remaining shows for the day
 * in the preferences. The key holds the day number, so a count written yesterday is not read
 * today.
 */
#include "data/AdsControlInformation.h"

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/TableRecord.h"
#include "engine/core/Text.h"
#include "engine/platform/Prefs.h"
#include "shell/ABTestManager.h"
#include "shell/GameApplication.h"

using engine::Prefs;

AdsControlInformation::AdsControlInformation(const std::string& tagName)
    : mName(ABTestManager::abtValue() + "_" + tagName) {
  const GameApplication* app = GameApplication::Instance();
  mOpen = app->GetRemoteBool(mName + "_open", mOpen);
  mMaxTimes = app->GetRemoteInt(mName + "_maxTimes", {0, kUnlimitedTimes, mMaxTimes});
  mCdSeconds = app->GetRemoteInt(mName + "_cdSeconds", {0, 7 * 24 * 3600, mCdSeconds});
  mOpenLevel = app->GetRemoteInt(mName + "_openLevel", {0, kMostLevelNumber, mOpenLevel});
  // Comes last because it needs the fetched mMaxTimes; the members' defaults served as fallbacks
  // above.
  SetDayRemainTimes(mMaxTimes);
}

std::string AdsControlInformation::days() const { return mName + engine::ToText(GameManager::nowDays()); }

int32_t AdsControlInformation::dayRemainTimes() const {
  // With nothing stored under today's key, as after midnight, this yields the full allowance.
  return Prefs::GetInt(days(), mMaxTimes, {0, kUnlimitedTimes, mMaxTimes});
}

void AdsControlInformation::SetDayRemainTimes(int32_t value) {
  // Saved at once, so the count does not wait for a later save.
  Prefs::SetInt(days(), value);
  Prefs::Save();
}
