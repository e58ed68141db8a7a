/*
 * Keeps one shared arrow floating over a point in the world. Show builds it on first use or takes
 * the live one, stores the target and offset, and restarts the entrance tweens; LateUpdate then
 * places it through the camera every frame. Hide starts the fade and drops the shared reference at
 * once, so a Show during the fade builds a second arrow instead of reviving the one going out.
 */
#include "level/ArrowTip.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"

namespace {

constexpr float kFadeDuration = 0.15f;
constexpr float kBounceHeight = 32;
// How far in front of the camera the arrow floats.
constexpr float kDepth = 3.5f;
// Longer than the 0.15 s fade, because FadeOut destroys the object after this time and both tweens
// need to finish first.
constexpr float kOutDuration = 0.3f;

}  // namespace

engine::Ref<ArrowTip> ArrowTip::sLastArrowTip;

const bool ArrowTip::kResetRegistered = engine::Engine::AddProcessReset([] { sLastArrowTip = nullptr; });

void ArrowTip::Show(engine::Transform* target, const engine::Vector3& offset) {
  if (!sLastArrowTip) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
      engine::Log::Warning("no arrow: there is no main camera");
      return;
    }
    // The arrow is placed in world space every frame, so a camera without a
    // holder child can hold it itself.
    engine::Transform* eye = camera->transform();
    engine::GameObject* made =
        TovUtils::Instantiate("UI/Prefabs/ArrowTip", eye->childCount() > 0 ? eye->GetChild(0) : eye);
    if (!made) return;
    ArrowTip* arrow = made->AddComponent<ArrowTip>();
    sLastArrowTip = arrow;
    arrow->mainCamera = camera;
  }
  ArrowTip* arrow = sLastArrowTip.Get();
  arrow->target = target;
  arrow->offset = offset;
  arrow->Display();
}

void ArrowTip::Hide() {
  ArrowTip* arrow = sLastArrowTip.Get();
  if (!arrow) return;
  arrow->FadeOut();
  sLastArrowTip = nullptr;
}

void ArrowTip::Display() {
  engine::GameObject* icon = ccicon();
  engine::RawImage* picture = icon ? ccicon_RawImage() : nullptr;
  if (!icon || !picture) return;
  engine::Transform* t = icon->transform();
  // Show can come while the endless bounce still runs; left alive, it would move the icon against
  // the new entrance.
  engine::Tweens::Kill(t);
  engine::Tweens::Kill(picture);
  picture->SetColor({1, 1, 1, 0});
  engine::UITweens::Fade(picture, 1, kFadeDuration);
  t->SetLocalScale(engine::Vector3(2));
  t->SetLocalPosition({0, kBounceHeight, 0});
  const engine::Ref<engine::Transform> ref(t);
  // The icon shrinks from double size while held 32 units up; the endless bounce between 32 and 0
  // starts only when that ends.
  engine::TransformTweens::Scale(t, 1.0f, 0.6f)->SetEase(engine::Ease::OutBounce)->OnComplete([ref] {
    engine::TransformTweens::LocalMoveY(ref.Get(), 0, 0.3f)
        ->SetEase(engine::Ease::InBack)
        ->SetLoops(-1, engine::LoopType::Yoyo);
  });
}

void ArrowTip::FadeOut() {
  if (engine::GameObject* icon = ccicon()) {
    engine::Tweens::Kill(icon->transform());
    if (engine::RawImage* picture = ccicon_RawImage()) {
      engine::Tweens::Kill(picture);
      engine::UITweens::Fade(picture, 0, kFadeDuration);
    }
    engine::TransformTweens::Scale(icon->transform(), 2.0f, kOutDuration);
  }
  engine::Destroy(gameObject(), kOutDuration);
}

void ArrowTip::LateUpdate() {
  const engine::Transform* followed = target.Get();
  const engine::Camera* camera = mainCamera.Get();
  if (!followed || !camera) return;
  // The offset is added in world axes, so it does not turn with the target. Swapping the depth for
  // kDepth keeps the arrow over the target at one apparent size, however far off the target is.
  const engine::Vector3 screen = camera->WorldToScreenPoint(followed->position() + offset);
  transform()->SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, kDepth}));
}

ENGINE_REGISTER_CLASS(ArrowTip, engine::Behaviour) {}
