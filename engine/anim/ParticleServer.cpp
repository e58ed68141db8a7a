/*
 * Steps the enabled particle systems by the frame's delta time and forgets those that no longer
 * exist.
 */
#include "engine/anim/ParticleServer.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"

namespace engine {

ParticleServer& ParticleServer::Current() { return Engine::Current().Service<ParticleServer>(); }

void ParticleServer::Add(ParticleSystem* system) { systems_.emplace_back(system); }

void ParticleServer::OnAnimate() {
  const float dt = Time::deltaTime();
  for (const Ref<ParticleSystem>& ref : systems_) {
    ParticleSystem* system = ref.Get();
    if (system && system->isActiveAndEnabled()) CallContained("particle system", system, [system, dt] { system->Simulate(dt); });
  }
  // Systems are not removed by a call; a destroyed one leaves an empty ref, skipped above and
  // erased here once the loop is done.
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const Ref<ParticleSystem>& r) { return !r; }),
                 systems_.end());
}

}  // namespace engine
