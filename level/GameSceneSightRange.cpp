/*
 * Turns the crosshair on the canvas into points in the world for the weapon to aim at. SetTemplate
 * picks the look and rest positions for a weapon, and Launch and Stop switch the aiming on and
 * off. While it runs, Update chooses a routine by weapon type, which locks on to an entity inside
 * the frame or casts a ray through a point of it. Each routine ends by raising onUpdateSightTarget
 * with two aim points, equal for all but two guns, and for scatter weapons a list of further
 * points.
 */
#include "level/GameSceneSightRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/Entity.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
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

// Also the distance of the aim point when the ray hits nothing.
constexpr float kRayLength = 30;
// Bombs never stop the line of sight; everything else does.
constexpr int32_t kRayMask = ~GameManager::LayerMask_Bomb;
constexpr float kSightFollowRate = 12;  // of the way to the target per second
constexpr float kDimAlpha = 0.25f;
constexpr float kReturnDuration = 0.15f;
// Each mark rests this far from the centre, at x -32 and x 32.
constexpr float kTwoGunSpread = 32;

struct Look {
  const char* frame;
  engine::Image::Type frameType;
  const char* sight;  // none: the mark keeps its sprite
};

// The look of each kind; none for kinds without one.
const Look* LookOf(PrimaryWeaponType type) {
  // The looks are static, so the pointer returned stays valid after the call.
  static const Look gatlin{"level_CrossHair_3", engine::Image::Type::Simple, "level_CrossHair_4"};
  static const Look scatter{"level_CrossHair_5", engine::Image::Type::Sliced, "level_CrossHair_6"};
  static const Look water{"level_CrossHair_8", engine::Image::Type::Simple, nullptr};
  static const Look pointed{"level_CrossHair_2", engine::Image::Type::Sliced, "level_CrossHair"};
  switch (type) {
    case PrimaryWeaponType::gatlin:
      return &gatlin;
    case PrimaryWeaponType::scatter:
      return &scatter;
    case PrimaryWeaponType::water_gun:
      return &water;
    case PrimaryWeaponType::bubbles:
    case PrimaryWeaponType::rifle:
    case PrimaryWeaponType::two_gun:
      return &pointed;
    default:
      return nullptr;
  }
}

void SetWhite(engine::Image* image, float alpha) { image->SetColor({1, 1, 1, alpha}); }

}  // namespace

GameSceneSightRange* GameSceneSightRange::Create(engine::Transform* parent) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/GameSceneSightRange", parent);
  if (!made) return nullptr;
  auto* sight = made->AddComponent<GameSceneSightRange>();
  made->transform()->SetAsFirstSibling();
  return sight;
}

// The scatter list gets its size once and is refilled in place each frame. The cameras are also
// looked up only here, so a main camera that is replaced later is not picked up.
void GameSceneSightRange::Awake() {
  mScatterTargetPoints.assign(kScatterTargetCount, Vector3(0));
  mMainCamera = engine::Camera::main();
  if (engine::Camera* camera = mMainCamera.Get()) mMainCameraTrans = camera->transform();
  if (engine::Canvas* canvas = TovUtils::RootCanvas()) mCanvasWorldCamera = canvas->worldCamera();
}

// The template is stored before the checks, so a null one still takes effect: Update then does
// nothing. A weapon type without a look keeps the current sprites, but its frame size and mark
// positions are still set.
void GameSceneSightRange::SetTemplate(const PrimaryWeaponTemplate::Ptr& value) {
  mTemplate = value;
  if (!value || !HasParts()) return;
  engine::Image* frame = ccGameSceneSightRange_Image();
  engine::Image* left = ccleftSight_Image();
  engine::Image* right = ccrightSight_Image();
  frame->rectTransform()->SetSizeDelta(
      Vector2(static_cast<float>(value->sightWidth), static_cast<float>(value->sightHeight)));
  const PrimaryWeaponType type = value->type;
  if (const Look* look = LookOf(type)) {
    frame->SetSprite(VistaAtlas::GetSprite(look->frame));
    frame->SetType(look->frameType);
    // This replaces the size from the template set above, and it must follow SetSprite because the
    // native size comes from the sprite.
    if (type == PrimaryWeaponType::water_gun) frame->SetNativeSize();
    if (look->sight) left->SetSprite(VistaAtlas::GetSprite(look->sight));
    left->gameObject()->SetActive(type != PrimaryWeaponType::water_gun);
    cccooldown()->SetActive(type == PrimaryWeaponType::scatter);
  }
  // The right mark copies the left one, so this has to come after the left sprite is chosen.
  right->SetSprite(left->sprite());
  left->SetNativeSize();
  right->SetNativeSize();
  const bool twoGuns = type == PrimaryWeaponType::two_gun;
  right->gameObject()->SetActive(twoGuns);
  // These rest positions are more than layout: Stop sends the marks back to them, and two guns
  // search for targets around them.
  mLeftSightLocalPos = twoGuns ? Vector2(-kTwoGunSpread, 0) : Vector2(0);
  mRightSightLocalPos = twoGuns ? Vector2(kTwoGunSpread, 0) : Vector2(0);
  ccleftSightTransform()->SetLocalPosition(Vector3(mLeftSightLocalPos, 0));
  ccrightSightTransform()->SetLocalPosition(Vector3(mRightSightLocalPos, 0));
}

// The glide started by Stop may still be running and would fight with the marks that Update moves,
// so it ends first. The right mark's colour is not set here; UpdateTwogun copies it from the left
// one each frame.
void GameSceneSightRange::Launch() {
  mRunning = true;
  if (!HasParts()) return;
  engine::Tweens::Kill(ccleftSightTransform());
  engine::Tweens::Kill(ccrightSightTransform());
  SetWhite(ccGameSceneSightRange_Image(), 1);
  SetWhite(ccleftSight_Image(), 1);
}

// Aiming stops even when parts are missing, because the flag is cleared before the check. The
// marks then glide to rest in 0.15 seconds while the whole sight is dimmed.
void GameSceneSightRange::Stop() {
  mRunning = false;
  if (!HasParts()) return;
  const std::pair<engine::Transform*, Vector2> marks[] = {{ccleftSightTransform(), mLeftSightLocalPos},
                                                          {ccrightSightTransform(), mRightSightLocalPos}};
  for (const auto& [mark, rest] : marks) {
    engine::Tweens::Kill(mark);
    engine::TransformTweens::LocalMove(mark, Vector3(rest, 0), kReturnDuration)->SetEase(engine::Ease::OutSine);
  }
  SetWhite(ccGameSceneSightRange_Image(), kDimAlpha);
  SetWhite(ccrightSight_Image(), kDimAlpha);
  SetWhite(ccleftSight_Image(), kDimAlpha);
}

// Only scatter weapons show the cooldown. The ring empties at the shot and fills over the time to
// the next one, so with an interval of 0.8 it is full 0.8 seconds later. The old fill is killed
// first, or two would drive the same ring.
void GameSceneSightRange::ExecuteAttack(float nextAttackInterval) {
  if (!mTemplate || mTemplate->type != PrimaryWeaponType::scatter || !cccooldownValue()) return;
  engine::Image* ring = cccooldownValue_Image();
  if (!ring) return;
  engine::Tweens::Kill(ring);
  ring->SetFillAmount(0);
  engine::UITweens::Fill(ring, 1, nextAttackInterval);
}

// The point passes through two cameras: the canvas camera takes it from the frame to the screen,
// and the main camera turns that screen point into a ray. Without a main camera the result is the
// world origin.
Vector3 GameSceneSightRange::Raycast(Vector2 sightLocalPos) {
  const engine::Camera* camera = mMainCamera.Get();
  if (!camera) return Vector3(0);
  const Vector3 world = transform()->TransformPoint(Vector3(sightLocalPos, 0));
  const Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(mCanvasWorldCamera.Get(), world);
  const engine::Ray ray = camera->ScreenPointToRay(Vector3(screen, 0));
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, hit, kRayLength, kRayMask)) return hit.point;
  // A miss still needs an aim point, so one is taken 30 units along the ray: from a camera at the
  // origin looking along z, the centre gives (0, 0, 30).
  return camera->transform()->position() + ray.direction * kRayLength;
}

// Nearest means nearest to the given mark on the canvas, not in the world, so a distant monster
// close to the mark beats a near one at the edge. Only monsters and obstacles count. When none
// fits, targetSightLocalPos stays at the starting position, which lets the caller move the mark
// back to rest.
Entity* GameSceneSightRange::GetSightNearestTarget(Vector2 sightLocalPos, Vector2& targetSightLocalPos) {
  targetSightLocalPos = sightLocalPos;
  const engine::Camera* camera = mMainCamera.Get();
  const engine::RectTransform* frame = gameObject()->rectTransform();
  if (!camera || !frame) return nullptr;
  const Vector2 half = frame->rect().size() * 0.5f;
  const engine::Transform* eye = camera->transform();
  float best = std::numeric_limits<float>::max();
  Entity* result = nullptr;
  for (const engine::Ref<Entity>& ref : Entity::entities) {
    Entity* entity = ref.Get();
    if (!entity || (entity->type() != Entity::Type::monster && entity->type() != Entity::Type::obstacle)) continue;
    const Vector3 center = entity->center();
    // A point behind the camera can still project into the frame, so it is dropped before
    // projection. Written as a negated test, the check also rejects a NaN.
    if (!(glm::dot(center - eye->position(), eye->forward()) > 0)) continue;
    const Vector2 screen(camera->WorldToScreenPoint(center));
    Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(frame, screen, mCanvasWorldCamera.Get(),
                                                                         local))
      continue;
    // The bounds are taken around the frame's pivot, which has to be its centre: a frame of 200 by
    // 100 accepts x between -100 and 100 and y between -50 and 50, edges excluded.
    const bool inside = -half.x < local.x && local.x < half.x && -half.y < local.y && local.y < half.y;
    const Vector2 offset = local - sightLocalPos;
    // The squared distance is enough for comparing: an offset of (3, 4) gives 25. On a tie the
    // entity earlier in the list wins, because the test below is strict.
    const float d = glm::dot(offset, offset);
    if (inside && d < best) {
      best = d;
      result = entity;
      targetSightLocalPos = local;
    }
  }
  return result;
}

void GameSceneSightRange::Update() {
  if (!mRunning || !mTemplate || !HasParts()) return;
  switch (mTemplate->type) {
    case PrimaryWeaponType::bubbles:
    case PrimaryWeaponType::rifle:
      UpdateRifle();
      break;
    case PrimaryWeaponType::gatlin:
      UpdateGatlin();
      break;
    case PrimaryWeaponType::scatter:
      UpdateScatter();
      break;
    case PrimaryWeaponType::two_gun:
      UpdateTwogun();
      break;
    case PrimaryWeaponType::water_gun:
      UpdateWatergun();
      break;
    default:
      break;
  }
}

// The shot goes to the target's centre and not to where the mark is drawn, so the mark may lag
// behind without spoiling the aim. Without a target the ray through the frame's centre is used.
void GameSceneSightRange::UpdateRifle() {
  Vector2 at;
  Entity* target = GetSightNearestTarget(Vector2(0), at);
  MoveSight(ccleftSightTransform(), at);
  ShowLock(target != nullptr);
  const Vector3 aim = target ? target->center() : Raycast(Vector2(0));
  onUpdateSightTarget.Raise(aim, aim, nullptr);
}

void GameSceneSightRange::UpdateTwogun() {
  Vector2 atLeft;
  Vector2 atRight;
  Entity* left = GetSightNearestTarget(mLeftSightLocalPos, atLeft);
  Entity* right = GetSightNearestTarget(mRightSightLocalPos, atRight);
  // A gun that sees nothing joins the other on its target.
  if (!left && right) {
    left = right;
    atLeft = atRight;
  } else if (left && !right) {
    right = left;
    atRight = atLeft;
  }
  MoveSight(ccleftSightTransform(), atLeft);
  MoveSight(ccrightSightTransform(), atRight);
  // After the sharing above, both guns have a target or neither has, so testing the left one is
  // enough.
  ShowLock(left != nullptr);
  ccrightSight_Image()->SetColor(ccleftSight_Image()->color());
  // With no target, atLeft and atRight are still the rest positions, so each gun aims through its
  // own mark.
  const Vector3 target1 = left ? left->center() : Raycast(atLeft);
  const Vector3 target2 = right ? right->center() : Raycast(atRight);
  onUpdateSightTarget.Raise(target1, target2, nullptr);
}

// Picks a new point each frame in a circle half the frame's width in radius: at width 200, a
// radius of 50 and an angle of 90 degrees give (0, 50). Since the radius itself is drawn evenly,
// shots gather towards the centre.
void GameSceneSightRange::UpdateGatlin() {
  const float radius = engine::Random::Range(0.0f, frameSize().x * 0.5f);
  const float angle = glm::radians(static_cast<float>(engine::Random::Range(0, 360)));
  const Vector3 aim = Raycast(Vector2(radius * std::cos(angle), radius * std::sin(angle)));
  onUpdateSightTarget.Raise(aim, aim, nullptr);
}

// Each point is drawn separately over the whole rectangle and has its own ray. The list is passed
// by pointer and overwritten on the next frame, so a listener that needs the points longer must
// copy them.
void GameSceneSightRange::UpdateScatter() {
  const Vector2 half = frameSize() * 0.5f;
  for (Vector3& point : mScatterTargetPoints) {
    const float x = engine::Random::Range(-half.x, half.x);
    const float y = engine::Random::Range(-half.y, half.y);
    point = Raycast(Vector2(x, y));
  }
  const Vector3 aim = Raycast(Vector2(0));
  onUpdateSightTarget.Raise(aim, aim, &mScatterTargetPoints);
}

// There is no lock and no moving mark, just the ray through the centre.
void GameSceneSightRange::UpdateWatergun() {
  const Vector3 aim = Raycast(Vector2(0));
  onUpdateSightTarget.Raise(aim, aim, nullptr);
}

void GameSceneSightRange::MoveSight(engine::Transform* sight, Vector2 to) {
  const Vector2 from(sight->localPosition());
  const float t = std::min(engine::Time::deltaTime() * kSightFollowRate, 1.0f);
  sight->SetLocalPosition(Vector3(from + (to - from) * t, 0));
}

// The frame and the left mark trade places: with a lock the mark is bright and the frame dim,
// without one the reverse.
void GameSceneSightRange::ShowLock(bool locked) {
  SetWhite(ccGameSceneSightRange_Image(), locked ? kDimAlpha : 1);
  SetWhite(ccleftSight_Image(), locked ? 1 : kDimAlpha);
}

// Without a rect the size is zero, which shrinks the random spread to the centre.
Vector2 GameSceneSightRange::frameSize() const {
  const engine::RectTransform* frame = gameObject()->rectTransform();
  return frame ? frame->rect().size() : Vector2(0);
}

// The methods that draw rely on this check before using the parts without testing them again. The
// cooldown ring's value image is not covered, so ExecuteAttack tests that itself.
bool GameSceneSightRange::HasParts() {
  return ccGameSceneSightRange() && ccleftSight() && ccrightSight() && cccooldown() &&
         gameObject()->rectTransform() && ccGameSceneSightRange_Image() && ccleftSight_Image() &&
         ccrightSight_Image();
}

ENGINE_REGISTER_CLASS(GameSceneSightRange, engine::Behaviour) {}
