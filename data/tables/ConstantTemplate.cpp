#include "data/tables/ConstantTemplate.h"

#include "data/tables/CameraFollowingTemplate.h"
#include "data/tables/VibrationTemplate.h"

void ConstantTemplate::Read(TableRecord& record) {
  initialCoin = record.Int("initialCoin");
  initialGem = record.Int("initialGem");
  showSlideTipsInterval = record.Int("showSlideTipsInterval");
  taptostartHideLevel = record.Int("taptostartHideLevel");
  quickUpgradeBarUnlockLevel = record.Int("quickUpgradeBarUnlockLevel");
  primaryWeaponUnlockLevel = record.Int("primaryWeaponUnlockLevel");
  secondaryWeaponUnlockLevel = record.Int("secondaryWeaponUnlockLevel");
  skillWeaponUnlockLevel = record.Int("skillWeaponUnlockLevel");
  signinUnlockLevel = record.Int("signinUnlockLevel");
  talentUnlockLevel = record.Int("talentUnlockLevel");
  record.Reference("initialCameraFollowing", initialCameraFollowing, initialCameraFollowingList);
  record.Reference("primaryWeaponPageCameraFollowing", primaryWeaponPageCameraFollowing,
                   primaryWeaponPageCameraFollowingList);
  record.Reference("secondWeaponPageCameraFollowing", secondWeaponPageCameraFollowing,
                   secondWeaponPageCameraFollowingList);
  record.Reference("lightVibrate", lightVibrate, lightVibrateList);
  record.Reference("mediumVibrate", mediumVibrate, mediumVibrateList);
  record.Reference("heavyVibrate", heavyVibrate, heavyVibrateList);
  moveCameraSmoothness = record.Int("moveCameraSmoothness");
  triggerCameraSmoothness = record.Int("triggerCameraSmoothness");
  minDragSlidingFactor = record.Float("minDragSlidingFactor");
  maxDragSlidingFactor = record.Float("maxDragSlidingFactor");
  autoSlidingSpeed = record.Int("autoSlidingSpeed");
  autoSlidingSideWidth = record.Int("autoSlidingSideWidth");
}
