/*
 * Turns one obstacle object into separately breakable pieces. Create first checks each renderer
 * for a collider the hero's bullets meet, and adds and initialises an Obstacle on each after the
 * whole object has passed, so it yields all the pieces or none. Hits then lower a piece's hit
 * points until it announces its break and destroys itself.
 */
#include "combat/Obstacle.h"

#include <algorithm>
#include <set>
#include <string>

#include "combat/Bullet.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kBreakEffectLife = 2;

float ObstacleHPFactor() {
  // Outside a level, or in one without a row, hit points stay unscaled.
  const Level* level = LevelManager::instance().level();
  return level && level->template_ ? level->template_->obstacleHPfactor : 1;
}

// Keys of the rows already reported, so a faulty row that is placed many times logs one error.
std::set<std::string> sUnmadeReported;
const bool kUnmadeResetRegistered = engine::Engine::AddProcessReset([] { sUnmadeReported.clear(); });

}  // namespace

engine::Event<Obstacle*> Obstacle::onBreak;
const bool Obstacle::kResetRegistered = engine::Engine::AddProcessReset([] { onBreak.Clear(); });

std::vector<Obstacle*> Obstacle::Create(const RowRef<ObstacleTemplate>& template_, engine::Transform* parent) {
  std::vector<Obstacle*> made;
  if (!template_) return made;
  engine::GameObject* root = TovUtils::Instantiate(template_->prefabPath, parent);
  if (!root) return made;
  const std::vector<engine::Renderer*> pieces = root->GetComponentsInChildren<engine::Renderer>();
  // A piece no bullet meets could never break, and its spawn would wait on it for ever.
  for (const engine::Renderer* renderer : pieces) {
    if (Bullet::MeetsAny(*renderer->gameObject(), Bullet::HeroHitMask())) continue;
    if (sUnmadeReported.insert(template_->key).second)
      engine::Log::Error("obstacle row '{}' makes no obstacle: its object template '{}' has a piece '{}' that carries "
                         "no collider the hero's bullets meet",
                         template_->key, template_->prefabPath, renderer->gameObject()->name());
    // Removed at once rather than at the end of the frame, so the rejected object is not around
    // for the rest of it.
    engine::DestroyImmediate(root);
    return made;
  }
  for (engine::Renderer* renderer : pieces) {
    auto* piece = renderer->gameObject()->AddComponent<Obstacle>();
    piece->Init(template_);
    made.push_back(piece);
  }
  return made;
}

void Obstacle::Init(RowRef<ObstacleTemplate> t) {
  // At least 1: a piece no hit could break would hold its spawn node for good.
  SetHp(std::max(Entity::LevelScaledHP(t ? t->hp : 0, ObstacleHPFactor()), 1));
  mTemplate = std::move(t);
  mCollider = GetComponent<engine::Collider>();
}

void Obstacle::BeAttack(int32_t ATK) {
  // A piece already at 0 ignores further hits, so two bullets in one frame raise onBreak once.
  // With 5 left, a hit of 8 gives -3 and breaks it.
  if (ATK <= 0 || hp() <= 0) return;
  SetHp(hp() - ATK);
  if (hp() <= 0) {
    // Raised before Destroy, while listeners can still read the piece's place and row.
    if (!onBreak.empty()) onBreak.Raise(this);
    Destroy();
  }
  Entity::BeAttack(ATK);
}

void Obstacle::Destroy() {
  Entity::Destroy();
  GameManager::PlayEffect3D("1021", transform()->position());
  // The effect is placed by the piece but then detached, or it would vanish along with the object
  // destroyed below.
  if (mTemplate && !mTemplate->destroyEffect.empty())
    if (engine::Transform* effect = GameManager::PlayQEXEffect(mTemplate->destroyEffect, transform(), kBreakEffectLife))
      effect->SetParent(nullptr);
  engine::Destroy(gameObject());
}

ENGINE_REGISTER_CLASS(Obstacle, Entity) {}
