#pragma once
// A particle system: emits particles from its shape while it plays, moves
// them by their velocity and lets each die when its lifetime runs out. It is
// simulated once a frame in the animation step (9), on scaled time, while it
// is enabled on an active object. Nothing is drawn; code reads the live
// particles and may move them and write them back.
//
// A step first ages and moves the living particles, then emits the new ones
// (the rate's share of the step plus the bursts whose time the step
// reaches), so a particle emitted in a step has its whole lifetime left.
// Random starts come from the system's own seeded sequence: the same in
// every run.
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

// Local: particle positions and velocities are in the system's own space,
// so the particles move with its object. World: in world space.
enum class ParticleSystemSimulationSpace { Local, World };
ENGINE_REGISTER_ENUM(ParticleSystemSimulationSpace,
                     {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}})

// Sphere: from the centre outward, starting on a sphere of `radius`. Cone:
// from a disc of `radius` across the local z axis, within `angle` degrees of
// it. The renderer shapes start at the renderer's position and go out in
// every direction (meshes carry no surface to sample yet).
enum class ParticleSystemShapeType { Sphere, Cone, MeshRenderer, SkinnedMeshRenderer };
ENGINE_REGISTER_ENUM(ParticleSystemShapeType, {{"Sphere", ParticleSystemShapeType::Sphere},
                                               {"Cone", ParticleSystemShapeType::Cone},
                                               {"MeshRenderer", ParticleSystemShapeType::MeshRenderer},
                                               {"SkinnedMeshRenderer", ParticleSystemShapeType::SkinnedMeshRenderer}})

// What happens when the system has stopped and its last particle died.
enum class ParticleSystemStopAction { None, Destroy };
ENGINE_REGISTER_ENUM(ParticleSystemStopAction,
                     {{"None", ParticleSystemStopAction::None}, {"Destroy", ParticleSystemStopAction::Destroy}})

// The most particles an authored system holds: each is kept in memory and
// moved every step.
inline constexpr int kMaxParticles = 10000;

struct ParticleBurst {
  float time = 0;  // seconds into the system's duration
  int count = 0;
};
ENGINE_REGISTER_STRUCT(ParticleBurst) {
  s.Field("time", &ParticleBurst::time, {0, 3600});
  s.Field("count", &ParticleBurst::count, {0, kMaxParticles});
}

struct ParticleEmission {
  float rateOverTime = 10;  // particles a second
  std::vector<ParticleBurst> bursts;
};
ENGINE_REGISTER_STRUCT(ParticleEmission) {
  s.Field("rateOverTime", &ParticleEmission::rateOverTime, {0, 100000, 10});
  s.Field("bursts", &ParticleEmission::bursts);
}

struct ParticleShape {
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1;
  float angle = 25;  // degrees, cone only
  // The renderer shapes' renderers; none emits from the system's position.
  Ref<MeshRenderer> meshRenderer;
  Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
};
ENGINE_REGISTER_STRUCT(ParticleShape) {
  s.Field("shapeType", &ParticleShape::shapeType);
  s.Field("radius", &ParticleShape::radius, {0, 1000, 1});
  s.Field("angle", &ParticleShape::angle, {0, 90, 25});
  s.Field("meshRenderer", &ParticleShape::meshRenderer);
  s.Field("skinnedMeshRenderer", &ParticleShape::skinnedMeshRenderer);
}

class ParticleSystem final : public Behaviour {
 public:
  // A live particle, in the system's simulation space.
  struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float startLifetime = 0;      // seconds
    float remainingLifetime = 0;  // seconds; it dies at 0
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
  };

  // Authored fields; changes apply to particles emitted after them.
  float duration = 5;  // seconds of one emission cycle
  bool loop = true;    // starts another cycle at the end of one
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor{1, 1, 1, 1};
  int maxParticles = 1000;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  ParticleEmission emission;
  ParticleShape shape;
  uint32_t randomSeed = 1;  // read when the system is created
  // Destroy: a one-shot effect removes its object once it is over.
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

  // Starts a cycle from its beginning unless it plays already.
  void Play();
  // Ends the emission; the living particles live out their lifetimes.
  void Stop();
  // Removes every living particle.
  void Clear();
  // Emitting, or a non-looping system whose particles still live after its
  // cycle; false after Stop.
  bool isPlaying() const { return playing_; }
  // Emitting or with living particles.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }

  // Copies the living particles into `out` (resized to their count) and
  // returns the count.
  int GetParticles(std::vector<Particle>& out) const;
  // The first `size` of `particles` become the living ones (at most
  // maxParticles); one with no lifetime left dies in the next step.
  void SetParticles(const std::vector<Particle>& particles, int size);

  void Awake() override;
  void OnEnable() override;

 private:
  friend class ParticleServer;

  void Simulate(float dt);
  void Emit(int count);
  // Bursts whose time lies in [from, to) of the cycle.
  int BurstsBetween(float from, float to) const;
  float Random01();

  std::vector<Particle> particles_;
  // Made when the system awakes: seeding a generator writes its whole state,
  // and effects are made many times a second.
  std::optional<std::mt19937> random_;
  float time_ = 0;
  float rateCarry_ = 0;  // the rate's fraction of a particle not yet emitted
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
