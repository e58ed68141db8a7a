/*
 * Runs a popup from its opening animation to its close and keeps the shared count of live popups.
 * Awake starts the tweens and raises the count, OnDestroy lowers it, and both go through SetCount
 * so that listeners hear of the change. Answers and rewarded videos run callbacks that may outlive
 * or destroy the popup, so both hold it by engine::Ref and test that before going on.
 */
#include "shell/PopupPanel.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/Image.h"
#include "shell/CustomButton.h"
#include "shell/TovUtils.h"

int32_t PopupPanel::sPopupCount = 0;
engine::Event<int> PopupPanel::onPopupChanged;

// The reset writes the count directly, so it raises no change event, and it drops the listeners as
// well.
const bool PopupPanel::kResetRegistered = engine::Engine::AddProcessReset([] {
  sPopupCount = 0;
  onPopupChanged.Clear();
});

void PopupPanel::Awake() {
  PlayOpening();
  SetCount(sPopupCount + 1);
}

void PopupPanel::OnDestroy() { SetCount(sPopupCount - 1); }

// Null and inactive parts are passed over, since an inactive one would hold the answer at false. A
// popup without a frame is judged by its parts alone.
bool PopupPanel::opened() {
  for (engine::Transform* part : popupTransforms())
    if (part && part->gameObject()->activeInHierarchy() && part->lossyScale().x < 0.99f) return false;
  const engine::GameObject* frame = TovUtils::FindGameObjectByName(gameObject(), "frame");
  return !frame || !engine::Tweens::IsTweening(frame->transform());
}

void PopupPanel::Close() {
  engine::Destroy(gameObject());
  if (!onClose.empty()) onClose.Raise();
}

void PopupPanel::AnswerThenClose(const std::function<void()>& answer) {
  // The answer may take the popup with it.
  const engine::Ref<PopupPanel> self = this;
  try {
    answer();
  } catch (...) {
    // Closes first and rethrows after, so the caller still sees the exception.
    if (self) Close();
    throw;
  }
  if (self) Close();
}

void PopupPanel::PlayRewardsVideo(AdsTag adsTag, const std::vector<CustomButton*>& buttons,
                                  std::function<void()> onWatched, std::function<void()> onFailed) {
  std::vector<engine::Ref<CustomButton>> held;
  for (CustomButton* button : buttons) {
    // The list must hold no null. From here on only the Refs are used, because a button may be
    // destroyed while the video plays.
    button->SetEnabled(false);
    held.emplace_back(button);
  }
  const engine::Ref<PopupPanel> popup = this;
  AdPlacements::PlayRewardsVideo(
      adsTag, [popup, held = std::move(held), onWatched = std::move(onWatched),
               onFailed = std::move(onFailed)](bool watched) {
        if (!popup) return;
        // Enabling comes before the callback; the other way round would undo a callback that
        // disables a button.
        for (const engine::Ref<CustomButton>& button : held)
          if (CustomButton* live = button.Get()) live->SetEnabled(true);
        const std::function<void()>& next = watched ? onWatched : onFailed;
        if (next) next();
      });
}

void PopupPanel::PlayOpening() {
  using engine::Ease;
  using engine::TimeBase;
  // Background and window run on unscaled time: the pause popup opens with
  // the time scale at 0.
  if (auto* bg = TovUtils::FindComponent<engine::Image>(gameObject(), "bg")) {
    bg->SetColor({0.04f, 0.04f, 0.08f, 0.3f});
    engine::UITweens::Fade(bg, 0.7f, 0.5f)->SetEase(Ease::Linear)->SetTimeBase(TimeBase::Unscaled);
  }
  if (engine::GameObject* frame = TovUtils::FindGameObjectByName(gameObject(), "frame")) {
    engine::Transform* t = frame->transform();
    t->SetLocalPosition({0, 150, 0});
    t->SetLocalEulerAngles({30, 30, 0});
    engine::TransformTweens::LocalRotate(t, {0, 0, 0}, 0.5f)->SetEase(Ease::OutBounce)->SetTimeBase(TimeBase::Unscaled);
    engine::TransformTweens::LocalMoveY(t, 0, 0.5f)->SetEase(Ease::OutBounce)->SetTimeBase(TimeBase::Unscaled);
  }
  // The parts pop in on game time, so they wait while the game is paused.
  const std::vector<engine::Transform*> parts = popupTransforms();
  for (size_t i = 0; i < parts.size(); ++i) {
    // Scale 0 is set at once, so a part stays hidden during its delay. Part i waits 0.3 s times i
    // and grows for 0.3 s, so each starts as the one before ends: three parts are done after 0.9
    // s.
    parts[i]->SetLocalScale({0, 0, 0});
    engine::TransformTweens::Scale(parts[i], engine::Vector3{1, 1, 1}, 0.3f)
        ->SetEase(Ease::OutBack)
        ->SetDelay(0.3f * static_cast<float>(i));
  }
}

void PopupPanel::SetCount(int32_t count) {
  // Stored before the event, so a listener that reads sPopupCount finds the new value.
  sPopupCount = count;
  onPopupChanged.Raise(count);
}

ENGINE_REGISTER_CLASS(PopupPanel, engine::Behaviour) {}
