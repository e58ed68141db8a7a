/*
 * Works out which monsters a frame on the canvas covers, going back and forth between canvas and
 * world through two cameras. Awake caches those cameras and leaves the frame image clear and
 * inactive; Show and Hide then fade it, each ending the other's fade first. SetTemplate has to
 * come before GetTargets, which finds nothing without a template and whose test in Contains reads
 * the sizes unchecked. GetTargets projects monster centres into the widget's local space, while
 * Raycast runs the opposite way, from a local point out into the world.
 */
#include "combat/GameSceneSkillSightRange.h"

#include <cmath>

#include "combat/Entity.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITweens.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kRayLength = 1000;
constexpr float kFadeDuration = 0.15f;

}  // namespace

GameSceneSkillSightRange* GameSceneSkillSightRange::Create(engine::Transform* parent) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/GameSceneSkillSightRange", parent);
  if (!made) return nullptr;
  auto* sight = made->AddComponent<GameSceneSkillSightRange>();
  made->transform()->SetAsFirstSibling();
  return sight;
}

void GameSceneSkillSightRange::Awake() {
  mMainCamera = engine::Camera::main();
  if (engine::Camera* camera = mMainCamera.Get()) mMainCameraTrans = camera->transform();
  if (engine::Canvas* canvas = TovUtils::RootCanvas()) mCanvasWorldCamera = canvas->worldCamera();
  engine::Image* image = FrameImage();
  if (!image) return;
  // Clear as well as inactive, so the first Show fades in from nothing instead of popping up at
  // full strength.
  image->SetColor({1, 1, 1, 0});
  image->gameObject()->SetActive(false);
}

void GameSceneSkillSightRange::SetTemplate(const SkillTemplate::Ptr& value) {
  if (value == mTemplate) return;
  // Stored before the image is looked up: GetTargets measures against the template and the
  // widget's own rectangle, so it works without the image.
  mTemplate = value;
  engine::Image* image = FrameImage();
  if (!value || !image) return;
  image->rectTransform()->SetSizeDelta(
      Vector2(static_cast<float>(value->sightWidth), static_cast<float>(value->sightHeight)));
  image->SetSprite(
      VistaAtlas::GetSprite(value->sightType == SightType::rectangle ? "level_CrossHair_11" : "level_CrossHair_12"));
}

void GameSceneSkillSightRange::Show() {
  engine::Image* image = FrameImage();
  if (!image) return;
  // A fade-out still running would switch the frame off at its end, in the middle of the new
  // skill.
  engine::Tweens::Kill(image);
  // Inactive at rest: the frame is seen only while a skill runs.
  image->gameObject()->SetActive(true);
  engine::UITweens::Fade(image, 1, kFadeDuration);
}

void GameSceneSkillSightRange::Hide() {
  engine::Image* image = FrameImage();
  if (!image) return;
  engine::Tweens::Kill(image);
  // The fade may outlast the frame, so the callback holds a reference it can test rather than a
  // bare pointer.
  const engine::Ref<engine::GameObject> frame(image->gameObject());
  engine::UITweens::Fade(image, 0, kFadeDuration)->OnComplete([frame] {
    if (engine::GameObject* object = frame.Get()) object->SetActive(false);
  });
}

Vector3 GameSceneSkillSightRange::Raycast(Vector2 sightLocalPos) const {
  const engine::Camera* camera = mMainCamera.Get();
  if (!camera) return Vector3(0);
  // The local point goes to the world, then to the screen through the canvas camera, and from
  // there the main camera casts it into the scene.
  const Vector3 world = transform()->TransformPoint(Vector3(sightLocalPos, 0));
  const Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(mCanvasWorldCamera.Get(), world);
  const engine::Ray ray = camera->ScreenPointToRay(Vector3(screen, 0));
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, hit, kRayLength, ~GameManager::LayerMask_Player)) return hit.point;
  return camera->transform()->position() + ray.direction * kRayLength;
}

std::vector<Entity*> GameSceneSkillSightRange::GetTargets(Vector3& point) const {
  point = Vector3(0);
  std::vector<Entity*> targets;
  const engine::Camera* camera = mMainCamera.Get();
  const engine::RectTransform* frame = gameObject()->rectTransform();
  if (!camera || !mTemplate || !frame) return targets;
  const engine::Transform* eye = camera->transform();
  for (const engine::Ref<Entity>& ref : Entity::entities) {
    Entity* entity = ref.Get();
    if (!entity || entity->type() != Entity::Type::monster) continue;
    const Vector3 center = entity->center();
    // A centre behind the camera could still project into the frame, so it is dropped before the
    // projection.
    if (!(glm::dot(center - eye->position(), eye->forward()) > 0)) continue;
    const Vector2 screen(camera->WorldToScreenPoint(center));
    Vector2 local;
    const engine::Camera* canvasCamera = mCanvasWorldCamera.Get();
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(frame, screen, canvasCamera, local) &&
        Contains(local))
      targets.push_back(entity);
  }
  if (targets.empty()) point = Raycast(Vector2(0));
  return targets;
}

engine::Image* GameSceneSkillSightRange::FrameImage() {
  return ccframe() ? ccframe_Image() : nullptr;
}

bool GameSceneSkillSightRange::Contains(Vector2 local) const {
  // The halves are whole units: an odd size loses its half unit.
  const auto halfWidth = static_cast<float>(mTemplate->sightWidth / 2);
  // Points on the edge are outside. A rectangle of 301 by 201 has the limits 150 and 100: (149,
  // 99) is in, (150, 0) is out. The other shape is a circle that uses the width alone as its
  // diameter.
  if (mTemplate->sightType == SightType::rectangle)
    return std::abs(local.x) < halfWidth && std::abs(local.y) < static_cast<float>(mTemplate->sightHeight / 2);
  return glm::length(local) < halfWidth;
}

ENGINE_REGISTER_CLASS(GameSceneSkillSightRange, engine::Behaviour) {}
