/*
 * Splits its attack in two: the muzzle flash and sound come as the attack state begins, the three
 * splats on the strike event.
 */
#include "combat/MonsterUmbrella.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"

namespace {

constexpr float kFireEffectLife = 1;

}  // namespace

void MonsterUmbrella::OnAttackEnter() {
  Monster::OnAttackEnter();
  engine::GameObject* muzzle = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "muzzle");
  if (!muzzle) return;
  GameManager::PlayEffect3D("1018", muzzle->transform()->position());
  BodyColorEffect("gunfire_umbrella", muzzle->transform(), kFireEffectLife);
}

void MonsterUmbrella::OnFireEvents(const std::string& sss) {
  Monster::OnFireEvents(sss);
  const engine::Transform* t = transform();
  constexpr float kSizes[] = {0.05f, 0.1f, 0.15f};
  for (int i = 0; i < 3; ++i) {
    // Each splat lands in its own one-unit band, 1 to 2, 2 to 3 and 3 to 4 ahead, and grows with
    // distance. The second with a random 0.4 lies at 2.4 with size 0.1.
    const float distance = static_cast<float>(i + 1) + engine::Random::Range(0.0f, 1.0f);
    SplatFloor(t->position() + t->forward() * distance, kSizes[i], true, "Entities/Brush/splat01");
  }
}

ENGINE_REGISTER_CLASS(MonsterUmbrella, Monster) {}
