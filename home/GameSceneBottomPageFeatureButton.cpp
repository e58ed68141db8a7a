/*
 * Animates one tab of the bottom page between its selected and unselected looks and passes its
 * taps on with itself as the sender. Awake finds the child parts by name, and each is optional.
 * SetSelected stops the running tweens of the tab and its glow before it starts those of the new
 * state.
 */
#include "home/GameSceneBottomPageFeatureButton.h"

#include "engine/core/ClassRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"
#include "shell/TovUtils.h"
#include "shell/VistaMaterial.h"

void GameSceneBottomPageFeatureButton::Awake() {
  CustomButton::Awake();
  mIcon = TovUtils::FindComponent<engine::RawImage>(gameObject(), "icon");
  mUnselectImage = TovUtils::FindComponent<engine::Image>(gameObject(), "unselected");
  mSelectImage = TovUtils::FindComponent<engine::Image>(gameObject(), "selected");
  mLock = TovUtils::FindGameObjectByName(gameObject(), "lock");
  // Starts the glow transparent to match mSelected, which begins false.
  if (engine::Image* lit = mSelectImage.Get()) lit->SetColor({1, 1, 1, 0});
  onClick.Add(this, [this] { OnClick(); });
}

void GameSceneBottomPageFeatureButton::OnClick() { onClickWithSender.Raise(this); }

void GameSceneBottomPageFeatureButton::SetIsLocked(bool value) {
  if (value == mIsLocked) return;
  mIsLocked = value;
  if (engine::GameObject* lock = mLock.Get()) lock->SetActive(value);
}

void GameSceneBottomPageFeatureButton::SetSelected(bool value) {
  // The page sets every tab on each change; tabs that keep their state return here and do not
  // restart their tweens.
  if (value == mSelected) return;
  mSelected = value;
  // The open tab takes no taps.
  SetEnabled(!value);
  engine::Image* lit = mSelectImage.Get();
  engine::Image* unlit = mUnselectImage.Get();
  engine::RawImage* icon = mIcon.Get();
  if (lit) engine::Tweens::Kill(lit);
  engine::Tweens::Kill(transform());
  if (value) {
    engine::TransformTweens::LocalMoveY(transform(), 48, 0.3f)->SetEase(engine::Ease::OutBack);
    engine::TransformTweens::Scale(transform(), 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    if (lit) engine::UITweens::Fade(lit, 1, 0.1f);
    if (unlit) engine::UITweens::Fade(unlit, 0, 0.15f);
    if (!icon) return;
    icon->SetMaterial(VistaMaterial::fluxay());
    engine::Transform* bob = icon->transform();
    engine::Tweens::Kill(bob, true);
    // The talent icon bobs above its rest place, the weapons below it.
    float to = -8;
    if (page == GameSceneBottomPage::Page::Talent) {
      // Starts the talent icon at -8, so it swings 16 units up to 8; a weapon icon starts where it
      // stands and goes to -8.
      bob->SetLocalPosition({0, -8, 0});
      to = 8;
    }
    engine::TransformTweens::LocalMoveY(bob, to, 1)->SetLoops(-1, engine::LoopType::Yoyo)->SetEase(engine::Ease::InOutSine);
    return;
  }
  // Falls back in half the time of the rise, to 85% size.
  engine::TransformTweens::LocalMoveY(transform(), 0, 0.15f);
  engine::TransformTweens::Scale(transform(), 0.85f, 0.15f)->SetEase(engine::Ease::OutBack);
  if (lit) engine::UITweens::Fade(lit, 0, 0.15f);
  if (unlit) engine::UITweens::Fade(unlit, 1, 0.1f);
  if (!icon) return;
  icon->SetMaterial(nullptr);
  // The bob repeats without an end of its own and would fight the move back to rest.
  engine::Tweens::Kill(icon->transform());
  engine::TransformTweens::LocalMove(icon->transform(), {0, 0, 0}, 0.3f);
}

ENGINE_REGISTER_CLASS(GameSceneBottomPageFeatureButton, CustomButton) {}
