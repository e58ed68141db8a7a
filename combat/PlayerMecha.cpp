/*
 * Turns a model of the map into the current hero and later back into scenery. Replace adds the
 * component, copies the fighting values from the hero on foot, seats that hero and strips it, and
 * only then makes the mecha current. On a strike frame OnFireEvents hits whatever stands in a
 * sphere around the hammer, not just the AI's target. Clear removes the agent, the collider and
 * the component but leaves the model standing.
 */
#include "combat/PlayerMecha.h"

#include <algorithm>
#include <vector>

#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "shell/SampleSound2D.h"

using engine::Vector3;

namespace {

constexpr int32_t kHP = 5;
constexpr const char* kFloorSplat = "Entities/Brush/splat01";
constexpr float kGetOffFade = 0.15f;
constexpr float kSplatPerRadius = 0.15f;
constexpr float kEffectLife = 2;

engine::Transform* FindDescendant(engine::GameObject* root, const char* name) {
  engine::GameObject* found = TovUtils::FindGameObjectByNameInAllChildren(root, name);
  return found ? found->transform() : nullptr;
}

}  // namespace

Player* PlayerMecha::Replace(Player* player, engine::GameObject* target, float damageRadius) {
  if (!player || !target) return nullptr;
  auto* mecha = target->AddComponent<PlayerMecha>();
  // Set before Init, which takes the hp it finds as the limit for healing.
  mecha->SetHp(kHP);
  mecha->SetAtk(player->atk());
  mecha->SetColor(player->color());
  mecha->SetPursueRange(player->pursueRange());
  mecha->SetDamageRadius(damageRadius);
  // The world position is kept, so the mecha does not jump when it changes parent.
  target->transform()->SetParent(player->transform()->parent(), true);
  if (engine::Animator* anim = mecha->animator()) anim->Play("idle");
  mecha->Init();
  // The seat is looked up in Awake, which must therefore have run by now. A model without one
  // still becomes the hero, but the pilot is not attached to it.
  if (engine::Transform* seat = mecha->playerMountPoint())
    TovUtils::AddChild(player->gameObject(), seat, Vector3(0), engine::IdentityRotation(), Vector3(1));
  player->Clear();
  // Last, so that listeners to the change of hero meet a finished mecha with its pilot already
  // stripped.
  SetActive(mecha);
  return mecha;
}

void PlayerMecha::Awake() {
  Player::Awake();
  mPlayerMountPoint = FindDescendant(gameObject(), "player");
  mEffectPoint = FindDescendant(gameObject(), "effectPoint");
}

void PlayerMecha::OnFireEvents(const std::string& /*sss*/) {
  // Without a hammer node the blow is centred on the mecha itself.
  const engine::Transform* hammer = mEffectPoint ? mEffectPoint.Get() : transform();
  // A monster with several colliders in the sphere still takes one blow.
  std::vector<Entity*> struck;
  for (engine::Collider* collider :
       engine::Physics::OverlapSphere(hammer->position(), mDamageRadius, GameManager::LayerMask_Monster)) {
    // The entity must sit on the same object as the collider; a collider on a child object finds
    // none here and is passed over.
    Entity* entity = collider->gameObject()->GetComponent<Entity>();
    if (!entity || entity == this || std::ranges::find(struck, entity) != struck.end()) continue;
    struck.push_back(entity);
  }
  // The gathering is complete before the first blow falls, so nothing a blow sets off can change
  // who is struck.
  for (Entity* entity : struck) entity->BeAttack(atk());
  const Vector3 at = transform()->position();
  GameManager::PlayEffect3D("1041", at);
  // The paint grows with the reach: a radius of 2 gives a splat of 0.3. It lies under the mecha,
  // while the effect below appears at the hammer.
  SplatManager::instance().Draw2Floor(at, color(), mDamageRadius * kSplatPerRadius, true,
                                      kFloorSplat);
  if (engine::Transform* effect = GameManager::PlayQEXEffect("playermech_hammerattack", color(), nullptr, kEffectLife))
    effect->SetPosition(hammer->position());
}

void PlayerMecha::BeAttack(int32_t /*ATK*/) {
  SampleSound2D::PlayEffect("1040");
  GameManager::PlayQEXEffect("water_hitmech", color(), transform(), kEffectLife);
}

void PlayerMecha::Clear() {
  // The pilot is a child of the seat and disappears with it.
  if (engine::Transform* seat = mPlayerMountPoint.Get()) seat->gameObject()->SetActive(false);
  if (engine::Animator* anim = animator()) {
    // Scenery has no one to strike for: a swing still fading out calls nothing.
    anim->fireEvents = false;
    anim->CrossFade("mechgetoff", kGetOffFade);
  }
  // Disabled first, so that from now on the scenery neither walks nor takes hits.
  if (engine::NavMeshAgent* a = agent()) {
    a->SetEnabled(false);
    engine::Destroy(a);
  }
  if (engine::Collider* collider = GetComponent<engine::Collider>()) {
    collider->SetEnabled(false);
    engine::Destroy(collider);
  }
  engine::Destroy(this);
}

ENGINE_REGISTER_CLASS(PlayerMecha, Player) {}
