/*
 * Shoots missiles at points and monsters and checks how they steer, blast and end. A test sets the
 * missile's public fields first, then calls Shoot and steps frames. Missiles destroy themselves,
 * so tests that outlast one keep a reference which turns false when it is gone. The arithmetic in
 * the comments rests on 64 frames a second and a flight speed of 16 units a second.
 */
#include <algorithm>
#include <cmath>

#include "combat/Missile.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "tests/combat/ProjectileFixture.h"

using engine::Vector3;
using Hits = std::vector<std::pair<std::string, int32_t>>;

namespace {

class MissileTest : public ProjectileFixture {
 protected:
  // Both vectors must have a length, as a zero one cannot be normalised. The clamp matters for
  // near parallel vectors, where rounding can push the dot product just past 1 and acos would
  // return NaN.
  static float Degrees(const Vector3& a, const Vector3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
  }
};

TEST_F(MissileTest, WithoutATargetAMissileTurnsTowardItsPointWithinItsTurnRate) {
  Missile* missile = Missile::Create("Entities/Missile/AirStrike");
  ASSERT_NE(missile, nullptr);
  missile->point = {30, 0, 0};
  missile->Shoot({0, 0, 0}, {0, 0, 1});
  // The point lies 90 degrees to the side, so the missile needs more than these frames to face it.
  // 37.5 degrees in 0.125 s is a limit of 300 degrees a second.
  Frames(8);  // 0.125 s: a turn of at most 37.5 degrees
  const float turned = Degrees(missile->transform()->forward(), {0, 0, 1});
  EXPECT_GT(turned, 20);
  EXPECT_LE(turned, 37.5f);
  Seconds(1);
  EXPECT_LT(Degrees(missile->transform()->forward(), Vector3(30, 0, 0) - missile->transform()->position()), 1);
}

TEST_F(MissileTest, AMissileWhoseTargetDiesFliesOnAsItWasHeading) {
  auto* monster = Target("monster", {10, 0, 10});
  Missile* missile = Missile::Create("Entities/Missile/AirStrike");
  missile->target = monster;
  missile->Shoot({0, 0, 0}, {0, 0, 1});
  // Four frames allow at most 18.75 of the 45 degrees toward the monster. The missile is still off
  // its line when the monster dies, so any further homing would show as a change of heading.
  Frames(4);
  engine::DestroyImmediate(monster->gameObject());
  const Vector3 heading = missile->transform()->forward();
  Frames(20);
  EXPECT_LT(Degrees(missile->transform()->forward(), heading), 0.5f);
}

TEST_F(MissileTest, AMissileHeadingStraightAtOrSittingOnItsTargetKeepsItsHeading) {
  // The first point lies dead ahead, where no turn axis can be derived, and the second on the
  // missile itself, where there is no direction at all. Speed 0 keeps it sitting there.
  for (const Vector3 point : {Vector3(0, 0, 50), Vector3(0, 0, 0)}) {
    Missile* missile = Missile::Create("Entities/Missile/AirStrike");
    missile->point = point;
    missile->speed = point.z > 0 ? 16 : 0;
    missile->Shoot({0, 0, 0}, {0, 0, 1});
    Frames(5);
    const Vector3 forward = missile->transform()->forward();
    EXPECT_FALSE(std::isnan(forward.x));
    EXPECT_NEAR(forward.z, 1, 1e-5f);
    engine::DestroyImmediate(missile->gameObject());
  }
}

TEST_F(MissileTest, TheBlastHitsGroundAndMonsterCollidersInRangeOnce) {
  Box("ground", {0, -0.5f, 0}, {40, 1, 40}, 0);
  Target("near", {1, 0.5f, 8}, 8);
  Target("prop", {-1, 0.5f, 8}, 0);
  Target("hero", {0, 0.5f, 9}, 9);  // the player's side is never blasted
  Target("far", {8, 0.5f, 8}, 8);
  Missile* missile = Missile::Create("Entities/Missile/AirStrike");
  const engine::Ref<Missile> kept = missile;
  missile->atk = 9;
  missile->damageRange = 2.5f;
  missile->point = {0, 0, 8};
  // Falls at 45 degrees from height 4, which meets the ground at its point. "near" and "prop"
  // stand about 1.1 units from there, within the range of 2.5, while "far" is about 8 away.
  missile->Shoot({0, 4, 4}, glm::normalize(Vector3(0, -1, 1)));
  Seconds(1);
  EXPECT_FALSE(kept);
  // The order in which the blast finds colliders is not part of the test, so the hits are sorted
  // before comparing.
  std::sort(hits_.begin(), hits_.end());
  EXPECT_EQ(hits_, (Hits{{"near", 9}, {"prop", 9}}));
}

TEST_F(MissileTest, TheBlastFacesTheSurfaceAndTheTrailGoesThreeSecondsLater) {
  Box("ground", {0, -0.5f, 0}, {40, 1, 40}, 0);
  Missile* missile = Missile::Create("Entities/Missile/AirStrike");
  missile->trialEffect = "missile_fly_bombing";
  missile->bombEffect = "missile_boom_bombing";
  missile->color = engine::Color(0, 0, 1, 1);
  missile->Shoot({0, 2.1f, 0}, {0, -1, 0});
  // Taken while the missile exists, since the trail outlives it: it starts as a child and is let
  // go at the blast.
  const engine::Ref<engine::Transform> trail = missile->mTrialEffect;
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail->parent(), missile->transform());
  // The fall of 2.1 units takes about 0.13 s, so the blast is over by now while the trail has most
  // of its three seconds left.
  Seconds(0.5f);
  engine::GameObject* blast = engine::GameObject::Find("missile_boom_bombing");
  ASSERT_NE(blast, nullptr);
  EXPECT_NEAR(blast->transform()->position().y, 0, 1e-3f);
  EXPECT_NEAR(blast->transform()->forward().y, 1, 1e-3f);
  EXPECT_EQ(blast->GetComponent<engine::ParticleSystem>()->startColor, engine::Color(0, 0, 1, 1));
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail->parent(), nullptr);
  Seconds(3);
  EXPECT_FALSE(trail);
}

TEST_F(MissileTest, ABlastWithoutRangeDamagesNothingAndAMissileEndsAfterItsRange) {
  Box("ground", {0, -0.5f, 0}, {40, 1, 40}, 0);
  Target("under", {0, 0.5f, 0}, 8);
  Missile* missile = Missile::Create("Entities/Missile/AirStrike");
  const engine::Ref<Missile> blasted = missile;
  // No damage range is set here, so the blast leaves even the monster standing on the point
  // unhurt.
  missile->point = {0, 0, 0};
  missile->Shoot({0, 4.1f, 0}, {0, -1, 0});
  Seconds(1);
  EXPECT_FALSE(blasted);
  EXPECT_TRUE(hits_.empty());

  Missile* lost = Missile::Create("Entities/Missile/AirStrike");
  const engine::Ref<Missile> kept = lost;
  lost->point = {0, 100, 1000};
  lost->Shoot({0, 10, 0}, {0, 0, 1});
  // Alive at 96 units and gone by 104, which brackets the range between the two.
  Seconds(6);  // 96 units
  EXPECT_TRUE(kept);
  Seconds(0.5f);
  EXPECT_FALSE(kept);
}

}  // namespace
