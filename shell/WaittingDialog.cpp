/*
 * Show and Hide drive one overlay through the static instance, which Awake sets and OnDestroy
 * clears. Both fades run on the same canvas group, and each kills the running tween first, so the
 * latest call wins. The object is destroyed when the fade-out completes.
 */
#include "shell/WaittingDialog.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "shell/ScreenTexts.h"
#include "shell/TovUtils.h"

engine::Ref<WaittingDialog> WaittingDialog::instance;

const bool WaittingDialog::kResetRegistered = engine::Engine::AddProcessReset([] { instance = nullptr; });

void WaittingDialog::Show() {
  if (!instance) {
    engine::GameObject* object = TovUtils::Instantiate("Prefabs/WaittingDialog");
    if (!object) return;
    object->AddComponent<WaittingDialog>();
  }
  // Relies on Awake having set instance while the component was being added.
  if (instance) instance->FadeIn();
}

void WaittingDialog::Hide() {
  WaittingDialog* dialog = instance.Get();
  if (!dialog) return;
  engine::CanvasGroup* group = dialog->mCanvasGroup;
  // With nothing to fade, the overlay goes at once instead of waiting for a tween.
  if (!group) {
    engine::Destroy(dialog->gameObject());
    return;
  }
  engine::Tweens::Kill(group);
  // The callback holds a Ref, not the raw pointer, and checks it again before destroying.
  engine::UITweens::Fade(group, 0, 0.3f)->SetTimeBase(engine::TimeBase::Unscaled)->OnComplete([dialog = instance] {
    if (WaittingDialog* d = dialog.Get()) engine::Destroy(d->gameObject());
  });
}

void WaittingDialog::Awake() {
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  ScreenTexts::Localize(gameObject());
  mCanvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* group = mCanvasGroup) {
    group->SetAlpha(0);
  } else {
    engine::Log::Warning("busy overlay '{}' has no canvas group to fade", name());
  }
}

void WaittingDialog::OnDestroy() {
  if (engine::CanvasGroup* group = mCanvasGroup) engine::Tweens::Kill(group);
  // Another overlay's registration is left alone when this one is destroyed.
  if (instance.Get() == this) instance = nullptr;
}

void WaittingDialog::FadeIn() {
  engine::CanvasGroup* group = mCanvasGroup;
  if (!group) return;
  engine::Tweens::Kill(group);
  engine::UITweens::Fade(group, 1, 0.3f)->SetTimeBase(engine::TimeBase::Unscaled);
}

ENGINE_REGISTER_CLASS(WaittingDialog, engine::Behaviour) {}
