/*
 * Fires bullets at entities and plain boxes, then steps frames and compares the recorded hits, the
 * name struck and the damage, in order. A straight bullet comes from Shoot and moves 1.5625 units
 * a frame; a ballistic one comes from ShootByPhysics. Fields such as damageRange and speed are set
 * after Shoot but before the first frame, in time for the flight. Bullets destroy themselves, so
 * the tests watch them through a Ref, which turns false once the object is gone.
 */
#include "combat/Bullet.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "tests/combat/ProjectileFixture.h"

using engine::GameObject;
using engine::Vector3;
using Hits = std::vector<std::pair<std::string, int32_t>>;

namespace {

class BulletTest : public ProjectileFixture {
 protected:
  static engine::Ref<Bullet> Fire(const Vector3& from, const Vector3& direction, Entity* attacker = nullptr) {
    Bullet* bullet = Bullet::Create();
    bullet->Shoot(from, direction, 3, engine::Color(1, 0, 0, 1), attacker, "", 0);
    return bullet;
  }
};

TEST_F(BulletTest, ABulletHitsWhatLiesNearerThanItsFirstStepInTheFirstFrame) {
  // At 1 unit the crate's centre lies inside the first step of 1.5625, so a bullet that moved
  // before looking would already be past it.
  Target("crate", {0, 0, 1});
  const engine::Ref<Bullet> bullet = Fire({0, 0, 0}, {0, 0, 1});
  // Tinted brighter than its paint.
  EXPECT_EQ(bullet->GetComponent<engine::MeshRenderer>()->material()->GetColor("_Color"),
            engine::Color(1.5f, 0, 0, 1.5f));
  Frames(1);
  EXPECT_EQ(hits_, (Hits{{"crate", 3}}));
  EXPECT_FALSE(bullet);
}

TEST_F(BulletTest, TheAttackersLayerAndTheBombsLayerAreNeverHit) {
  auto* hero = Target("hero", {0, 0, -3}, 9);
  Target("ally", {0, 0, 2}, 9);
  Target("bomb", {0, 0, 4}, 10);
  Target("monster", {0, 0, 6}, 8);
  Fire({0, 0, 0}, {0, 0, 1}, hero);
  // Five frames cover 7.8 units, enough to pass the ally at 2 and the bomb at 4 and reach the
  // monster at 6.
  Frames(5);
  EXPECT_EQ(hits_, (Hits{{"monster", 3}}));

  hits_.clear();
  Fire({0, 0, 0}, {0, 0, 1});  // no attacker: only the bombs' layer is left out
  Frames(5);
  EXPECT_EQ(hits_, (Hits{{"ally", 3}}));
}

TEST_F(BulletTest, AreaDamageHitsEveryOtherEntityOncePerColliderInRange) {
  Target("direct", {0, 0, 2});
  auto* twoBoxes = Target("twoBoxes", {1, 0, 1.5f});
  twoBoxes->gameObject()->AddComponent<engine::BoxCollider>()->SetCenter({0, 0.2f, 0});
  Target("far", {6, 0, 1.5f});
  Bullet* bullet = Bullet::Create();
  bullet->Shoot({0, 0, 0}, {0, 0, 1}, 5, engine::Color(1), nullptr, "", 0);
  bullet->damageRange = 2;
  Frames(2);
  // The entity struck directly is in range as well but is not hit again by the area damage, while
  // the second collider earns twoBoxes a second hit.
  EXPECT_EQ(hits_, (Hits{{"direct", 5}, {"twoBoxes", 5}, {"twoBoxes", 5}}));
}

TEST_F(BulletTest, ASurfaceHitSplashesPaintWithTheBulletsColour) {
  Box("wall", {0, 0, 3}, {4, 4, 1}, 0);
  const engine::Ref<Bullet> bullet = Fire({0, 0, 0}, {0, 0, 1});
  Frames(2);
  EXPECT_TRUE(hits_.empty());
  EXPECT_FALSE(bullet);
  GameObject* splash = GameObject::Find("splash_hit");
  ASSERT_NE(splash, nullptr);
  // The wall is 1 deep around z = 3, so its near face is at 2.5; the splash faces back along the
  // shot.
  EXPECT_NEAR(splash->transform()->position().z, 2.5f, 1e-3f);
  EXPECT_NEAR(glm::dot(splash->transform()->forward(), Vector3(0, 0, -1)), 1, 1e-3f);
}

TEST_F(BulletTest, TheTrailRidesOnTheBulletAndOutlivesItByThreeSeconds) {
  Box("wall", {0, 0, 5}, {4, 4, 1}, 0);
  Bullet* bullet = Bullet::Create();
  bullet->Shoot({0, 0, 0}, {0, 0, 1}, 1, engine::Color(0, 1, 0, 1), nullptr, "bullet_fly_rifle", 1);
  const engine::Ref<engine::ParticleSystem> trail = bullet->mFlyEffect;
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail->transform()->parent(), bullet->transform());
  EXPECT_EQ(trail->startColor, engine::Color(0, 1, 0, 1));
  // The wall's face at 4.5 is met in the third frame, at 4.69 units.
  Frames(4);
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail->transform()->parent(), nullptr);
  EXPECT_FALSE(trail->isPlaying());
  Seconds(2.9f);
  EXPECT_TRUE(trail);
  Seconds(0.2f);
  EXPECT_FALSE(trail);
}

TEST_F(BulletTest, BulletsEndSilentlyAtTheirRangeAndAtOnceWithoutSpeed) {
  const engine::Ref<Bullet> straight = Fire({0, 0, 0}, {1, 0, 0});
  Frames(31);  // 1.5625 units a frame: 48.4 units
  EXPECT_TRUE(straight);
  // The 34 frames make 53.1 units, past the range of 50 that frame 32 would reach exactly.
  Frames(3);
  EXPECT_FALSE(straight);

  Bullet* still = Bullet::Create();
  still->Shoot({0, 0, 0}, {1, 0, 0}, 1, engine::Color(1), nullptr, "", 0);
  still->speed = 0;
  const engine::Ref<Bullet> kept = still;
  Frames(1);
  EXPECT_FALSE(kept);
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(hits_.empty());
}

TEST_F(BulletTest, ABallisticBulletFallsFacingItsVelocityUntilItsPathPassesItsRange) {
  Bullet* bullet = Bullet::Create();
  bullet->ShootByPhysics({0, 10, 0}, {0, 0, 8}, 1, engine::Color(1), nullptr);
  const engine::Ref<Bullet> kept = bullet;
  Seconds(1);
  // The checks below read through the raw pointer, so the test must stop here if the bullet has
  // gone.
  ASSERT_TRUE(kept);
  EXPECT_LT(bullet->transform()->position().y, 7);
  EXPECT_LT(bullet->transform()->forward().y, -0.5f);
  Seconds(4);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(hits_.empty());
}

TEST_F(BulletTest, ABallisticBulletMeetsAThinTargetWhereverItsPhysicsStepsFall) {
  // Launch heights that put the target at every phase of the physics steps.
  for (const float height : {2.0f, 2.1f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f, 2.7f, 2.8f, 2.9f}) {
    SCOPED_TRACE(height);
    hits_.clear();
    engine::GameObject* slab = Target("slab", {0, 0, 0})->gameObject();
    // At 20 units a second a frame of 1/64 s covers 0.31 units, six times the slab's thickness.
    slab->GetComponent<engine::BoxCollider>()->SetSize({4, 0.05f, 4});
    Bullet* bullet = Bullet::Create();
    bullet->ShootByPhysics({0, height, 0}, {0, -20, 0}, 1, engine::Color(1), nullptr);
    Seconds(0.5f);
    EXPECT_EQ(hits_, (std::vector<std::pair<std::string, int32_t>>{{"slab", 1}}));
    // Destruction waits for the end of the frame, so one more frame clears this slab before the
    // next height adds its own.
    engine::Destroy(slab);
    Frames(1);
  }
}

}  // namespace
