#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using Particle = ParticleSystem::Particle;

class ParticleSystemTest : public testsupport::EngineTest {
 protected:
  // Still particles: a burst of `count` at the start, nothing else.
  ParticleSystem* Burst(int count, float lifetime, bool loop = false) {
    auto* system = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    system->Stop();
    system->loop = loop;
    system->duration = 1;
    system->startLifetime = lifetime;
    system->startSpeed = 0;
    system->emission.rateOverTime = 0;
    system->emission.bursts = {{0, count}};
    system->Play();
    return system;
  }
};

TEST_F(ParticleSystemTest, CodeMovesLiveParticlesAndTheyLiveOutTheirLifetime) {
  ParticleSystem* system = Burst(5, 0.5f);
  system->duration = 0.25f;
  Frames(1);
  std::vector<Particle> particles;
  ASSERT_EQ(system->GetParticles(particles), 5);
  EXPECT_FLOAT_EQ(particles[0].startLifetime, 0.5f);
  EXPECT_FLOAT_EQ(particles[0].remainingLifetime, 0.5f);
  for (size_t i = 0; i < particles.size(); ++i) {
    particles[i].position = {static_cast<float>(i), 2, 3};
    particles[i].velocity = {0, 64, 0};
  }
  particles[4].remainingLifetime = 0;  // dies in the next step
  system->SetParticles(particles, 5);
  Frames(1);
  ASSERT_EQ(system->GetParticles(particles), 4);
  EXPECT_EQ(particles[3].position, Vector3(3, 3, 3));  // moved one frame along its new velocity
  EXPECT_FLOAT_EQ(particles[3].remainingLifetime, 0.5f - 1.0f / 64);

  // A system that does not loop plays until its last particle dies.
  Frames(30);
  EXPECT_TRUE(system->isPlaying());
  EXPECT_TRUE(system->IsAlive());
  Frames(1);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, AOneShotEffectRemovesItselfWhenItIsOver) {
  ParticleSystem* system = Burst(2, 0.25f);
  system->duration = 0.125f;
  system->stopAction = ParticleSystemStopAction::Destroy;
  const Ref<GameObject> effect = system->gameObject();
  Frames(16);
  EXPECT_TRUE(effect);
  Frames(1);  // the last particle dies
  EXPECT_FALSE(effect);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateAndBurstsInEveryLoop) {
  ParticleSystem* system = Burst(10, 5, true);
  system->emission.rateOverTime = 32;
  Frames(64);  // one cycle: the first burst, then 32 from the rate
  EXPECT_EQ(system->particleCount(), 42);
  Frames(1);  // the next cycle begins with its burst
  EXPECT_EQ(system->particleCount(), 52);

  system->maxParticles = 60;
  Frames(64);
  EXPECT_EQ(system->particleCount(), 60);
}

TEST_F(ParticleSystemTest, StopEndsTheEmissionAndClearRemovesTheParticles) {
  ParticleSystem* system = Burst(3, 1, true);
  Frames(2);
  system->Stop();
  EXPECT_FALSE(system->isPlaying());
  EXPECT_TRUE(system->IsAlive());
  Frames(64);
  EXPECT_EQ(system->particleCount(), 0);  // no new burst after the stop
  EXPECT_FALSE(system->IsAlive());

  system->Play();
  Frames(1);
  EXPECT_EQ(system->particleCount(), 3);
  system->Clear();
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->IsAlive());  // still emitting
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheConeFromTheirSpace) {
  for (const auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
    SCOPED_TRACE(static_cast<int>(space));
    ParticleSystem* system = Burst(1, 5);
    system->simulationSpace = space;
    system->startSpeed = 64;
    system->shape.radius = 0;
    system->shape.angle = 0;
    system->transform()->SetPosition({10, 0, 0});
    system->transform()->SetEulerAngles({0, 90, 0});  // forward is world +x
    Frames(2);  // emitted in the first step, moved one frame in the second
    std::vector<Particle> particles;
    ASSERT_EQ(system->GetParticles(particles), 1);
    const Vector3 expected = space == ParticleSystemSimulationSpace::Local ? Vector3(0, 0, 1) : Vector3(11, 0, 0);
    EXPECT_NEAR(particles[0].position.x, expected.x, 1e-4f);
    EXPECT_NEAR(particles[0].position.z, expected.z, 1e-4f);
    DestroyImmediate(system->gameObject());
  }
}

// A template's counts past their range hold a bounded number of particles,
// however many bursts ask for more.
TEST_F(ParticleSystemTest, ATemplatesCountsPastTheirRangeHoldABoundedNumber) {
  const auto source = Template::Parse("Prefabs/sparks", R"({"components": [{"type": "ParticleSystem", "fields": {
      "maxParticles": 2147483647, "startLifetime": 10, "emission": {"rateOverTime": 1e308, "bursts": [
        {"time": 0, "count": 2147483647}, {"time": 0, "count": 2147483647}, {"time": 0, "count": 2147483647}]}}}]})");
  ASSERT_TRUE(source);
  GameObject* object = Instantiate(*source);
  ASSERT_TRUE(object);
  const auto* system = object->GetComponent<ParticleSystem>();
  EXPECT_EQ(system->maxParticles, kMaxParticles);
  Frames(2);
  EXPECT_EQ(system->particleCount(), kMaxParticles);
}

}  // namespace
}  // namespace engine
