/*
 * Each late update projects a point one unit above the hero into the marker's parent rectangle and
 * compares it with half the canvas size. Outside those bounds the marker is clamped to an inset
 * border, its arrow is turned and its alpha raised; otherwise, a missing hero or camera included,
 * the alpha falls. Awake caches the camera and canvas that LateUpdate reads, so it must run first.
 */
#include "level/PlayerLocation.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "combat/Player.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

constexpr float kFadeRate = 8;  // alpha a second: a full fade in 0.125 s
constexpr float kEdgeMargin = 64;
const engine::Vector3 kAboveCenter{0, 1, 0};

}  // namespace

void PlayerLocation::Create(engine::Transform* parent) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/PlayerLocation", parent);
  if (made) made->AddComponent<PlayerLocation>();
}

void PlayerLocation::Awake() {
  if (engine::CanvasGroup* group = ccPlayerLocation_CanvasGroup()) group->SetAlpha(0);
  mMainCamera = engine::Camera::main();
  if (engine::Camera* camera = mMainCamera.Get()) mMainCameraTrans = camera->transform();
  if (engine::Canvas* canvas = TovUtils::RootCanvas()) {
    mUICamera = canvas->worldCamera();
    mCanvasTrans = canvas->gameObject()->rectTransform();
  }
}

void PlayerLocation::LateUpdate() {
  engine::CanvasGroup* group = ccPlayerLocation_CanvasGroup();
  if (!group) return;
  float rate = -kFadeRate;
  const Player* hero = Player::active();
  const engine::Camera* camera = mMainCamera.Get();
  const engine::RectTransform* canvas = mCanvasTrans.Get();
  const engine::Transform* parent = transform()->parent();
  const engine::RectTransform* space = parent ? parent->gameObject()->rectTransform() : nullptr;
  if (hero && camera && canvas && space) {
    // v is measured from the parent's own origin, so these symmetric bounds hold only while that
    // origin lies at the canvas centre.
    const engine::Vector2 half(canvas->rect().width * 0.5f, canvas->rect().height * 0.5f);
    const engine::Vector3 point = hero->center() + kAboveCenter;
    const engine::Vector2 screen(camera->WorldToScreenPoint(point));
    engine::Vector2 v(0);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(space, screen, mUICamera.Get(), v);
    // Behind the camera the projection comes out mirrored through the centre.
    const engine::Transform* eye = camera->transform();
    if (glm::dot(eye->forward(), point - eye->position()) < 0) v = -v;
    if (std::abs(v.x) > half.x || std::abs(v.y) > half.y) {
      // With a canvas of 1920 by 1080, half is (960, 540) and limit is (896, 476). A hero at v =
      // (1200, 100) puts the marker at (896, 100), and toward = (304, 0) turns the arrow by -90
      // degrees, so its up points right.
      const engine::Vector2 limit = half - engine::Vector2(kEdgeMargin);
      const engine::Vector2 c(std::clamp(v.x, -limit.x, limit.x), std::clamp(v.y, -limit.y, limit.y));
      transform()->SetLocalPosition(engine::Vector3(c, 0));
      if (engine::GameObject* arrow = ccbg()) {
        const engine::Vector2 toward = v - c;
        // Turned about z so that its up points from the marker to the hero.
        arrow->transform()->SetRotation(glm::angleAxis(std::atan2(-toward.x, toward.y), engine::Vector3(0, 0, 1)));
      }
      rate = kFadeRate;
    }
  }
  // The position is written only while the hero is out of view, so the marker fades out where it
  // last stood.
  group->SetAlpha(std::clamp(group->alpha() + rate * engine::Time::deltaTime(), 0.0f, 1.0f));
}

ENGINE_REGISTER_CLASS(PlayerLocation, engine::Behaviour) {}
