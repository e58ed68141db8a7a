#pragma once
// Simulates every particle system once a frame in the animation step (9),
// on scaled time. Systems join when they are created
// and leave when destroyed; disabled ones and those on inactive objects
// stand still.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class ParticleSystem;

class ParticleServer final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Particles;
  // The current engine's server.
  static ParticleServer& Current();

  void Add(ParticleSystem* system);

  void OnAnimate() override;

 private:
  std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
