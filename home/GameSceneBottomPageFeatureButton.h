#pragma once
// One tab along the lower edge of the bottom page. The selected tab rises,
// lights up and bobs its icon, and takes no taps; a locked tab shows its lock.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "home/GameSceneBottomPage.h"
#include "shell/CustomButton.h"

class GameSceneBottomPageFeatureButton final : public CustomButton {
 public:
  // Set by the page when it is made.
  GameSceneBottomPage::Page page = GameSceneBottomPage::Page::PrimaryWeapon;
  engine::Event<GameSceneBottomPageFeatureButton*> onClickWithSender;

  engine::Ref<engine::RawImage> mIcon;
  engine::Ref<engine::GameObject> mLock;
  engine::Ref<engine::Image> mUnselectImage;
  engine::Ref<engine::Image> mSelectImage;
  bool mSelected = false;
  bool mIsLocked = true;

  bool selected() const { return mSelected; }
  void SetSelected(bool value);
  bool isLocked() const { return mIsLocked; }
  // The lock child follows only a change, so a tab that stays locked shows
  // its lock as the template has it.
  void SetIsLocked(bool value);
  void OnClick();

  void Awake() override;
};
