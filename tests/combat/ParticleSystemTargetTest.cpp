/*
 * Checks how a particle effect is drawn to a target and when it reports arrival. Effect builds a
 * system whose particles do not move by themselves, adds the pulling component and counts calls of
 * onCompleted in completed_. The tests step frames of 1/64 s and compare positions, live particles
 * and that count.
 */
#include <vector>

#include "combat/ParticleSystemTarget.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

namespace {

class ParticleSystemTargetTest : public testsupport::EngineTest {
 protected:
  // A fly effect: still particles from bursts, pulled by its target component.
  ParticleSystemTarget* Effect(std::vector<engine::ParticleBurst> bursts, float lifetime) {
    GameObject* effect = GameObject::Create("fly");
    auto* system = effect->AddComponent<ParticleSystem>();
    // Stopped while it is set up, so that Play starts with the bursts in place.
    system->Stop();
    system->loop = false;
    system->duration = 0.2f;
    // With no speed and a radius of zero, any movement comes from the pull.
    system->startSpeed = 0;
    system->startLifetime = lifetime;
    system->shape.radius = 0;
    system->emission.rateOverTime = 0;
    system->emission.bursts = std::move(bursts);
    system->Play();
    auto* pull = effect->AddComponent<ParticleSystemTarget>();
    pull->Target = GameObject::Create("coinIcon")->transform();
    pull->Target->SetPosition({10, 0, 0});
    pull->onCompleted = [this] { ++completed_; };
    return pull;
  }

  int completed_ = 0;
};

TEST_F(ParticleSystemTargetTest, ParticlesArriveAtTheTargetInTheirSpace) {
  for (const auto space : {engine::ParticleSystemSimulationSpace::World, engine::ParticleSystemSimulationSpace::Local}) {
    SCOPED_TRACE(static_cast<int>(space));
    ParticleSystemTarget* pull = Effect({{0, 3}}, 5);
    pull->currentParticleSystem->simulationSpace = space;
    pull->transform()->SetPosition({4, 0, 0});
    Frames(2);  // ages 0, then 1/64: a pull of 1/64 of the way
    std::vector<ParticleSystem::Particle> particles;
    ASSERT_EQ(pull->currentParticleSystem->GetParticles(particles), 3);
    // The target stands at x 10 and the effect at x 4. Particles in local space therefore start at
    // 0 and aim for 10 - 4 = 6.
    const Vector3 goal = space == engine::ParticleSystemSimulationSpace::World ? Vector3(10, 0, 0) : Vector3(6, 0, 0);
    const Vector3 start = space == engine::ParticleSystemSimulationSpace::World ? Vector3(4, 0, 0) : Vector3(0, 0, 0);
    // In world space this is 4 + 6 / 64 = 4.09375.
    EXPECT_NEAR(particles[0].position.x, start.x + (goal.x - start.x) / 64, 1e-4f);
    Frames(64);  // past an age of 1 s the pull is whole
    pull->currentParticleSystem->GetParticles(particles);
    for (const auto& p : particles) EXPECT_NEAR(p.position.x, goal.x, 1e-4f);
    // The particles live 5 s, and arriving does not count as completion while none has died.
    EXPECT_EQ(completed_, 0);
    engine::DestroyImmediate(pull->gameObject());
  }
}

TEST_F(ParticleSystemTargetTest, ArrivalIsReportedOnceWhenTheFirstParticlesDie) {
  // A life of 0.25 s is 16 frames. The second burst comes 8 frames after the first, so its pair
  // outlives the first by as much.
  const engine::Ref<ParticleSystemTarget> pull = Effect({{0, 2}, {0.125f, 2}}, 0.25f);
  Frames(16);  // 4 live
  EXPECT_EQ(completed_, 0);
  Frames(1);  // the first two die
  EXPECT_EQ(pull->currentParticleSystem->particleCount(), 2);
  EXPECT_EQ(completed_, 1);
  Frames(16);  // all gone: the effect removes itself without a second report
  EXPECT_FALSE(pull);
  EXPECT_EQ(completed_, 1);
}

TEST_F(ParticleSystemTargetTest, AnEffectWhoseTargetIsGoneReportsAndRemovesItself) {
  const engine::Ref<ParticleSystemTarget> pull = Effect({{0, 2}}, 5);
  Frames(1);
  // The particles still have seconds to live, so the report and the removal can come only from the
  // loss of the target.
  engine::DestroyImmediate(pull->Target->gameObject());
  Frames(1);
  EXPECT_EQ(completed_, 1);
  EXPECT_FALSE(pull);
  Frames(1);
  EXPECT_EQ(completed_, 1);
}

}  // namespace
