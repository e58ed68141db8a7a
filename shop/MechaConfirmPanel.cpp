/*
 * Opens the mecha offer and reports whether the player boards. A stored count of free rides
 * decides in Awake which buttons show: the free one alone, or the video and decline pair. Create
 * checks the prefab and subscribes the callback, and the three click handlers lead to Answer,
 * which accepts one answer, removes the panel and then raises onConfirm.
 */
#include "shop/MechaConfirmPanel.h"


#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "shell/TovUtils.h"

// A key that was never stored reads as 0, which makes the next offer the free one.
int32_t MechaConfirmPanel::noadsGetTimes() { return engine::Prefs::GetInt(kNoadsGetTimesKey, 0, GameNumbers::kStoredCount); }

void MechaConfirmPanel::SetNoadsGetTimes(int32_t times) {
  engine::Prefs::SetInt(kNoadsGetTimesKey, times);
  engine::Prefs::Save();
}

void MechaConfirmPanel::Create(std::function<void(bool)> confirmCallback) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/MechaConfirmPanel", GameManager::popupLayer());
  MechaConfirmPanel* panel = object ? object->AddComponent<MechaConfirmPanel>() : nullptr;
  // All three buttons are required, although Awake shows only some of them, because the handlers
  // and buttons() use them without further checks.
  if (!panel || !panel->ccgetfree() || !panel->ccnothanks() || !panel->ccnoadsGet()) {
    engine::Log::Error("mecha offer cannot open; the level goes on on foot");
    if (object) engine::Destroy(object);
    if (confirmCallback) confirmCallback(false);
    return;
  }
  if (confirmCallback) panel->onConfirm.Add(nullptr, std::move(confirmCallback));
}

void MechaConfirmPanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  if (!ccgetfree() || !ccnothanks() || !ccnoadsGet()) return;
  ccgetfree_CustomButton()->onClick.Add(this, [this] { OnClickGetfree(); });
  ccnothanks_CustomButton()->onClick.Add(this, [this] { OnClickNoThanks(); });
  ccnoadsGet_CustomButton()->onClick.Add(this, [this] { OnClickNoadsGet(); });
  // The decline button shows up on the wall clock, whatever the game's pace.
  engine::Transform* decline = ccnothanksTransform();
  decline->SetLocalScale({0, 0, 0});
  engine::TransformTweens::Scale(decline, 1.0f, 0.15f)
      ->SetEase(engine::Ease::OutBack)
      ->SetDelay(2)
      ->SetTimeBase(engine::TimeBase::Unscaled);
  if (ccicon()) GameManager::Display(ccicon_Image());
  // The free ride offers no way to decline.
  const bool freeRideTaken = noadsGetTimes() >= 1;
  // With a count of 0 only noadsGet is active. From 1 on, getfree and nothanks are active and
  // noadsGet is hidden.
  ccnothanks()->SetActive(freeRideTaken);
  ccgetfree()->SetActive(freeRideTaken);
  ccnoadsGet()->SetActive(!freeRideTaken);
}

std::vector<engine::Transform*> MechaConfirmPanel::popupTransforms() {
  std::vector<engine::Transform*> parts;
  for (engine::GameObject* part : {cctitle(), cclight(), ccdescription(), ccgetfree()})
    if (part) parts.push_back(part->transform());
  return parts;
}

void MechaConfirmPanel::OnClickNoadsGet() {
  // Keeps a repeated tap from counting a second free ride.
  if (mAnswered) return;
  // Recorded before the answer, so an answer that fails cannot leave the
  // ride free for the next offer.
  SetNoadsGetTimes(noadsGetTimes() + 1);
  Answer(true);
}

void MechaConfirmPanel::OnClickGetfree() {
  if (mAnswered) return;
  // Only the callback passed here gives the answer, so mAnswered stays false while the video runs.
  PlayRewardsVideo(GameManager::eAdsTag::reward_use_mecha, buttons(), [this] { Answer(true); });
}

void MechaConfirmPanel::OnClickNoThanks() { Answer(false); }

void MechaConfirmPanel::Answer(bool board) {
  if (mAnswered) return;
  // Set before the event is raised, so a handler that leads back here cannot answer twice.
  mAnswered = true;
  for (CustomButton* button : buttons()) button->SetEnabled(false);
  // Destroyed directly, without the popup's close event.
  engine::Destroy(gameObject());
  // onConfirm is a member of this component, so this order needs Destroy to leave the component
  // alive until the raise has ended.
  onConfirm.Raise(board);
}

std::vector<CustomButton*> MechaConfirmPanel::buttons() {
  return {ccgetfree_CustomButton(), ccnothanks_CustomButton(), ccnoadsGet_CustomButton()};
}

ENGINE_REGISTER_CLASS(MechaConfirmPanel, PopupPanel) {}
