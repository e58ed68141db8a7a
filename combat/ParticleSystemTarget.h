#pragma once
// Pulls the particles of the particle system on its object toward a target
// and reports once when they start to arrive (the first frame with fewer
// live particles than before); removes its object when the particles are
// gone or the target is. The reward fly effects carry it.
#include <functional>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ParticleSystemTarget final : public engine::Behaviour {
 public:
  float Speed = 1;            // pull strength
  float SpeedSmoothness = 1;  // exponent on a particle's age in the pull
  engine::Ref<engine::Transform> Target;
  engine::Vector3 Offset{0, 0, 0};  // world offset from the target's position
  std::function<void()> onCompleted;  // raised once, then cleared

  engine::Ref<engine::ParticleSystem> currentParticleSystem;
  int32_t mMaxParticlesCount = 0;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Complete();

  std::vector<engine::ParticleSystem::Particle> mParticles;  // reused every frame
};
