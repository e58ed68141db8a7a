/*
 * Places a reward box or a windmill in a fresh scene, hits it, and checks what it pays and how it
 * looks afterwards. The fixture subscribes one recorder to the reward events of both props and a
 * counter to the entity hit event, so a test can compare hits raised with rewards paid. Tests step
 * time by hand with Frames and Seconds, at 64 frames a second, and that stepping decides which
 * hits fall inside a prop's cool-down.
 */
#include <cmath>
#include <string>
#include <vector>

#include "combat/InteractiveRewardBox.h"
#include "combat/InteractiveWindmill.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"
#include "level/GameScene.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"
#include "data/Sound2DKey2AudioProxy.h"
#include "shell/TovUtils.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Transform;

namespace {

class InteractiveRewardPropsTest : public testsupport::EngineTest {
 protected:
  // The scene controller would otherwise start the game's first scene.
  void EngineStarted() override { GameApplication::StartupScene = ""; }

  void SetUp() override {
    EngineTest::SetUp();
    SampleSound2D::OnKey2Audio = &Sound2DKey2AudioProxy::OnKey2Audio;
    // The scene is made before any prop, since the box's main colour and the bullet splash are
    // both expected to equal this colour.
    GameObject::Create("GameScene")->AddComponent<GameScene>()->playerColor = kPlayerColor;
    // The cool-down counts in game time; start well into the level.
    Seconds(1);
    // A null reward is stored as "none" rather than skipped, so rewards_ and points_ keep the same
    // length and one index names one payment in both.
    auto record = [this](RowRef<SceneRewardTemplate> reward, Transform* point) {
      rewards_.push_back(reward ? reward->key : "none");
      points_.push_back(point);
    };
    InteractiveRewardBox::onRewardsGetted.Add(this, record);
    InteractiveWindmill::onRewardsGetted.Add(this, record);
    Entity::onBeAttack.Add(this, [this](int32_t, Entity*) { ++hits_; });
  }

  template <typename T>
  static T* Place(const char* name) {
    return TovUtils::Instantiate(std::string("Entities/MapElement/Interactive/") + name)->GetComponent<T>();
  }

  static constexpr engine::Color kPlayerColor{0.2f, 0.4f, 0.9f, 1};
  std::vector<std::string> rewards_;
  std::vector<Transform*> points_;
  int hits_ = 0;
};

TEST_F(InteractiveRewardPropsTest, HitsInTheCoolDownRaiseTheEventButPayNothing) {
  auto* box = Place<InteractiveRewardBox>("RewardBox");
  EXPECT_EQ(box->mainColor(), kPlayerColor);
  EXPECT_TRUE(box->canComboHit());
  // A frame passes after the third, sixth and ninth hit, so hits arrive both within a frame and
  // across frames. The first is accepted and the other nine fall inside the cool-down.
  for (int i = 0; i < 10; ++i) {
    box->BeAttack(1);
    if (i % 3 == 2) Frames(1);  // ten hits over 3/64 s
  }
  EXPECT_EQ(hits_, 10);
  EXPECT_EQ(box->mHitTimes, 1);
  EXPECT_EQ(rewards_, std::vector<std::string>{"1001"});
  EXPECT_EQ(points_.at(0), TovUtils::FindGameObjectByName(box->gameObject(), "rewardsPoint")->transform());
  EXPECT_FALSE(box->canComboHit());
  // With the 3/64 s already gone this makes about 0.17 s since the accepted hit, which is past the
  // cool-down.
  Seconds(0.125f);
  EXPECT_TRUE(box->canComboHit());
}

TEST_F(InteractiveRewardPropsTest, TheLastAcceptedHitOfABoxPaysTheBigRewardAndOpensIt) {
  auto* box = Place<InteractiveRewardBox>("RewardBox");
  box->endSoundKey = "1001";
  GameObject* opened = TovUtils::FindGameObjectByName(box->gameObject(), "CompletedBox");
  GameObject* question = TovUtils::FindGameObjectByName(box->gameObject(), "question");
  // Waiting 0.25 s before each hit clears the cool-down, so all eight are accepted. The checks at
  // the top of a pass see what the earlier hits left: even after seven the box is closed and its
  // end sound silent.
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(question->activeSelf());
    EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1001"));
    Seconds(0.25f);
    box->BeAttack(1);
  }
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1001"));
  EXPECT_EQ(rewards_, (std::vector<std::string>{"1001", "1001", "1001", "1001", "1001", "1001", "1001", "2001"}));
  EXPECT_FALSE(box->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(opened->activeSelf());
  EXPECT_FALSE(question->activeSelf());
  // Each jolt ends where it began, turned by 45 degrees.
  Seconds(1);
  EXPECT_EQ(box->transform()->localScale(), engine::Vector3(10));
  // The angle may be read as 0, 360 or just under 360; the remainder brings each of these close to
  // 0.
  EXPECT_NEAR(std::remainder(box->transform()->localEulerAngles().y, 360.0f), 0, 1e-3);  // 8 x 45

  EXPECT_FALSE(box->canComboHit());
  // An opened box still raises the hit event, taking the count from 8 to 9, but pays nothing more.
  box->BeAttack(1);
  EXPECT_EQ(hits_, 9);
  EXPECT_EQ(rewards_.size(), 8u);
}

TEST_F(InteractiveRewardPropsTest, EachAcceptedHitSpinsTheWindmillFaster) {
  auto* mill = Place<InteractiveWindmill>("Windmill");
  Transform* rotor = mill->flabellum.Get();
  ASSERT_NE(rotor, nullptr);
  GameObject* endEffect = mill->endEffect.Get();
  EXPECT_FALSE(endEffect->activeSelf());

  // The rotor's turn in one second, after the first and after the second hit.
  auto turnInASecond = [&] {
    const float before = rotor->localEulerAngles().z;
    Seconds(1);
    float turned = rotor->localEulerAngles().z - before;
    return turned < 0 ? turned + 360 : turned;
  };
  mill->BeAttack(1);
  EXPECT_NEAR(turnInASecond(), 45, 0.5f);  // 8 s a turn
  mill->BeAttack(1);
  EXPECT_NEAR(turnInASecond(), 90, 0.5f);

  // These six follow the two hits above, so the last of them is the eighth, the one that pays the
  // big reward.
  for (int i = 0; i < 6; ++i) {
    mill->BeAttack(1);
    Seconds(0.25f);
  }
  EXPECT_EQ(rewards_.back(), "2001");
  EXPECT_TRUE(endEffect->activeSelf());
  EXPECT_NEAR(turnInASecond(), 0, 0.5f);  // a whole turn a second at 60 rpm
}

TEST_F(InteractiveRewardPropsTest, ABulletHitSplashesInThePlayerColourAlongTheNormal) {
  auto* box = Place<InteractiveRewardBox>("RewardBox");
  engine::RaycastHit hit;
  hit.point = {1, 2, 3};
  hit.normal = {1, 0, 0};
  box->PlayBulletHitEffect(hit);
  GameObject* splash = GameObject::Find("splash_hit");
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->transform()->position(), engine::Vector3(1, 2, 3));
  const engine::Vector3 forward = splash->transform()->forward();
  // The forward vector has unit length, so an x of 1 leaves nothing for y and z and is enough to
  // show it follows the normal.
  EXPECT_NEAR(forward.x, 1, 1e-5);
  EXPECT_EQ(splash->GetComponent<engine::ParticleSystem>()->startColor, kPlayerColor);
}

}  // namespace
