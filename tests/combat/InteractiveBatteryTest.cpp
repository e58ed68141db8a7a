// Turrets driven through the frame loop as a level drives them: the enemy
// gunner that fires on its own until any hit frees the turret, aiming by
// drag within the turret's limits, the gun's bullets at its rate with the
// level's damage factor, and the water turret's jet.
#include <cmath>
#include <map>
#include <string>

#include "combat/InteractiveBatteryGun.h"
#include "combat/InteractiveBatteryWaterColumn.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "shell/GameApplication.h"
#include "shell/TovUtils.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kGunPath = "Entities/MapElement/Interactive/battery001";
constexpr const char* kWaterPath = "Entities/MapElement/Interactive/battery002";

// Fixture with one broad target in front of the turret. Tests judge the fire by the hits on that
// target, not by counting bullets.
class InteractiveBatteryTest : public testsupport::EngineTest {
 protected:
  // The scene controller would otherwise start the game's first scene.
  void EngineStarted() override { GameApplication::StartupScene = ""; }

  void SetUp() override {
    EngineTest::SetUp();
    GameManager::Init();
    // The damage of 150 expected below fits a base of 100 times this factor, so a different level
    // index would change those expectations.
    LevelManager::instance().SetLevelIndex(3);  // monsterHPfactor 1.5
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 2, -3});
    // A broad target ahead of the turret.
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({0, 1, 10});
    target->AddComponent<engine::BoxCollider>()->SetSize({6, 6, 0.2f});
    target_ = target->AddComponent<testsupport::PlainEntity>();
    Entity::onBeAttack.Add(this, [this](int32_t atk, Entity* hit) {
      // Hits on the turret itself raise the same event and must not be counted. The two vectors
      // are filled together, so an index means the same hit in both.
      if (hit != target_) return;
      hits_.push_back(atk);
      hitTimes_.push_back(engine::Time::time());
    });
  }

  template <typename T>
  T* Place(const char* path, bool hasEnemy) {
    T* turret = TovUtils::Instantiate(path)->GetComponent<T>();
    EXPECT_NE(turret, nullptr);
    // Init decides whether a gunner is mounted, so it has to run before a test asks about seating
    // or shooting.
    turret->Init(hasEnemy);
    return turret;
  }

  Entity* target_ = nullptr;
  std::vector<int32_t> hits_;
  std::vector<float> hitTimes_;
};

TEST_F(InteractiveBatteryTest, AnEnemyGunnerFiresOnItsOwnUntilAHitOfNoDamageFreesTheTurret) {
  auto* turret = Place<InteractiveBatteryGun>(kGunPath, true);
  GameObject* gunner = turret->mBatteryMonster.Get();
  ASSERT_NE(gunner, nullptr);
  EXPECT_EQ(gunner->transform()->parent(), turret->playerMountPoint());
  EXPECT_FALSE(turret->playerCanSit());
  EXPECT_TRUE(turret->isShooting());

  Seconds(2);
  // Two seconds at 8 shots a second make about 16 shots; the lower bound leaves room for those
  // still on their way to the target.
  ASSERT_GE(hits_.size(), 14u);
  for (int32_t atk : hits_) EXPECT_EQ(atk, 150);
  // At 8 shots a second each shot comes within a frame of 0.125 s after the last.
  for (size_t i = 1; i < hitTimes_.size(); ++i) EXPECT_NEAR(hitTimes_[i] - hitTimes_[i - 1], 0.125f, 1.0f / 64);

  // Even a hit of 0 frees the turret, unlike a rule that would wait for damage.
  turret->BeAttack(0);
  EXPECT_TRUE(turret->playerCanSit());
  EXPECT_FALSE(turret->isShooting());
  GameObject* burst = GameObject::Find("special_death");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform()->position(), turret->transform()->position() + Vector3(0, 0.75f, 0));
  EXPECT_FALSE(GameManager::sAudioSourceCache.empty());  // the gunner's cry
  Seconds(0.5f);  // bullets still in flight land
  // The count is taken only after the bullets in flight have landed. A gun still firing would add
  // about 8 hits in the following second.
  const size_t landed = hits_.size();
  EXPECT_FALSE(turret->mBatteryMonster);
  EXPECT_EQ(GameObject::Find("monster_battery"), nullptr);
  Seconds(1);
  EXPECT_EQ(hits_.size(), landed);
}

TEST_F(InteractiveBatteryTest, DraggingTurnsWithinTheLimitsAndEachTouchStartsFromRest) {
  auto* turret = Place<InteractiveBatteryGun>(kGunPath, false);
  EXPECT_TRUE(turret->playerCanSit());
  struct Drag {
    Vector2 offset;
    float yaw, pitch;
  };
  // Offsets add up from row to row, one degree per unit, with the vertical sign reversed. Yaw goes
  // 30, then 530 held at 90, then -910 held at -90. Pitch goes -10, then -110 held at -25, then 75
  // held at 15. Each row starts from the limited value of the row before, so their order matters.
  const Drag drags[] = {
      {{30, 10}, 30, -10}, {{500, 0}, 90, -10}, {{-1000, 0}, -90, -10}, {{0, 100}, -90, -25}, {{0, -100}, -90, 15}};
  for (const Drag& drag : drags) {
    turret->Shoot(drag.offset);
    EXPECT_EQ(turret->mHorizontalAngles, drag.yaw);
    EXPECT_EQ(turret->mVerticalAngles, drag.pitch);
  }
  // The angles change at once but the parts turn toward them over time, so the rotations are
  // compared after a second and with a tolerance.
  Seconds(1);
  EXPECT_NEAR(engine::AngleBetween(turret->horizontal()->localRotation(),
                                   engine::EulerToQuaternion(Vector3(0, -90, 0))), 0, 0.5f);
  EXPECT_NEAR(engine::AngleBetween(turret->vertical()->localRotation(),
                                   engine::EulerToQuaternion(Vector3(15, 0, 0))), 0, 0.5f);
  // Facing away from the screen's centre, the barrel turns toward it by 30 degrees at most.
  const float barrelTurn = engine::AngleBetween(turret->barrel()->localRotation(), engine::IdentityRotation());
  EXPECT_GT(barrelTurn, 25);
  EXPECT_LE(barrelTurn, 30.01f);

  turret->StopShoot();
  Seconds(0.3f);
  for (Transform* part : {turret->horizontal(), turret->vertical(), turret->barrel()})
    EXPECT_NEAR(engine::AngleBetween(part->localRotation(), engine::IdentityRotation()), 0, 0.01f) << part->name();
  turret->Shoot({5, 5});
  // Had the earlier drag been kept, yaw would be -90 + 5 = -85 and pitch 15 - 5 = 10. Getting 5
  // and -5 proves that StopShoot cleared both.
  EXPECT_EQ(turret->mHorizontalAngles, 5);
  EXPECT_EQ(turret->mVerticalAngles, -5);
}

TEST_F(InteractiveBatteryTest, TheSeatedHeroSitsAtTheMountAndARateOfZeroNeverFires) {
  auto* turret = Place<InteractiveBatteryGun>(kGunPath, false);
  GameObject* hero = GameObject::Create("hero");
  hero->SetLayer(GameManager::Layer_Player);
  // Position and scale start far from the mount's values, so the zero offset and unit scale below
  // can come only from PutPlayer.
  hero->transform()->SetPosition({4, 5, 6});
  hero->transform()->SetLocalScale({2, 2, 2});
  auto* player = hero->AddComponent<testsupport::PlainPlayer>();
  Player::SetActive(player);
  turret->PutPlayer(player);
  EXPECT_EQ(hero->transform()->parent(), turret->playerMountPoint());
  EXPECT_EQ(hero->transform()->localPosition(), Vector3(0));
  EXPECT_EQ(hero->transform()->localScale(), Vector3(1));

  // A rate of zero has no finite interval between shots, so it must mean no fire at all, even
  // while Shoot is in effect.
  turret->atkHz = 0;
  turret->Shoot({0, 0});
  Seconds(1);
  EXPECT_TRUE(hits_.empty());
  // A struck turret flashes like a body, not with the props' paint splash.
  engine::RaycastHit struck;
  struck.point = {0, 1, 0.5f};
  turret->PlayBulletHitEffect(struck);
  GameObject* flash = GameObject::Find("hurt_flash_big");
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->transform()->position(), struck.point);
  EXPECT_EQ(GameObject::Find("splash_hit"), nullptr);
  // Shoot is not called again: the hold begun at rate zero is still active, and raising the rate
  // is enough to start the fire.
  turret->atkHz = 8;
  Seconds(0.5f);
  EXPECT_FALSE(hits_.empty());
}

TEST_F(InteractiveBatteryTest, TheWaterTurretSpraysWhileShootingAndStopsOnRelease) {
  auto* turret = Place<InteractiveBatteryWaterColumn>(kWaterPath, false);
  WaterColumn* jet = turret->mWaterColumn.Get();
  // The raw pointer cannot tell whether the jet still exists, so the check after the turret's
  // destruction needs this Ref.
  const engine::Ref<WaterColumn> jetRef = jet;
  engine::ParticleSystem* spray = turret->mMuzzleEffect.Get();
  ASSERT_NE(jet, nullptr);
  ASSERT_NE(spray, nullptr);
  EXPECT_EQ(jet->atk, 150);
  EXPECT_FALSE(spray->isPlaying());

  turret->Shoot({0, 0});
  Seconds(1);
  EXPECT_TRUE(jet->isShooting());
  EXPECT_TRUE(spray->isPlaying());
  ASSERT_FALSE(hits_.empty());
  EXPECT_EQ(hits_.front(), 150);

  turret->StopShoot();
  // The jet and the muzzle effect are checked a frame after release, once the turret has had an
  // update to pass the stop on.
  Frames(1);
  EXPECT_FALSE(jet->isShooting());
  EXPECT_FALSE(spray->isPlaying());

  // The jet sits at the scene root and goes with its turret.
  engine::Destroy(turret->gameObject());
  Frames(1);
  EXPECT_FALSE(jetRef);
}

TEST_F(InteractiveBatteryTest, AWaterTurretWithAGunnerSpraysOnceItsJetExistsAndAHitStopsIt) {
  auto* turret = Place<InteractiveBatteryWaterColumn>(kWaterPath, true);
  ASSERT_TRUE(turret->mBatteryMonster);
  EXPECT_TRUE(turret->mMuzzleEffect->isPlaying());
  // The muzzle effect already plays right after Init, while the jet is looked at only after a
  // frame has run.
  Frames(1);
  EXPECT_TRUE(turret->mWaterColumn->isShooting());

  // One hit has to undo everything the gunner started: the seat becomes free, and both the jet and
  // the muzzle effect stop.
  turret->BeAttack(1);
  Frames(1);
  EXPECT_TRUE(turret->playerCanSit());
  EXPECT_FALSE(turret->mWaterColumn->isShooting());
  EXPECT_FALSE(turret->mMuzzleEffect->isPlaying());
}

}  // namespace
