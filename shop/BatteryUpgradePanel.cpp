/*
 * Opens an offer with two buttons and passes one yes or no to the caller's callback. Create
 * instantiates the prefab, checks its buttons and subscribes the callback; Awake wires the
 * buttons. Both button paths end in Answer, where mAnswered lets only the first one through.
 */
#include "shop/BatteryUpgradePanel.h"

#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "shell/TovUtils.h"

void BatteryUpgradePanel::Create(std::function<void(bool)> onUpgrade) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/BatteryUpgradePanel", GameManager::popupLayer());
  BatteryUpgradePanel* panel = object ? object->AddComponent<BatteryUpgradePanel>() : nullptr;
  if (!panel || !panel->ccgetfree() || !panel->ccnothanks()) {
    engine::Log::Error("turret upgrade offer cannot open; the turret stays as it is");
    if (object) engine::Destroy(object);
    if (onUpgrade) onUpgrade(false);
    return;
  }
  // Subscribed only after the checks, so the callback gets either the immediate false above or the
  // event, not both.
  if (onUpgrade) panel->onUpgrade.Add(nullptr, std::move(onUpgrade));
}

void BatteryUpgradePanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  // Awake must tolerate missing buttons, because Create checks for them only after adding the
  // component.
  if (!ccgetfree() || !ccnothanks()) return;
  ccnothanks_CustomButton()->onClick.Add(this, [this] { OnClickClose(); });
  ccgetfree_CustomButton()->onClick.Add(this, [this] { OnClickGetfree(); });
  // The decline button shows up on the wall clock, whatever the game's pace.
  engine::Transform* decline = ccnothanksTransform();
  // Starts invisible at scale zero; after 2 seconds it grows for 0.15, so it reaches full size
  // about 2.15 seconds in.
  decline->SetLocalScale({0, 0, 0});
  engine::TransformTweens::Scale(decline, 1.0f, 0.15f)
      ->SetEase(engine::Ease::OutBack)
      ->SetDelay(2)
      ->SetTimeBase(engine::TimeBase::Unscaled);
  if (cchighLevelBattery()) GameManager::Display(cchighLevelBattery_Image());
}

std::vector<engine::Transform*> BatteryUpgradePanel::popupTransforms() {
  std::vector<engine::Transform*> parts;
  for (engine::GameObject* part : {cctitle(), ccdisplay(), ccgetfree()})
    if (part) parts.push_back(part->transform());
  return parts;
}

void BatteryUpgradePanel::OnClickGetfree() {
  if (mAnswered) return;
  // mAnswered stays false while the video plays, so the offer can still be answered if the video
  // fails.
  PlayRewardsVideo(GameManager::eAdsTag::reward_battery_upgrade, buttons(), [this] { Answer(true); });
}

void BatteryUpgradePanel::OnClickClose() { Answer(false); }

void BatteryUpgradePanel::Answer(bool upgrade) {
  if (mAnswered) return;
  mAnswered = true;
  for (CustomButton* button : buttons()) button->SetEnabled(false);
  AnswerThenClose([this, upgrade] { onUpgrade.Raise(upgrade); });
}

std::vector<CustomButton*> BatteryUpgradePanel::buttons() {
  return {ccgetfree_CustomButton(), ccnothanks_CustomButton()};
}

ENGINE_REGISTER_CLASS(BatteryUpgradePanel, PopupPanel) {}
