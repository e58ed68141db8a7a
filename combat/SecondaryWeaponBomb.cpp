/*
 * Sets up the mortar's model and turns the held finger into aimed shots. Init finds the moving
 * parts and hides the bomb model that later shots refer to. Each manual attacking update aims the
 * top, then advances the cadence and fires as many bombs as it hands out. There is no automatic
 * attack override, so the mortar neither aims nor fires in that state.
 */
#include "combat/SecondaryWeaponBomb.h"

#include <algorithm>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "shell/TovUtils.h"

using engine::Vector3;

namespace {

constexpr float kAimRate = 8;
// The lob: the upward part added to the aim reaches 1 at about 5.8 units.
constexpr float kLobPerSquaredDistance = 0.03f;

}  // namespace

void SecondaryWeaponBomb::Init(engine::Transform* followTarget) {
  SecondaryWeapon::Init(followTarget);
  engine::GameObject* self = gameObject();
  if (engine::GameObject* root = TovUtils::FindGameObjectByName(self, "root"))
    engine::TransformTweens::LocalMoveY(root->transform(), 0.1f, 1)
        ->SetRelative()
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetEase(engine::Ease::InOutSine);
  if (engine::GameObject* base = TovUtils::FindGameObjectByNameInAllChildren(self, "base")) {
    engine::TransformTweens::LocalRotate(base->transform(), {0, -360, 0}, 2, engine::RotateMode::FastBeyond360)
        ->SetRelative()
        ->SetLoops(-1, engine::LoopType::Incremental);
    GameManager::PlayQEXEffect("spray_assist_weapon01", base->transform());
  }
  engine::GameObject* top = TovUtils::FindGameObjectByNameInAllChildren(self, "top");
  engine::GameObject* barrel = TovUtils::FindGameObjectByNameInAllChildren(self, "barrel");
  if (!top || !barrel || top->transform()->childCount() == 0) {
    engine::Log::Error("mortar '{}' lacks its top, barrel or bomb model: it fires nothing", self->name());
    // Returning before the references are stored leaves mTop and mBomb null, which is what
    // OnManualAttackingUpdate tests. When mTop is set, mBarrel was set with it, so Fire needs no
    // check of its own.
    return;
  }
  mTop = top->transform();
  mBarrel = barrel->transform();
  engine::GameObject* bomb = top->transform()->GetChild(0)->gameObject();
  bomb->SetLayer(GameManager::Layer_Bomb);
  // The model under the top stays hidden; Create takes its parent and layer from it and shows a
  // separate instance.
  bomb->SetActive(false);
  mBomb = bomb;
}

void SecondaryWeaponBomb::OnManualAttackingUpdate(LiteFSMState& state) {
  if (!mTop || !mBomb) return;
  Aim(state.DeltaTime);
  mCadence.Pass(state.DeltaTime);
  if (!(mCadence.untilNext() < 0)) return;
  // One long frame can be due several shots, hence a loop and not a single call.
  for (int shots = mCadence.Take(AttackPeriod()); shots > 0; --shots) Fire();
}

void SecondaryWeaponBomb::Aim(float dt) {
  engine::Transform* top = mTop.Get();
  const Vector3 d = targetPoint - top->position();
  // At 5 units the squared distance is 25, so the lob is 0.75; from about 5.8 units on it stays at
  // 1. A level target then gives an aim 45 degrees upward.
  const float lob = std::clamp(glm::dot(d, d) * kLobPerSquaredDistance, 0.0f, 1.0f);
  const float length = glm::length(d);
  const Vector3 along = (length > 0 ? d / length : Vector3(0)) + engine::kUp * lob;
  const engine::Quaternion wanted = engine::LookRotationOr(along, engine::kUp, top->rotation());
  // Each frame covers a share of the remaining turn: with dt 0.02 that is 0.16.
  top->SetRotation(engine::LerpRotation(top->rotation(), wanted, dt * kAimRate));
}

void SecondaryWeaponBomb::Fire() {
  if (SecondaryWeaponBombObject::Create(mBomb.Get(), GameNumbers::TruncateToInt(Attribute(AttributeType::atk)),
                                        Attribute(AttributeType::damage_range), color(), targetPoint) &&
      !onShot.empty())
    onShot.Raise(this);
  engine::Transform* barrel = mBarrel.Get();
  // The previous recoil is ended first so that two tweens never drive the barrel together. The new
  // one goes to local z 0.06 and back, 0.2 s in all.
  engine::Tweens::Kill(barrel, true);
  engine::TransformTweens::LocalMoveZ(barrel, 0.06f, 0.1f)->SetLoops(2, engine::LoopType::Yoyo);
  if (engine::Transform* fire = GameManager::PlayQEXEffect("gunfire_assist_weapon01", barrel, 1))
    fire->SetLocalPosition({0, 0, 0.2f});
}

ENGINE_REGISTER_CLASS(SecondaryWeaponBomb, SecondaryWeapon) {}
