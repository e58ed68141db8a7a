/*
 * Keeps the list of live entities and passes hits on to the life bar and the static event. Awake
 * enters an entity and OnDestroy removes it, so a kind that overrides either has to call the base.
 * BeAttack here leaves mHP untouched.
 */
#include "combat/Entity.h"

#include <algorithm>

#include "combat/Lifebar.h"
#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"

std::vector<engine::Ref<Entity>> Entity::entities;
engine::Event<int32_t, Entity*> Entity::onBeAttack;

const bool Entity::kResetRegistered = engine::Engine::AddProcessReset([] {
  entities.clear();
  onBeAttack.Clear();
});

// With hp 3 and factor 0.1 the product 0.3 truncates to 0 and is raised to 1; an hp of 0 or less
// gets no such floor.
int32_t Entity::LevelScaledHP(int32_t hp, float factor) {
  // In 32-bit floats, as the tables' factors are: 100 x 1.15 gives 115.
  const int32_t scaled = GameNumbers::TruncateToInt(static_cast<float>(hp) * factor);
  // A factor of zero, below zero or not a number scales nothing away.
  return hp > 0 ? std::max<int32_t>(scaled, 1) : scaled;
}

Lifebar* Entity::lifebar() const { return mLifebar.Get(); }

void Entity::SetLifebar(Lifebar* value) { mLifebar = value; }

engine::Vector3 Entity::center() const { return transform()->position(); }

engine::Vector3 Entity::BodyCenter(const engine::Collider* collider) const {
  if (collider) return collider->bounds().center;
  if (const auto* renderer = GetComponent<engine::Renderer>()) return renderer->bounds().center;
  return transform()->position();
}

void Entity::Awake() { entities.emplace_back(this); }

void Entity::OnDestroy() {
  // The bar is an object of its own and would otherwise outlive its entity.
  if (Lifebar* bar = mLifebar.Get()) engine::Destroy(bar->gameObject());
  // Raised while the entity is still in the list.
  if (!onDestroyed.empty()) onDestroyed.Raise(this);
  // Also sweeps out references that have gone empty.
  std::erase_if(entities, [this](const engine::Ref<Entity>& e) { return e.Get() == this || !e; });
}

void Entity::BeAttack(int32_t ATK) {
  if (Lifebar* bar = mLifebar.Get()) bar->BeAttack(ATK);
  // Raised with or without a life bar.
  if (!onBeAttack.empty()) onBeAttack.Raise(ATK, this);
}

void Entity::PlayBulletHitEffect(const engine::RaycastHit& raycastHit) {
  if (engine::Transform* effect = GameManager::PlayQEXEffect("hurt_flash_big", nullptr, 1))
    effect->SetPosition(raycastHit.point);
}

void Entity::Destroy() {
  // Only announces the death; the object itself stays.
  if (!onDestroy.empty()) onDestroy.Raise();
}

void Entity::ShowLifebar() {
  if (Lifebar* bar = mLifebar.Get()) bar->Show();
}

void Entity::HideLifebar() {
  if (Lifebar* bar = mLifebar.Get()) bar->Hide();
}

void Entity::ShowEmoji(const std::string& spriteName) {
  if (Lifebar* bar = mLifebar.Get()) bar->ShowEmoji(spriteName);
}

ENGINE_REGISTER_CLASS(Entity, engine::Behaviour) {}
