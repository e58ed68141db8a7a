/*
 * Keeps a bar over a moving target by going through screen space each frame. Init stores the
 * camera, target and offset that LateUpdate reads; until then, or once either reference is gone,
 * the bar stays where it is. Recover, BeAttack and ShowEmoji do nothing at this level.
 */
#include "combat/Lifebar.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"

namespace {

// The depth in front of the camera the bars are drawn at, whatever the
// distance of what they follow.
constexpr float kBarDepth = 3.5f;

}  // namespace

engine::Transform* Lifebar::Holder() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || camera->transform()->childCount() == 0) {
    engine::Log::Error("life bars hang under the main camera's first child, and there is none");
    return nullptr;
  }
  return camera->transform()->GetChild(0);
}

void Lifebar::Init(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP) {
  mMainCamera = engine::Camera::main();
  mTarget = target;
  mOffset = offset;
  mMaxHP = maxHP;
  mHP = maxHP;
}

void Lifebar::Recover(int32_t /*hp*/) {}

void Lifebar::BeAttack(int32_t /*atk*/) {}

void Lifebar::Show() { gameObject()->SetActive(true); }

void Lifebar::Hide() { gameObject()->SetActive(false); }

void Lifebar::ShowEmoji(const std::string& /*spriteName*/) {}

void Lifebar::LateUpdate() {
  const engine::Camera* camera = mMainCamera.Get();
  const engine::Transform* target = mTarget.Get();
  if (!camera || !target) return;
  engine::Vector3 screen = camera->WorldToScreenPoint(target->position() + mOffset);
  // Only the depth is replaced: the bar keeps the target's screen position, while the fixed
  // distance keeps its size on screen from changing as the target moves away.
  screen.z = kBarDepth;
  transform()->SetPosition(camera->ScreenToWorldPoint(screen));
}

ENGINE_REGISTER_CLASS(Lifebar, engine::Behaviour) {}
