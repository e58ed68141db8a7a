/*
 * Drives three switch props, made from their real templates, through the idle, wake and active
 * states by hitting them and letting time pass. A hit is always reported to listeners, but the
 * propeller and the sponge turn active only if they were awake, while the lava reacts in any state
 * tried here. Turning active starts a sound and an animation, so the tests check the state at once
 * and the material, rotation or scale after a wait. The sound checks need the player and key
 * resolver that the fixture sets up first.
 */
#include <cmath>
#include <string>

#include "combat/InteractiveSwitchTriggerLava.h"
#include "combat/InteractiveSwitchTriggerPropeller.h"
#include "combat/InteractiveSwitchTriggerSponge.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "shell/SampleSound2D.h"
#include "shell/Sound2D.h"
#include "data/Sound2DKey2AudioProxy.h"
#include "shell/TovUtils.h"
#include "support/EngineTest.h"

using engine::GameObject;
using State = InteractiveSwitchTrigger::State;

namespace {

class SwitchPropsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // What start-up does: the 2D sound player and the sound-key resolvers.
    GameObject::Create("GameApplication")->AddComponent<Sound2D>();
    SampleSound2D::OnKey2Audio = &Sound2DKey2AudioProxy::OnKey2Audio;
    // Counts reported hits whether or not the prop changes state, so a hit that is refused can be
    // told from one that never arrived.
    Entity::onBeAttack.Add(this, [this](int32_t, Entity*) { ++hits_; });
  }

  // The component must sit on the template's root object, as children are not searched.
  template <typename T>
  static T* Place(const char* name) {
    return TovUtils::Instantiate(std::string("Entities/MapElement/Interactive/") + name)->GetComponent<T>();
  }

  static float Alpha(InteractiveSwitchTriggerSponge* sponge) {
    return sponge->mBody->material()->GetColor("_Color").a;
  }

  int hits_ = 0;
};

TEST_F(SwitchPropsTest, AnyHitCoolsTheLavaForGood) {
  auto* lava = Place<InteractiveSwitchTriggerLava>("Lava");
  auto* magma = TovUtils::FindComponent<engine::MeshRenderer>(lava->gameObject(), "magma");
  // The argument of 0 and the idle state are both the weakest case: the lava must still turn
  // active.
  lava->BeAttack(0);  // not woken: cooled all the same
  EXPECT_EQ(hits_, 1);
  EXPECT_EQ(lava->state(), State::active);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1052"));
  EXPECT_NE(TovUtils::FindGameObjectByName(lava->gameObject(), "Interactive_fire_disappear"), nullptr);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(magma->material()->GetFloat("_lenque"), 1);

  // Waking it again shows that a hit from the wake state ends in the same active state.
  lava->SetState(State::wake);
  lava->BeAttack(1);
  EXPECT_EQ(lava->state(), State::active);
  // Long enough for the effects of both hits to have gone.
  Seconds(8);
  EXPECT_EQ(TovUtils::FindGameObjectByName(lava->gameObject(), "Interactive_fire_disappear"), nullptr);
}

TEST_F(SwitchPropsTest, APropellerSpinsOnlyWhenHitAfterTheScriptWokeIt) {
  auto* propeller = Place<InteractiveSwitchTriggerPropeller>("Propeller");
  engine::Transform* rotor = propeller->mFlabellum.Get();
  ASSERT_NE(rotor, nullptr);
  // The hit is reported but the state stays idle, since nothing has woken the propeller yet.
  propeller->BeAttack(1);
  EXPECT_EQ(propeller->state(), State::idle);
  EXPECT_EQ(hits_, 1);

  propeller->SetState(State::wake);
  Seconds(0.25f);
  EXPECT_GT(std::abs(rotor->localEulerAngles().y - 0), 0.1f);  // the wake-up jolt
  Seconds(1);
  propeller->BeAttack(1);
  EXPECT_EQ(propeller->state(), State::active);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1031"));
  EXPECT_NE(TovUtils::FindGameObjectByName(rotor->gameObject(), "triggeritem_fan"), nullptr);
  // A run-up turn in 1 s, then a turn every 0.5 s: half a turn at 1.25 s.
  Seconds(1.25f);
  // 1.25 s makes one turn and a half, 540 degrees. The remainder brings that to 180 or -180, and
  // the absolute value accepts either direction of spin.
  EXPECT_NEAR(std::abs(std::remainder(rotor->localEulerAngles().y, 360.0f)), 180, 0.5f);
}

TEST_F(SwitchPropsTest, ASpongeSwellsIntoViewWhenHitOnceAwake) {
  auto* hidden = Place<InteractiveSwitchTriggerSponge>("Sponge");
  Seconds(0.125f);
  EXPECT_FLOAT_EQ(Alpha(hidden), 0);
  hidden->BeAttack(1);
  EXPECT_EQ(hidden->state(), State::idle);

  // The override on ".", the root object, sets the flag as part of the template, so the sponge
  // starts in the wake state without a call to SetState.
  const auto awake = engine::Template::Parse("awake", R"({"name": "sponge", "template":
      "Entities/MapElement/Interactive/Sponge", "overrides": {".": {"InteractiveSwitchTriggerSponge": {"awake": true}}}})");
  auto* sponge = engine::Instantiate(*awake)->GetComponent<InteractiveSwitchTriggerSponge>();
  EXPECT_EQ(sponge->state(), State::wake);
  Seconds(1);
  sponge->BeAttack(1);
  EXPECT_EQ(sponge->state(), State::active);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1051"));
  Seconds(0.6f);
  // Exact equality holds because the swelling has ended by 0.6 s and rests on its final values.
  EXPECT_EQ(sponge->transform()->localScale(), engine::Vector3(1));
  EXPECT_FLOAT_EQ(Alpha(sponge), 1);
}

}  // namespace
