#include "level/GameSceneSightRange.h"

#include "combat/Entity.h"
#include "engine/core/ClassRegistry.h"
#include "shell/TovUtils.h"

using engine::Vector2;
using engine::Vector3;

GameSceneSightRange* GameSceneSightRange::Create(engine::Transform* parent) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/GameSceneSightRange", parent);
  if (!made) return nullptr;
  auto* sight = made->AddComponent<GameSceneSightRange>();
  made->transform()->SetAsFirstSibling();
  return sight;
}

void GameSceneSightRange::Awake() { mScatterTargetPoints.assign(kScatterTargetCount, Vector3(0)); }

void GameSceneSightRange::SetTemplate(const PrimaryWeaponTemplate::Ptr& value) { mTemplate = value; }

void GameSceneSightRange::Launch() { mRunning = true; }

void GameSceneSightRange::Stop() { mRunning = false; }

void GameSceneSightRange::ExecuteAttack(float /*nextAttackInterval*/) {}

Vector3 GameSceneSightRange::Raycast(Vector2 /*sightLocalPos*/) { return Vector3(0); }

Entity* GameSceneSightRange::GetSightNearestTarget(Vector2 sightLocalPos, Vector2& targetSightLocalPos) {
  targetSightLocalPos = sightLocalPos;
  return nullptr;
}

void GameSceneSightRange::Update() {}

ENGINE_REGISTER_CLASS(GameSceneSightRange, engine::Behaviour) {}
