/*
 * Fills the game-wide numbers from one row, asking for each column by name and passing the bounds
 * of each number along. Camera presets and shakes are references to rows of other tables, each
 * handed a single field together with its list. The header's kColumns is 23, one above the 22
 * columns read here, so a new column changes both places.
 */
#include "data/tables/ConstantTemplate.h"

#include "data/tables/CameraFollowingTemplate.h"
#include "data/tables/VibrationTemplate.h"

void ConstantTemplate::Read(TableRecord& record) {
  initialCoin = record.Int("initialCoin", {0, 1000000});
  initialGem = record.Int("initialGem", {0, 100000});
  showSlideTipsInterval = record.Int("showSlideTipsInterval", {0, 600});
  // With 3 here the label shows on levels 1 and 2; with 0 or 1 it shows on none, since level
  // numbers start at 1.
  taptostartHideLevel = record.Int("taptostartHideLevel", {0, kMostLevelNumber});
  // Both 0 and 1 unlock from the first level, because level index 0 gives 0 + 1 >= n for either.
  quickUpgradeBarUnlockLevel = record.Int("quickUpgradeBarUnlockLevel", {0, kMostLevelNumber});
  primaryWeaponUnlockLevel = record.Int("primaryWeaponUnlockLevel", {0, kMostLevelNumber});
  secondaryWeaponUnlockLevel = record.Int("secondaryWeaponUnlockLevel", {0, kMostLevelNumber});
  skillWeaponUnlockLevel = record.Int("skillWeaponUnlockLevel", {0, kMostLevelNumber});
  signinUnlockLevel = record.Int("signinUnlockLevel", {0, kMostLevelNumber});
  talentUnlockLevel = record.Int("talentUnlockLevel", {0, kMostLevelNumber});
  record.Reference("initialCameraFollowing", initialCameraFollowing, initialCameraFollowingList);
  record.Reference("primaryWeaponPageCameraFollowing", primaryWeaponPageCameraFollowing,
                   primaryWeaponPageCameraFollowingList);
  record.Reference("secondWeaponPageCameraFollowing", secondWeaponPageCameraFollowing,
                   secondWeaponPageCameraFollowingList);
  record.Reference("lightVibrate", lightVibrate, lightVibrateList);
  record.Reference("mediumVibrate", mediumVibrate, mediumVibrateList);
  record.Reference("heavyVibrate", heavyVibrate, heavyVibrateList);
  // Smoothness bounds start at 1, which keeps 0 outside the range.
  moveCameraSmoothness = record.Int("moveCameraSmoothness", {1, 100, 3});
  triggerCameraSmoothness = record.Int("triggerCameraSmoothness", {1, 100, 5});
  minDragSlidingFactor = record.Float("minDragSlidingFactor", {0.1f, 5, 0.5f});
  maxDragSlidingFactor = record.Float("maxDragSlidingFactor", {0.1f, 5, 2});
  autoSlidingSpeed = record.Int("autoSlidingSpeed", {0, 360});
  autoSlidingSideWidth = record.Int("autoSlidingSideWidth", {0, 360});
}
