// The gun companion as a level drives it: made from its template, armed
// with a primary weapon row and its attributes, the finger put down and
// lifted while the aim points are written every frame, in front of a range
// of targets.
#include "combat/Follower.h"

#include <memory>
#include <string>
#include <vector>

#include "combat/Bullet.h"
#include "data/ConfigManager.h"
#include "data/TableText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "shell/SampleSound2D.h"
#include "shell/Sound2D.h"
#include "data/Sound2DKey2AudioProxy.h"
#include "tests/combat/ProjectileFixture.h"

using engine::Vector3;

namespace {

constexpr const char* kWaterGun = "1001";
constexpr const char* kGatling = "1002";
constexpr const char* kBubbles = "1003";
constexpr const char* kScatter = "1004";
constexpr const char* kRifle = "1005";
constexpr const char* kTwoGun = "1006";
// Attack, attack rate, damage range, upgrade discount.
constexpr const char* kFourShotsASecond = "10,4,0,0";

class FollowerTest : public ProjectileFixture {
 protected:
  void SetUp() override {
    ProjectileFixture::SetUp();
    ConfigManager::Initialize();
    engine::GameObject::Create("GameApplication")->AddComponent<Sound2D>();
    SampleSound2D::OnKey2Audio = &Sound2DKey2AudioProxy::OnKey2Audio;
    SampleSound2D::OnKey2AudioNoParam = &Sound2DKey2AudioProxy::OnKey2AudioNoParam;
    follower_ = Follower::Create(engine::GameObject::Create("Art3D")->transform(), {0.65f, 0.45f, 0, 1});
    ASSERT_NE(follower_, nullptr);
    follower_->onAttack.Add(this, [this](float next) { shots_.push_back(next); });
  }

  // Equips the row's weapon with a fresh attribute set of these values.
  void Equip(const char* key, const char* values) {
    const auto row = PrimaryWeaponTemplate::Tem(key);
    ASSERT_TRUE(row);
    sets_.push_back(std::make_unique<AttributeSet>());
    sets_.back()->InitSlots(row->attributeSetList, values, "test values");
    follower_->Equip(row, sets_.back().get());
  }

  // Frames with the aim point written before each, as the scene does.
  void Hold(int frames, const Vector3& aim, const Vector3& aim2) {
    for (int i = 0; i < frames; ++i) {
      follower_->targetPoint = aim;
      follower_->targetPoint2 = aim2;
      Frames(1);
    }
  }
  void Hold(int frames, const Vector3& aim) { Hold(frames, aim, aim); }

  static std::vector<Bullet*> Bullets() {
    std::vector<Bullet*> found;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->rootObjects())
      if (auto* bullet = root->GetComponent<Bullet>()) found.push_back(bullet);
    return found;
  }

  static int ObjectsNamed(engine::Transform* under, const std::string& name) {
    int count = 0;
    for (int i = 0; i < under->childCount(); ++i) {
      engine::Transform* child = under->GetChild(i);
      count += (child->gameObject()->name() == name ? 1 : 0) + ObjectsNamed(child, name);
    }
    return count;
  }

  Follower* follower_ = nullptr;
  std::vector<std::unique_ptr<AttributeSet>> sets_;
  std::vector<float> shots_;
};

TEST_F(FollowerTest, TheCompanionIsTheCurrentOneOnThePlayersSideWithItsNozzlesGlowing) {
  EXPECT_EQ(Follower::active(), follower_);
  EXPECT_EQ(follower_->type(), Entity::Type::follower);
  EXPECT_EQ(follower_->gameObject()->layer(), 9);
  ASSERT_NE(follower_->aimIK(), nullptr);
  EXPECT_EQ(follower_->aimIK()->weight, 0);
  EXPECT_NE(follower_->targetFollowing(), nullptr);
  EXPECT_EQ(ObjectsNamed(follower_->transform(), "special_flowerfly"), 2);
}

TEST_F(FollowerTest, ItFiresAtItsRateOnlyOnceTheAimHasFullyBlendedIn) {
  Target("target", {2, 0, 12});
  Equip(kGatling, kFourShotsASecond);

  // A tap of 7 frames: the aim never reaches full weight.
  follower_->StartAttack();
  Hold(7, {2, 0, 12});
  follower_->StopAttack();
  Frames(64);
  EXPECT_TRUE(shots_.empty());
  EXPECT_TRUE(Bullets().empty());

  follower_->StartAttack();
  Hold(8, {2, 0, 12});  // the weight reaches 1 on the eighth frame
  EXPECT_TRUE(shots_.empty());
  Hold(1, {2, 0, 12});
  EXPECT_EQ(shots_, std::vector<float>{0.25f});

  // A shot needs the wait below zero: a quarter second waits out 16 frames
  // of 1/64 s and fires on the 17th, and the frame it ran past the shot's
  // time counts towards the next wait, so the rest keep a quarter second apart.
  std::vector<int> shotFrames;
  for (int frame = 1; frame <= 64; ++frame) {
    const size_t before = shots_.size();
    Hold(1, {2, 0, 12});
    if (shots_.size() > before) shotFrames.push_back(frame);
  }
  EXPECT_EQ(shotFrames, (std::vector<int>{17, 33, 49}));
  EXPECT_EQ(shots_.back(), 0.25f);

  // The shots aimed off the companion's own forward reach the target, with the weapon's attack.
  follower_->StopAttack();
  Frames(64);
  EXPECT_EQ(hits_.size(), 4u);
  for (const auto& hit : hits_) EXPECT_EQ(hit, std::make_pair(std::string("target"), 10));
  EXPECT_EQ(shots_.size(), 4u);
}

TEST_F(FollowerTest, EachKindMakesItsShot) {
  struct Case {
    const char* key;
    size_t bullets;
    std::vector<bool> hitSounds;
    const char* muzzleEffect;
    int muzzleEffects;
    bool manualAttack;  // the companion plays its one-shot attack; otherwise it holds its attacking pose
  };
  const Case cases[] = {
      {kGatling, 1, {true}, "muzzle_gatlin", 1, false},
      {kRifle, 1, {true}, "muzzle_rifle", 1, false},
      {kBubbles, 1, {true}, "muzzle_bubbles", 1, true},
      {kTwoGun, 2, {true, true}, "muzzle_two_gun", 2, false},
      // One pellet per aim point, every fifth with its hit sound, one flash.
      {kScatter, 16, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "muzzle_scatter", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Equip(c.key, kFourShotsASecond);
    follower_->scatterTargets.clear();
    for (int i = 0; i < 16; ++i) follower_->scatterTargets.push_back({static_cast<float>(i - 8), 0, 20});
    follower_->StartAttack();
    Hold(9, {0, 0, 20});
    const std::vector<Bullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), c.bullets);
    std::vector<bool> hitSounds;
    for (Bullet* bullet : bullets) hitSounds.push_back(bullet->needHitSoundEffect);
    EXPECT_EQ(hitSounds, c.hitSounds);
    EXPECT_EQ(ObjectsNamed(follower_->transform(), c.muzzleEffect), c.muzzleEffects);
    EXPECT_TRUE(SampleSound2D::IsEffectPlaying(follower_->template_()->fireSoundKey));
    engine::Animator* companion = follower_->animator();
    EXPECT_EQ(companion->GetCurrentAnimatorStateInfo(0).IsName("manualAttack"), c.manualAttack);
    EXPECT_EQ(companion->GetBool("IsAttacking"), !c.manualAttack);
    // The gun recoils.
    EXPECT_TRUE(follower_->mRightWeapon->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("fire"));
    follower_->StopAttack();
    Frames(64 * 7);  // the slowest bullets (8 a second) run out of their 50 units, the flashes die
    ASSERT_TRUE(Bullets().empty());
  }
  // Every model, muzzle, controller state, effect and sound the rows name exists.
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 0);
}

TEST_F(FollowerTest, TheTwoGunsAimEachAtItsPointFireLeftFirstAndSnapBackOnRelease) {
  Equip(kTwoGun, kFourShotsASecond);
  engine::Transform* left = follower_->mLeftWeapon->transform();
  engine::Transform* right = follower_->mRightWeapon->transform();
  const Vector3 aimLeft{-3, 1, 15};
  const Vector3 aimRight{4, -1, 15};
  follower_->StartAttack();
  Hold(9, aimLeft, aimRight);
  const std::vector<Bullet*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 2u);
  const auto nearerLeft = [this](const Bullet* bullet) {
    const Vector3 at = bullet->transform()->position();
    return glm::distance(at, follower_->mLeftWeaponMuzzle->position()) <
           glm::distance(at, follower_->mRightWeaponMuzzle->position());
  };
  EXPECT_TRUE(nearerLeft(bullets[0]));
  EXPECT_FALSE(nearerLeft(bullets[1]));

  Hold(24, aimLeft, aimRight);
  EXPECT_GT(glm::dot(left->forward(), glm::normalize(aimLeft - left->position())), 0.999f);
  EXPECT_GT(glm::dot(right->forward(), glm::normalize(aimRight - right->position())), 0.999f);

  follower_->StopAttack();
  EXPECT_EQ(left->localRotation(), engine::IdentityRotation());
  EXPECT_EQ(right->localRotation(), engine::IdentityRotation());
}

TEST_F(FollowerTest, EquippingTheSameWeaponOnlyTakesTheNewAttributes) {
  Target("target", {0, 0, 12});
  Equip(kRifle, kFourShotsASecond);
  const engine::GameObject* model = follower_->mRightWeapon.Get();
  Equip(kRifle, "25,4,0,0");
  Frames(1);
  EXPECT_EQ(follower_->mRightWeapon.Get(), model);
  follower_->StartAttack();
  Hold(9, {0, 0, 12});
  follower_->StopAttack();
  Frames(32);
  ASSERT_EQ(hits_.size(), 1u);
  EXPECT_EQ(hits_[0].second, 25);

  // Another weapon replaces the model and the companion's controller.
  Equip(kBubbles, kFourShotsASecond);
  Frames(1);
  EXPECT_FALSE(follower_->mRightWeapon.Get() == model);
  EXPECT_EQ(ObjectsNamed(follower_->transform(), "Rifle"), 0);
  EXPECT_EQ(ObjectsNamed(follower_->transform(), "Bubbles"), 1);
  EXPECT_EQ(follower_->animator()->runtimeAnimatorController(),
            engine::Resources::Load<engine::AnimatorController>("Animators/Follower_Bubbles"));
}

TEST_F(FollowerTest, TheWaterGunJetsFromTheMuzzleWhileHeldAndKeepsItsEffectAcrossWeapons) {
  Equip(kWaterGun, kFourShotsASecond);
  follower_->StartAttack();
  Hold(9, {0, 0, 12});
  WaterColumn* jet = follower_->mWaterColumn.Get();
  ASSERT_NE(jet, nullptr);
  EXPECT_TRUE(jet->isShooting());
  EXPECT_TRUE(shots_.empty());  // the jet has its own rate
  ASSERT_NE(follower_->mWaterMuzzleEffect.Get(), nullptr);
  EXPECT_TRUE(follower_->mWaterMuzzleEffect->isPlaying());
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1066"));
  follower_->StopAttack();
  Frames(1);
  EXPECT_FALSE(jet->isShooting());
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1066"));
  EXPECT_FALSE(follower_->mWaterMuzzleEffect->isPlaying());

  // The muzzle effect goes with the first water gun's model; the jet stays.
  Equip(kGatling, kFourShotsASecond);
  Equip(kWaterGun, kFourShotsASecond);
  Frames(1);
  EXPECT_EQ(follower_->mWaterMuzzleEffect.Get(), nullptr);
  follower_->StartAttack();
  Hold(9, {0, 0, 12});
  EXPECT_EQ(follower_->mWaterColumn.Get(), jet);
  EXPECT_TRUE(jet->isShooting());
  ASSERT_NE(follower_->mWaterMuzzleEffect.Get(), nullptr);
  EXPECT_TRUE(follower_->mWaterMuzzleEffect->isPlaying());
  EXPECT_EQ(follower_->mWaterMuzzleEffect->transform()->parent(), follower_->mRightWeaponMuzzle.Get());
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

TEST_F(FollowerTest, ARateOfZeroFiresAtTheLeastRateAndAWeaponOfNoKindMountsNothingEachSaidOnce) {
  Equip(kRifle, "10,0,0,0");
  follower_->StartAttack();
  Hold(64, {0, 0, 12});
  follower_->StopAttack();
  EXPECT_LE(shots_.size(), 1u) << "one shot each 10 s";
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "item 2 (atk_hz): '0' is below the least sound value 0.1"));

  std::string text = ConfigManager::GetConfigText("PrimaryWeaponTemplate");
  std::string odd(TableText::Records(text).back());
  odd.replace(0, 4, "1999");
  odd.replace(odd.find("%^%two_gun%^%"), 13, "%^%%^%");
  PrimaryWeaponTemplate::SetSerializeCsv(text + std::string(TableText::kRecordSeparator) + odd);
  Equip("1999", kFourShotsASecond);
  Equip(kRifle, kFourShotsASecond);
  Equip("1999", kFourShotsASecond);
  Frames(1);
  EXPECT_EQ(follower_->mRightWeapon.Get(), nullptr);
  EXPECT_EQ(ObjectsNamed(follower_->transform(), "TwinPistols"), 0);
  follower_->StartAttack();
  Hold(16, {0, 0, 12});
  EXPECT_TRUE(Bullets().empty());
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 1);
}

}  // namespace
