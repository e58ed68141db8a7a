/*
 * Draws live particles toward a target by rewriting their positions each LateUpdate. When the
 * count first drops, Complete reports the arrival; the pull goes on for the rest until the system
 * dies or the target is gone, which also reports if nothing has yet, and then the object is
 * removed.
 */
#include "combat/ParticleSystemTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

using engine::Vector3;

void ParticleSystemTarget::Awake() { currentParticleSystem = GetComponent<engine::ParticleSystem>(); }

void ParticleSystemTarget::Complete() {
  // Cleared first: the callback may destroy this effect or start another.
  std::function<void()> completed = std::move(onCompleted);
  onCompleted = nullptr;
  if (completed) completed();
}

void ParticleSystemTarget::LateUpdate() {
  engine::ParticleSystem* system = currentParticleSystem.Get();
  const engine::Transform* target = Target.Get();
  if (!target || !system || !system->IsAlive()) {
    Complete();
    engine::Destroy(gameObject());
    return;
  }

  const engine::Transform* own = transform();
  Vector3 point = target->position() + Offset;
  // Particles of a local system are stored relative to this object, so the world target has to be
  // converted to match.
  if (system->simulationSpace == engine::ParticleSystemSimulationSpace::Local)
    point = own->worldToLocalMatrix() * engine::Vector4(point, 1);
  point *= own->lossyScale();

  const int count = system->GetParticles(mParticles);
  for (engine::ParticleSystem::Particle& p : mParticles) {
    const float age = p.startLifetime - p.remainingLifetime;
    const float t = std::pow(std::max(0.0f, age), SpeedSmoothness);
    // The pull grows with age and is capped at 1 so a particle cannot overshoot. At age 2 with
    // Speed 0.25 and SpeedSmoothness 1 it covers half the remaining way this frame.
    p.position = glm::mix(p.position, point, std::clamp(t * Speed, 0.0f, 1.0f));
  }
  system->SetParticles(mParticles, count);

  if (!onCompleted) return;
  // Counts of 3, 5, 5 and 4 report on the 4; growth or a steady count just updates the mark.
  if (count < mMaxParticlesCount)
    Complete();
  else
    mMaxParticlesCount = count;
}

ENGINE_REGISTER_CLASS(ParticleSystemTarget, engine::Behaviour) {
  // Without a pull the particles never arrive; a negative exponent would
  // make the pull infinite at age 0.
  c.Field("Speed", &ParticleSystemTarget::Speed, {0.1f, 100, 1});
  c.Field("SpeedSmoothness", &ParticleSystemTarget::SpeedSmoothness, {0, 10, 1});
  c.Field("Target", &ParticleSystemTarget::Target);
  c.Field("Offset", &ParticleSystemTarget::Offset);
}
