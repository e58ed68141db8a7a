/*
 * Points a finger at one control while a dark cover dims the rest of the screen. Show removes the
 * previous finger, then creates a new one under the control and adds this component; Awake lifts
 * the control and fades in the cover, and OnDestroy undoes both. sLastGuideFinger links the static
 * calls to the current finger.
 */
#include "shell/GuideFinger.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITweens.h"
#include "shell/TovUtils.h"

engine::Ref<GuideFinger> GuideFinger::sLastGuideFinger;

const bool GuideFinger::kResetRegistered = engine::Engine::AddProcessReset([] { sLastGuideFinger = nullptr; });

void GuideFinger::Show(engine::Transform* parent) {
  // Runs even for a null parent, so Show(nullptr) just removes the finger.
  Hide();
  if (!parent) return;
  engine::GameObject* finger = TovUtils::Instantiate("Spine/finger", parent);
  if (!finger) return;
  finger->AddComponent<GuideFinger>();
}

void GuideFinger::Hide() {
  GuideFinger* finger = sLastGuideFinger.Get();
  if (!finger) return;
  // Immediate, because Show may point at the same control next, and the old canvas and raycaster
  // have to be gone before Awake adds new ones.
  engine::DestroyImmediate(finger->gameObject());
  sLastGuideFinger = nullptr;
}

void GuideFinger::Awake() {
  sLastGuideFinger = this;
  if (engine::Transform* control = transform()->parent()) {
    engine::GameObject* target = control->gameObject();
    // Its own sorting lifts the control and its children above the cover.
    engine::Canvas* canvas = target->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(100);
    mParentCanvas = canvas;
    mParentGraphicRaycaster = target->AddComponent<engine::GraphicRaycaster>();
  }
  engine::Image* cover = TovUtils::FindComponent<engine::Image>(gameObject(), "cover");
  if (!cover) {
    engine::Log::Warning("finger '{}' has no cover image", name());
    return;
  }
  // Kept because the cover may move out of the finger's hierarchy below; destroying the finger
  // would then not take it along.
  mCover = cover;
  cover->SetColor({0.04f, 0.04f, 0.08f, 0.0f});
  // Unscaled: the tutorial may point while game time stands still.
  engine::UITweens::Fade(cover, 0.5f, 0.3f)->SetTimeBase(engine::TimeBase::Unscaled);
  // Under the root canvas the cover lies below the lifted control and over
  // everything else.
  if (engine::Canvas* root = TovUtils::RootCanvas()) cover->transform()->SetParent(root->transform(), true);
}

void GuideFinger::OnDestroy() {
  if (sLastGuideFinger.Get() == this) sLastGuideFinger = nullptr;
  // Removed in the reverse order of adding, so the raycaster is not left without its canvas. Each
  // is tested first, as it may already be gone.
  if (engine::GraphicRaycaster* raycaster = mParentGraphicRaycaster.Get()) engine::DestroyImmediate(raycaster);
  if (engine::Canvas* canvas = mParentCanvas.Get()) engine::DestroyImmediate(canvas);
  if (engine::Image* cover = mCover.Get()) engine::DestroyImmediate(cover->gameObject());
}

ENGINE_REGISTER_CLASS(GuideFinger, engine::Behaviour) {}
