/*
 * Darkens its body colour at Init and uses that shade for its trail, its strike splat and its
 * effects.
 */
#include "combat/MonsterSlime.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"

namespace {

constexpr float kShade = 0.75f;
constexpr float kHitEffectLife = 1;

}  // namespace

void MonsterSlime::Init(RowRef<MonsterTemplate> t) {
  Monster::Init(std::move(t));
  // The base Init comes first and the walk effect last, because StoppedEffect takes the body
  // colour as it stands when called. A channel of 0.8 becomes 0.6; alpha is scaled too, so it is
  // put back to 1.
  engine::Color shaded = bodyColor() * kShade;
  shaded.a = 1;
  SetBodyColor(shaded);
  mMoveEffect = StoppedEffect("splash_slime_move", transform());
}

void MonsterSlime::OnFireEvents(const std::string& sss) {
  Monster::OnFireEvents(sss);
  BodyColorEffect("splash_slime_hit", transform(), kHitEffectLife);
  SplatFloor(transform()->position() + transform()->forward(), engine::Random::Range(0.1f, 0.2f), true,
             "Entities/Brush/splat01");
}

void MonsterSlime::OnMovingEnter() {
  Monster::OnMovingEnter();
  if (engine::ParticleSystem* effect = mMoveEffect.Get()) effect->Play();
}

void MonsterSlime::OnMovingUpdate() {
  Monster::OnMovingUpdate();
  SplatFloor(transform()->position(), 0.05f, false, "Entities/Brush/splat02");
}

void MonsterSlime::OnMovingExit() {
  Monster::OnMovingExit();
  if (engine::ParticleSystem* effect = mMoveEffect.Get()) effect->Stop();
}

ENGINE_REGISTER_CLASS(MonsterSlime, Monster) {}
