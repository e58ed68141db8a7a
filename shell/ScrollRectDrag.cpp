/*
 * Gives a button in a scroll view its tint, haptics and click while passing drags on to that view.
 * A press sets mTouched, the start of a drag clears it, and the release raises onClick only if it
 * is still set, so a press that turned into a scroll gives no click. Without a scroll view the
 * forwarding is skipped and the button still clicks.
 */
#include "shell/ScrollRectDrag.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"

namespace {
void Tint(engine::Image* image, const engine::Color& to) {
  if (!image) return;
  // Ends a tint still running on the image, so a quick press and release do not leave two tweens
  // writing its colour.
  engine::Tweens::Kill(image);
  engine::UITweens::Tint(image, to, 0.1f)->SetEase(engine::Ease::Linear)->SetTimeBase(engine::TimeBase::Unscaled);
}
}  // namespace

void ScrollRectDrag::Start() {
  mMainScrollRect = gameObject()->GetComponentInParent<engine::ScrollRect>();
  if (!mMainScrollRect) engine::Log::Warning("scroll button '{}' has no scroll view above it", name());
}

void ScrollRectDrag::Touch() {
  // A second pointer on a pressed button gives no second tint or buzz.
  if (mTouched) return;
  Tint(targetGraphic, {0.85f, 0.85f, 0.85f, 1});
  GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Light);
  mTouched = true;
}

void ScrollRectDrag::Untouch() {
  Tint(targetGraphic, {1, 1, 1, 1});
  mTouched = false;
}

void ScrollRectDrag::OnPointerDown(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* scroll = mMainScrollRect) scroll->OnBeginDrag(eventData);
  Touch();
}

void ScrollRectDrag::OnBeginDrag(engine::PointerEventData& eventData) {
  Untouch();
  if (engine::ScrollRect* scroll = mMainScrollRect) scroll->OnBeginDrag(eventData);
  onBeginDrag.Raise(eventData);
}

void ScrollRectDrag::OnDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* scroll = mMainScrollRect) scroll->OnDrag(eventData);
  onDrag.Raise(eventData);
}

void ScrollRectDrag::OnEndDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* scroll = mMainScrollRect) scroll->OnEndDrag(eventData);
  onEndDrag.Raise(eventData);
}

void ScrollRectDrag::OnPointerUp(engine::PointerEventData&) {
  if (!mTouched) return;
  // Read before the click, so a handler that changes the flag does not affect the sound of this
  // click.
  const bool sound = NeedClickUpSound;
  onClick.Raise();
  if (sound) SampleSound2D::PlayEffect("1003");
  GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Medium);
  Untouch();
}

ENGINE_REGISTER_CLASS(ScrollRectDrag, AdTrackButton) {
  c.Field("NeedClickUpSound", &ScrollRectDrag::NeedClickUpSound);
  c.Field("targetGraphic", &ScrollRectDrag::targetGraphic);
}
