/*
 * Shows a short text on the root canvas and removes it after a time. Show finds or creates the
 * single toast, and Present sets its text and restarts its fade, slide and hide timer. Because the
 * toast is shared through sLastTips, a repeated call changes the existing object and does not
 * stack a second one.
 */
#include "shell/Tips.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ScreenTexts.h"
#include "shell/TovUtils.h"

engine::Ref<Tips> Tips::sLastTips;

const bool Tips::kResetRegistered = engine::Engine::AddProcessReset([] { sLastTips = nullptr; });

void Tips::Show(const std::string& text, float posY, int fontSize, float duration) {
  // A destroyed toast reads as empty here, so the next call creates a new one.
  if (!sLastTips) {
    engine::Canvas* canvas = TovUtils::RootCanvas();
    if (!canvas) {
      engine::Log::Warning("toast '{}' not shown: the scene has no root canvas", text);
      return;
    }
    engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/tips", canvas->transform());
    if (!object) return;
    sLastTips = object->AddComponent<Tips>();
  }
  sLastTips->Present(text, posY, fontSize, duration);
}

void Tips::Awake() { ScreenTexts::Localize(gameObject()); }

void Tips::OnDestroy() {
  if (sLastTips.Get() == this) sLastTips = nullptr;
}

void Tips::Present(const std::string& text, float posY, int fontSize, float duration) {
  engine::CanvasGroup* group = ccTips_CanvasGroup();
  engine::Text* label = ccText_Text();
  if (!group || !label) {
    engine::Log::Error("toast template lacks its canvas group or label");
    return;
  }
  // Killing the group's tweens also cancels the last toast's hide.
  engine::Tweens::Kill(group);
  group->SetAlpha(0);
  // The fade-in runs on game time: a toast shown while paused stays clear.
  engine::UITweens::Fade(group, 1, 0.15f);

  engine::Transform* t = ccTipsTransform();
  engine::Tweens::Kill(t);
  // Each call starts again 128 units to the right and slides to x = 0; the old slide was killed so
  // that the two do not compete.
  t->SetLocalPosition({128, posY, 0});
  engine::TransformTweens::LocalMoveX(t, 0, 0.3f)->SetEase(engine::Ease::OutBack)->SetTimeBase(engine::TimeBase::Unscaled);

  label->SetFontSize(fontSize);
  label->SetText(text);
  // Measured after the font size and text are set, as both change the width: a 200-wide label
  // gives a box of 264 by 64.
  gameObject()->rectTransform()->SetSizeDelta({label->preferredWidth() + 64, 64});

  // The delay counts from this call: with a duration of 2 the fade-out starts at 2 s and the toast
  // is destroyed at 2.3 s.
  engine::UITweens::Fade(group, 0, 0.3f)
      ->SetDelay(duration)
      ->SetTimeBase(engine::TimeBase::Unscaled)
      ->OnComplete([] {
        if (Tips* last = sLastTips.Get()) engine::Destroy(last->gameObject());
      });
}

ENGINE_REGISTER_CLASS(Tips, engine::Behaviour) {}
