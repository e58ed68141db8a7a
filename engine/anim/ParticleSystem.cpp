/*
 * Turns a rate and timed bursts into whole particles, step by step, in a list held to
 * maxParticles. Awake seeds the generator and joins the server, while OnEnable may start a cycle
 * through Play. Simulate works out how many particles are due and hands the number to Emit, which
 * places them. Two flags carry the state: emitting_ allows new particles, and playing_ can outlast
 * it until the last particle of a one-shot is gone. The random draws come in a fixed order, so
 * adding or removing one changes the later particles of a seed.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleServer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

void ParticleSystem::Awake() {
  random_.emplace(randomSeed);
  ParticleServer::Current().Add(this);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A system in the middle of a cycle is left alone. A one-shot that has ended its emission but
  // still has particles starts again and keeps them.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
}

void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out.assign(particles_.begin(), particles_.end());
  return particleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int size) {
  // The smallest of the three limits wins: size 50 with 20 particles given and maxParticles 10
  // keeps 10, and a negative size keeps none. maxParticles must not be negative, since the clamp's
  // upper bound may not lie below 0.
  const size_t n = static_cast<size_t>(std::clamp(size, 0, std::min(static_cast<int>(particles.size()), maxParticles)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

float ParticleSystem::Random01() {
  if (!random_) random_.emplace();  // the generator's own default seed, as before an awake
  // Keeps the top 24 of 32 bits, which a float holds exactly, and scales by 2^-24. The result runs
  // from 0 to just under 1 and never reaches 1.
  return static_cast<float>((*random_)() >> 8) * (1.0f / 16777216.0f);
}

// Summed wide and capped, so that many bursts cannot overflow the count.
int ParticleSystem::BurstsBetween(float from, float to) const {
  int64_t count = 0;
  for (const ParticleBurst& b : emission.bursts)
    if (b.time >= from && b.time < to) count += std::max(0, b.count);
  return static_cast<int>(std::min<int64_t>(count, std::max(0, maxParticles)));
}

void ParticleSystem::Simulate(float dt) {
  const bool aliveBefore = IsAlive();
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return !(p.remainingLifetime > 0); }),
                   particles_.end());
  if (emitting_) {
    const float cycle = duration > 0 ? duration : dt;
    const float from = time_;
    const float to = time_ + dt;
    // Fractions are carried so that low rates still emit: at 10 a second and steps of 0.016 s each
    // step adds 0.16, the seventh reaches 1.12, emits one particle and leaves 0.12.
    rateCarry_ += std::max(0.0f, emission.rateOverTime) * dt;
    const float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    // The rate's share is capped while still a float, so a high rate cannot overflow the int.
    int count = static_cast<int>(std::min(whole, static_cast<float>(maxParticles))) + BurstsBetween(from, to);
    time_ = to;
    if (time_ >= cycle) {
      if (loop) {
        time_ = std::fmod(time_, cycle);
        // Adds the bursts at the start of the new cycle: with a cycle of 5, a step from 4.98 to
        // 5.02 wraps to 0.02, and a burst at 0 falls in [0, 0.02). If the wrap lands on 0 exactly,
        // this range is empty and the next step takes that burst.
        count += BurstsBetween(0, time_);
      } else {
        time_ = cycle;
        emitting_ = false;
      }
    }
    Emit(count);
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
  // Fires only in a step that finds the system alive and leaves it not alive, so one that has
  // never played is not destroyed.
  if (aliveBefore && !IsAlive() && stopAction == ParticleSystemStopAction::Destroy) Destroy(gameObject());
}

void ParticleSystem::Emit(int count) {
  // May turn negative when maxParticles was lowered below the living count; the loop then emits
  // nothing.
  count = std::min(count, maxParticles - particleCount());
  Transform* own = transform();
  const bool world = simulationSpace == ParticleSystemSimulationSpace::World;
  for (int i = 0; i < count; ++i) {
    // A direction spread evenly over the sphere.
    const float z = 2 * Random01() - 1;
    // Equal slices of z cover equal areas of a sphere, so an even z and an even angle spread the
    // directions evenly. These two draws are made for every shape, also for the cone, which
    // replaces the direction.
    const float around = glm::two_pi<float>() * Random01();
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 anyWay{ring * std::cos(around), ring * std::sin(around), z};
    Vector3 position{0, 0, 0};
    Vector3 direction = anyWay;
    bool positionIsWorld = false;
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Sphere:
        position = anyWay * shape.radius;
        break;
      case ParticleSystemShapeType::Cone: {
        // The square root evens out the disc: the inner half of the radius holds a quarter of the
        // area, and a draw of 0.25 gives exactly half the radius.
        const float r = shape.radius * std::sqrt(Random01());
        const float a = glm::two_pi<float>() * Random01();
        position = {r * std::cos(a), r * std::sin(a), 0};
        // The same root keeps directions from crowding the axis: angle 25 and a draw of 0.25 give
        // 12.5 degrees.
        const float spread = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * std::sqrt(Random01());
        const float b = glm::two_pi<float>() * Random01();
        direction = {std::sin(spread) * std::cos(b), std::sin(spread) * std::sin(b), std::cos(spread)};
        break;
      }
      case ParticleSystemShapeType::MeshRenderer:
      case ParticleSystemShapeType::SkinnedMeshRenderer: {
        const Renderer* r = shape.shapeType == ParticleSystemShapeType::MeshRenderer
                                ? static_cast<const Renderer*>(shape.meshRenderer.Get())
                                : static_cast<const Renderer*>(shape.skinnedMeshRenderer.Get());
        if (r) {
          position = r->transform()->position();
          // Marks the position as already in world space, so that the code below does not apply
          // the system's transform to it; the local case converts it back instead.
          positionIsWorld = true;
        }
        break;
      }
    }
    Particle p;
    if (world) {
      p.position = positionIsWorld ? position : own->TransformPoint(position);
      p.velocity = own->TransformDirection(direction) * startSpeed;
    } else {
      p.position = positionIsWorld ? own->InverseTransformPoint(position) : position;
      p.velocity = direction * startSpeed;
    }
    p.startLifetime = p.remainingLifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = startColor;
    particles_.push_back(p);
  }
}

ENGINE_REGISTER_CLASS(ParticleSystem, Behaviour) {
  c.Field("duration", &ParticleSystem::duration, {0.01f, 3600, 5});
  c.Field("loop", &ParticleSystem::loop);
  c.Field("playOnAwake", &ParticleSystem::playOnAwake);
  c.Field("startLifetime", &ParticleSystem::startLifetime, {0, 3600, 5});
  c.Field("startSpeed", &ParticleSystem::startSpeed, {-1000, 1000, 5});
  c.Field("startSize", &ParticleSystem::startSize, {0, 1000, 1});
  c.Field("startColor", &ParticleSystem::startColor);
  c.Field("maxParticles", &ParticleSystem::maxParticles, {0, kMaxParticles, 1000});
  c.Field("simulationSpace", &ParticleSystem::simulationSpace);
  c.Field("emission", &ParticleSystem::emission);
  c.Field("shape", &ParticleSystem::shape);
  c.Field("randomSeed", &ParticleSystem::randomSeed, {0, UINT32_MAX, 1});
  c.Field("stopAction", &ParticleSystem::stopAction);
}

}  // namespace engine
