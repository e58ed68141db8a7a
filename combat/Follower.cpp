#include "combat/Follower.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

engine::Ref<Follower> Follower::sActive;
const bool Follower::kResetRegistered = engine::Engine::AddProcessReset([] { sActive = nullptr; });

Follower* Follower::active() { return sActive.Get(); }

Follower* Follower::Create(engine::Transform* parent, const engine::Color& color) {
  Follower* follower = Entity::Create<Follower>(kPath, parent);
  if (!follower) return nullptr;
  sActive = follower;
  follower->Init(color);
  return follower;
}

void Follower::Init(const engine::Color& color) { mMainColor = color; }

void Follower::Equip(const PrimaryWeaponTemplate::Ptr& weaponTemplate, const AttributeSet* attributes) {
  mAttributeSet = attributes;
  mTemplate = weaponTemplate;
}

void Follower::StartAttack() { mIsAttacking = true; }

void Follower::StopAttack() { mIsAttacking = false; }

void Follower::Update() { Character::Update(); }

ENGINE_REGISTER_CLASS(Follower, Character) {}
