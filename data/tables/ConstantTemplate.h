#pragma once
// The global constants. Unlock levels count from 1: a feature unlocking at n
// is offered from the n-th level on (level index + 1 >= n).
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"

class CameraFollowingTemplate;
class VibrationTemplate;

class ConstantTemplate : public Table<ConstantTemplate> {
 public:
  static constexpr std::string_view kTableName = "ConstantTemplate";
  static constexpr size_t kColumns = 23;

  int32_t initialCoin = 0;  // coins before anything is stored
  int32_t initialGem = 0;  // gems before anything is stored
  int32_t showSlideTipsInterval = 0;  // seconds until the slide hint shows
  int32_t taptostartHideLevel = 0;  // the tap-to-start label shows below this level number
  int32_t quickUpgradeBarUnlockLevel = 0;
  int32_t primaryWeaponUnlockLevel = 0;
  int32_t secondaryWeaponUnlockLevel = 0;
  int32_t skillWeaponUnlockLevel = 0;
  int32_t signinUnlockLevel = 0;
  int32_t talentUnlockLevel = 0;
  RowRef<CameraFollowingTemplate> initialCameraFollowing;  // camera preset of the start view
  std::vector<RowRef<CameraFollowingTemplate>> initialCameraFollowingList;
  RowRef<CameraFollowingTemplate> primaryWeaponPageCameraFollowing;
  std::vector<RowRef<CameraFollowingTemplate>> primaryWeaponPageCameraFollowingList;
  RowRef<CameraFollowingTemplate> secondWeaponPageCameraFollowing;
  std::vector<RowRef<CameraFollowingTemplate>> secondWeaponPageCameraFollowingList;
  RowRef<VibrationTemplate> lightVibrate;  // camera shake of a light hit
  std::vector<RowRef<VibrationTemplate>> lightVibrateList;
  RowRef<VibrationTemplate> mediumVibrate;
  std::vector<RowRef<VibrationTemplate>> mediumVibrateList;
  RowRef<VibrationTemplate> heavyVibrate;
  std::vector<RowRef<VibrationTemplate>> heavyVibrateList;
  int32_t moveCameraSmoothness = 0;  // while the hero walks between triggers
  int32_t triggerCameraSmoothness = 0;  // while the hero fights at a trigger
  float minDragSlidingFactor = 0;  // drag factor at the lowest sensitivity
  float maxDragSlidingFactor = 0;  // drag factor at the highest sensitivity
  int32_t autoSlidingSpeed = 0;  // turning speed of the edge auto-slide
  int32_t autoSlidingSideWidth = 0;  // width of the screen-edge zones that auto-slide

  void Read(TableRecord& record);
};
