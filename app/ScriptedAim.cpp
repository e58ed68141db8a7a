#include "app/ScriptedAim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "app/ScriptedFinger.h"
#include "combat/Entity.h"
#include "combat/InteractiveBattery.h"
#include "combat/InteractiveManhole.h"
#include "combat/InteractiveMovementPlatform.h"
#include "combat/InteractiveObject.h"
#include "combat/InteractiveSwitchTrigger.h"
#include "combat/Player.h"
#include "combat/TargetFollowing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "level/GameScene.h"

namespace {

// The finger is put down again at the centre once it has wandered this far
// (a share of the screen's width or height), so it never rests in an
// edge-turning zone.
constexpr float kFingerReach = 0.2f;
// How fast the view closes on the target: the share of the aim error left
// after a second is exp(-kAimRate), whatever the frame rate; and the fastest
// turn, in degrees a second.
constexpr float kAimRate = 10;
constexpr float kMaxTurnSpeed = 240;
// Looking around when nothing needed is in sight: it waits this long with
// the finger still, lifts it so the view swings back, then sweeps one way and
// the other at kLookSpeed (degrees a second), each sweep for kSweepSeconds.
constexpr float kBlindSeconds = 1;
constexpr float kLiftSeconds = 1;
constexpr float kSweepSeconds = 2;
constexpr float kLookSpeed = 30;
// Aiming only at props (what answers a shot but is not needed) it glances
// round after this long.
constexpr float kGlanceSeconds = 3;
constexpr int kPropUrgency = 2;
// Colliders a line of sight may meet on its way to a target.
constexpr int kSightHits = 16;

// How much the level needs an entity shot, lowest first: a trap that would
// hurt a monster; monsters; then
// what the script waits on (a woken switch, a turret held by an enemy gunner,
// the platform the hero rides); then props that break; then props that act
// when shot. None: not a target.
std::optional<int> Urgency(const Entity& entity, const Player& hero) {
  switch (entity.type()) {
    case Entity::Type::monster:
      return entity.hp() > 0 ? std::optional(0) : std::nullopt;
    case Entity::Type::obstacle:
    case Entity::Type::hiddenProps:
      return entity.hp() > 0 ? std::optional(kPropUrgency) : std::nullopt;
    default:
      break;
  }
  if (const auto* button = dynamic_cast<const InteractiveSwitchTrigger*>(&entity))
    return button->state() == InteractiveSwitchTrigger::State::wake ? std::optional(1) : std::nullopt;
  if (const auto* turret = dynamic_cast<const InteractiveBattery*>(&entity))
    return !turret->playerCanSit() && entity.gameObject()->activeInHierarchy() ? std::optional(1) : std::nullopt;
  if (const auto* platform = dynamic_cast<const InteractiveMovementPlatform*>(&entity))
    return platform->state() != InteractiveMovementPlatform::State::reached &&
                   hero.transform()->parent() == platform->transform()
               ? std::optional(1)
               : std::nullopt;
  // A closed trap with a monster over it comes first, as a person would open it on them.
  if (const auto* manhole = dynamic_cast<const InteractiveManhole*>(&entity))
    return !manhole->mIsAttacking && manhole->MonsterOver() ? std::optional(-1) : std::nullopt;
  // Last, the props that answer a shot (a reward box, a windmill, a spray, a bomb).
  if (const auto* prop = dynamic_cast<const InteractiveObject*>(&entity))
    return prop->canComboHit() && entity.gameObject()->activeInHierarchy() ? std::optional(kPropUrgency + 1)
                                                                           : std::nullopt;
  return std::nullopt;
}

// Where the crosshair goes: the middle of what a shot can hit, since an
// entity's own point may lie on the ground under it.
engine::Vector3 AimPoint(const Entity& entity) {
  const auto* collider = entity.gameObject()->GetComponentInChildren<engine::Collider>();
  return collider ? collider->bounds().center : entity.center();
}


// The turn (degrees right and up) that closes this frame's share of the aim
// error: the angle between the crosshair and the point, less the turn the
// camera rig is still making towards what was dragged before, as a person
// lets a turning view settle.
engine::Vector2 AimTurn(const engine::Camera& camera, const TargetFollowing* rig, const engine::Vector3& point,
                        float dt) {
  const engine::Transform* eye = camera.transform();
  const engine::Vector3 d = glm::inverse(eye->rotation()) * (point - eye->position());
  const engine::Vector2 error{glm::degrees(std::atan2(d.x, d.z)),
                              glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)))};
  // The rig's offsets: heading to the right, pitch downwards.
  const engine::Vector2 underWay = rig ? engine::Vector2(rig->yawY + rig->baseYawY - rig->mLastOffset.y,
                                                         rig->yawX + rig->baseYawX + rig->mLastOffset.x)
                                       : engine::Vector2(0, 0);
  const engine::Vector2 turn = (error - underWay) * (1 - std::exp(-kAimRate * dt));
  const float most = kMaxTurnSpeed * dt;
  return {std::clamp(turn.x, -most, most), std::clamp(turn.y, -most, most)};
}

engine::Vector2 ScreenCentre() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}; }

}  // namespace

void ScriptedAim::BeginLevel() {
  target_ = nullptr;
  look_ = Look::aiming;
  lastSeen_ = lookSince_ = engine::Time::time();
}

Entity* ScriptedAim::target() const { return target_.Get(); }

bool ScriptedAim::Sees(const engine::Camera& camera, const Entity& entity) {
  const engine::Vector3 point = AimPoint(entity);
  const engine::Vector3 onScreen = camera.WorldToScreenPoint(point);
  if (onScreen.z <= 0 || onScreen.x < 0 || onScreen.y < 0 || onScreen.x > engine::Screen::width() ||
      onScreen.y > engine::Screen::height())
    return false;
  const engine::Vector3 eye = camera.transform()->position();
  const engine::Vector3 line = point - eye;
  const float length = glm::length(line);
  if (length < 1e-3f) return true;
  std::array<engine::RaycastHit, kSightHits> hits;
  const int count = engine::Physics::RaycastNonAlloc(engine::Ray(eye, line / length), hits, length);
  for (int i = 0; i < count; ++i) {
    const engine::Collider* collider = hits[static_cast<size_t>(i)].collider;
    if (collider && !collider->GetComponentInParent<Entity>()) return false;
  }
  return true;
}

std::optional<engine::Vector4> ScriptedAim::ScreenBox(const engine::Camera& camera, const Entity& entity) {
  const auto* collider = entity.gameObject()->GetComponentInChildren<engine::Collider>();
  if (!collider) return std::nullopt;
  const engine::Bounds box = collider->bounds();
  engine::Vector4 rect{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    const engine::Vector3 at = camera.WorldToScreenPoint(box.center + sign * box.extents);
    if (at.z <= 0) return std::nullopt;
    rect = {std::min(rect.x, at.x), std::min(rect.y, at.y), std::max(rect.z, at.x), std::max(rect.w, at.y)};
  }
  return rect;
}

bool ScriptedAim::MakesOut(const engine::Camera& camera, const Entity& entity, float share) {
  const std::optional<engine::Vector4> box = ScreenBox(camera, entity);
  const auto width = static_cast<float>(engine::Screen::width());
  const auto height = static_cast<float>(engine::Screen::height());
  return box && box->x >= 0 && box->y >= 0 && box->z <= width && box->w <= height &&
         box->w - box->y >= share * height && Sees(camera, entity);
}

Entity* ScriptedAim::NearestVisibleTarget(const engine::Camera& camera, const Player& hero, int& urgency) {
  const engine::Vector3 from = hero.transform()->position();
  Entity* best = nullptr;
  std::pair<int, float> bestRank{std::numeric_limits<int>::max(), 0.0f};
  for (const engine::Ref<Entity>& ref : Entity::entities) {
    Entity* entity = ref.Get();
    if (!entity || entity == &hero) continue;
    const std::optional<int> need = Urgency(*entity, hero);
    if (!need) continue;
    const std::pair<int, float> rank{*need, glm::distance(from, AimPoint(*entity))};
    if ((!best || rank < bestRank) && Sees(camera, *entity)) {
      bestRank = rank;
      best = entity;
    }
  }
  urgency = bestRank.first;
  return best;
}

void ScriptedAim::Frame(GameScene& scene) {
  const float now = engine::Time::time();
  const float dt = engine::Time::deltaTime();
  const engine::Camera* camera = engine::Camera::main();
  const Player* hero = Player::active();
  int urgency = 0;
  Entity* target = camera && hero ? NearestVisibleTarget(*camera, *hero, urgency) : nullptr;
  target_ = target;
  if (look_ == Look::lifted) {
    finger_.Release();
    if (now - lookSince_ < kLiftSeconds) return;
    look_ = target ? Look::aiming : Look::sweeping;
    lookSince_ = lastSeen_ = now;
    sweepRight_ = !sweepRight_;
  }
  if (target) {
    if (look_ != Look::aiming) lookSince_ = now;
    look_ = Look::aiming;
    lastSeen_ = now;
    // Nothing the level needs in sight, only props: now and then a glance
    // round (the view swinging back) for what it does need.
    if (urgency < kPropUrgency) lookSince_ = now;
    if (now - lookSince_ > kGlanceSeconds) return Lift(now);
  } else if (look_ == Look::aiming ? now - lastSeen_ > kBlindSeconds : now - lookSince_ > kSweepSeconds) {
    // Nothing in sight, or a sweep that found nothing: the view swings back.
    return Lift(now);
  }
  const engine::Vector2 centre = ScreenCentre();
  const engine::Vector2 at = finger_.at();
  if (!finger_.down() || std::abs(at.x - centre.x) > kFingerReach * engine::Screen::width() ||
      std::abs(at.y - centre.y) > kFingerReach * engine::Screen::height()) {
    finger_.Release();
    finger_.Press(centre);
    return;
  }
  engine::Vector2 turn{0, 0};
  if (target) {
    // Seated in a turret, the drags turn the turret, not the rig.
    const TargetFollowing* rig =
        scene.mGameState == GameScene::GameState::normal ? scene.ccFollowCamera_TargetFollowing() : nullptr;
    turn = AimTurn(*camera, rig, AimPoint(*target), dt);
  } else if (look_ == Look::sweeping) {
    turn.x = (sweepRight_ ? kLookSpeed : -kLookSpeed) * dt;
  }
  const float perPixel = scene.TurnPerPixel();
  if ((turn.x == 0 && turn.y == 0) || perPixel <= 0) return;
  finger_.DragTo(at + turn / perPixel);
}

void ScriptedAim::Lift(float now) {
  look_ = Look::lifted;
  lookSince_ = now;
  finger_.Release();
}
