/*
 * Keeps one press state, mTouched, and shows it as a tint on graphic or, without one, as a fade of
 * the canvas group. Pointer down and a drag back onto the button set the state through Touch; a
 * drag off the button clears it through Untouch, so the release that follows raises no click.
 * Enabling and disabling both clear the state and stop the running tween.
 */
#include "shell/CustomButton.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"

namespace {
constexpr float kPressDuration = 0.1f;
const engine::Color kPressedColor{0.5f, 0.5f, 0.5f, 1};
const engine::Color kWhite{1, 1, 1, 1};
}  // namespace

void CustomButton::Awake() {
  mCanvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!graphic && !mCanvasGroup) engine::Log::Warning("button '{}' has no graphic or canvas group to show its press", name());
}

void CustomButton::OnEnable() {
  AdTrackButton::OnEnable();
  ShowIdle(1);
}

// The 0.6 reaches only the canvas group; a button with a graphic turns white here just as it does
// when enabled.
void CustomButton::OnDisable() { ShowIdle(0.6f); }

void CustomButton::ShowIdle(float groupAlpha) {
  // Cleared first, so a release that arrives after the button was disabled in mid-press raises no
  // click.
  mTouched = false;
  if (engine::Graphic* g = graphic) {
    engine::Tweens::Kill(g);
    g->SetColor(kWhite);
  } else if (engine::CanvasGroup* group = mCanvasGroup) {
    engine::Tweens::Kill(group);
    group->SetAlpha(groupAlpha);
  }
}

void CustomButton::Touch() {
  // OnDrag calls this for each drag event over the button; without the guard every one would
  // restart the tween and buzz again.
  if (mTouched) return;
  if (engine::Graphic* g = graphic) {
    // The fade back from an earlier Untouch may still run, and two tweens would then write the
    // same colour.
    engine::Tweens::Kill(g);
    engine::UITweens::Tint(g, kPressedColor, kPressDuration)
        ->SetEase(engine::Ease::Linear)
        ->SetTimeBase(engine::TimeBase::Unscaled);
  } else if (engine::CanvasGroup* group = mCanvasGroup) {
    engine::Tweens::Kill(group);
    engine::UITweens::Fade(group, 0.3f, kPressDuration)
        ->SetEase(engine::Ease::Linear)
        ->SetTimeBase(engine::TimeBase::Unscaled);
  }
  GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Light);
  mTouched = true;
}

void CustomButton::Untouch() {
  if (!mTouched) return;
  if (engine::Graphic* g = graphic) {
    engine::UITweens::Tint(g, kWhite, kPressDuration)->SetEase(engine::Ease::Linear)->SetTimeBase(engine::TimeBase::Unscaled);
  } else if (engine::CanvasGroup* group = mCanvasGroup) {
    engine::UITweens::Fade(group, 1, kPressDuration)->SetEase(engine::Ease::Linear)->SetTimeBase(engine::TimeBase::Unscaled);
  }
  mTouched = false;
}

void CustomButton::OnPointerDown(engine::PointerEventData&) { Touch(); }

void CustomButton::OnDrag(engine::PointerEventData& eventData) {
  const engine::GameObject* pressed = eventData.pointerPress.Get();
  engine::GameObject* over = eventData.pointerCurrentRaycast.gameObject.Get();
  // Walks up from the object under the pointer, so a label or icon inside the button counts as the
  // button. With nothing under the pointer the loop is skipped and the press is released.
  for (engine::Transform* t = over ? over->transform() : nullptr; t; t = t->parent()) {
    if (t->gameObject() == pressed) {
      Touch();
      return;
    }
  }
  Untouch();
}

void CustomButton::OnPointerUp(engine::PointerEventData&) {
  if (!mTouched) return;
  // A handler may close the popup holding this button; the feedback still
  // follows, from what was read before.
  const std::string key = soundKey;
  onClick.Raise();
  if (!key.empty()) SampleSound2D::PlayEffect(key);
  GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Medium);
  Untouch();
}

void CustomButton::OnBeginDrag(engine::PointerEventData&) {}
void CustomButton::OnEndDrag(engine::PointerEventData&) {}

ENGINE_REGISTER_CLASS(CustomButton, AdTrackButton) {
  c.Field("soundKey", &CustomButton::soundKey);
  c.Field("graphic", &CustomButton::graphic);
}
