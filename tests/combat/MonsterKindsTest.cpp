/*
 * Puts single monsters of different kinds before a hero and checks what sets each kind apart: the
 * bomber's fuse and blast, the sniper's sight line, the slime's paint and the umbrella's splats.
 * The base fixture supplies the floor, the navigation mesh and the record of accepted hits. Many
 * tests step frame by frame and note the time at which a state or effect first appears, then
 * compare those times. Monsters walk and strike on their own, so loops that wait for them have a
 * frame limit.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "combat/Bullet.h"
#include "combat/MonsterBomber.h"
#include "combat/MonsterSlime.h"
#include "combat/MonsterSniper.h"
#include "combat/SplatAnimatedNode.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "tests/combat/MonsterFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

class MonsterKindsTest : public MonsterFixture {
 protected:
  static int CountOf(const char* name) {
    int count = 0;
    // Looks at root objects alone; an effect parented to something else is not counted, and the
    // umbrella test depends on that.
    for (GameObject* root : engine::SceneManager::GetActiveScene()->rootObjects())
      count += root->name() == name ? 1 : 0;
    return count;
  }

  static float Flat(const Vector3& a, const Vector3& b) { return glm::distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }
};

TEST_F(MonsterKindsTest, ABomberReachingTheHeroBlowsUpAfterItsFuseAndSweepsAwayTheMonstersAround) {
  Player* hero = Hero({6, 0, 0});
  auto* bomber = dynamic_cast<MonsterBomber*>(Spawn("1003", {0, 0, 0}));  // blast radius 3
  const int32_t blastATK = MonsterTemplate::Tem("1003")->ATK;
  ASSERT_NE(bomber, nullptr);
  // A bomber starts squashed flat with its body collider off, and has its full size and collider
  // after 1.1 s.
  EXPECT_EQ(bomber->rootNode()->localScale(), Vector3(2, 0.15f, 2));
  EXPECT_FALSE(bomber->mBodyCollider->enabled());
  const Ref<Monster> near = Spawn("1002", {2.5f, 0, 2});  // snipers stand where they are put
  const Ref<Monster> far = Spawn("1002", {-8, 0, 0});
  int explosions = 0;
  MonsterBomber::onSelfDestroy.Add(this, [&] { ++explosions; });
  int nearRemoved = 0;
  near->onDestroyed.Add(this, [&](Entity*) { ++nearRemoved; });
  // Two references because the two end at different times: the monster component goes with the
  // blast, while its object stays as remains for about two seconds.
  const Ref<GameObject> body = bomber->gameObject();
  const Ref<MonsterBomber> alive = bomber;

  Seconds(1.1f);
  EXPECT_EQ(bomber->rootNode()->localScale(), Vector3(1));
  EXPECT_TRUE(bomber->mBodyCollider->enabled());
  float fuseLit = -1, blast = -1;
  // Runs for at most 12 s and stops once the component is gone. The check of alive stands before
  // StateOf, so the plain pointer is not followed after the blast.
  for (int frame = 0; frame < 64 * 12 && alive; ++frame) {
    Frames(1);
    if (fuseLit < 0 && alive && StateOf(bomber) == "death") fuseLit = engine::Time::time();
    if (blast < 0 && explosions > 0) blast = engine::Time::time();
  }
  ASSERT_GT(fuseLit, 0);
  ASSERT_GT(blast, 0);
  // Both times are read after a frame has run, hence the allowance of two frames around the fuse
  // of 0.65 s.
  EXPECT_NEAR(blast - fuseLit, 0.65f, 2 * kDt);
  EXPECT_EQ(explosions, 1);
  // The blast is told from other hits by its value, the full attack of the row.
  const int bigHits =
      static_cast<int>(std::count_if(hits_.begin(), hits_.end(), [&](const auto& h) { return h.second == blastATK; }));
  EXPECT_EQ(bigHits, 1);  // the blast, never a strike
  EXPECT_FALSE(near);
  EXPECT_EQ(nearRemoved, 1);
  EXPECT_TRUE(far);
  EXPECT_EQ(HitsOn("sniper"), 0);  // swept away without damage
  // The pointer may be stale here and is only compared, not followed.
  EXPECT_TRUE(std::none_of(Entity::entities.begin(), Entity::entities.end(),
                           [&](const Ref<Entity>& e) { return e.Get() == bomber; }));
  ASSERT_TRUE(body);  // the remains stay a little
  EXPECT_FALSE(TovUtils::FindGameObjectByNameInAllChildren(body.Get(), "body")->activeSelf());
  EXPECT_TRUE(TovUtils::FindGameObjectByNameInAllChildren(body.Get(), "Sphere02")->activeSelf());
  EXPECT_EQ(CountOf("boom_ball"), 1);
  Seconds(2.1f);
  EXPECT_FALSE(body);
  (void)hero;
}

TEST_F(MonsterKindsTest, ABomberKilledByFireStillExplodes) {
  Hero({20, 0, 0});
  Monster* bomber = Spawn("1003", {0, 0, 0});
  int explosions = 0;
  MonsterBomber::onSelfDestroy.Add(this, [&] { ++explosions; });
  Seconds(1.5f);
  bomber->BeAttack(1000);
  // The killing hit lights the same fuse of 0.65 s: nothing has happened at 0.5 s, and at 0.8 s
  // the bomber has exploded. The hit in between is not accepted, so its count stays at 1.
  Seconds(0.5f);
  EXPECT_EQ(explosions, 0);
  bomber->BeAttack(10);  // nothing left to hit
  Seconds(0.3f);
  EXPECT_EQ(explosions, 1);
  EXPECT_EQ(HitsOn("bomber"), 1);
  EXPECT_EQ(HitsOn("hero"), 0);  // out of reach

  // One never built from a row blows up harmlessly.
  auto* bare = GameObject::Create("bare")->AddComponent<MonsterBomber>();
  bare->SetHp(1);
  bare->BeAttack(5);
  Seconds(1);
  EXPECT_EQ(explosions, 2);
}

TEST_F(MonsterKindsTest, ASniperStandsShowsItsSightLineInTheLastThreeSecondsAndShoots) {
  Hero({10, 0, 0});
  auto* sniper = dynamic_cast<MonsterSniper*>(
      Spawn(Variant("1002", [](MonsterTemplate& r) { r.attackInterval = 5; }), {0, 0, 0}));
  ASSERT_NE(sniper, nullptr);
  ASSERT_TRUE(sniper->mSightLine);
  ASSERT_TRUE(sniper->mEffect);
  const Vector3 stand = sniper->transform()->position();
  float firstShown = -1, shot = -1;
  // Six seconds hold one shot, as the next would come at 10 s.
  for (int frame = 0; frame < 64 * 6; ++frame) {
    Frames(1);
    if (firstShown < 0 && sniper->mEffect->activeSelf()) firstShown = engine::Time::time();
    if (shot < 0 && StateOf(sniper) == "attack") shot = engine::Time::time();
  }
  // With an interval of 5 s the last three seconds begin at 2. The times are absolute, so the
  // sniper has to be spawned before any frame has run.
  EXPECT_NEAR(firstShown, 2, 2 * kDt);
  EXPECT_NEAR(shot, 5, 2 * kDt);
  EXPECT_FALSE(sniper->mEffect->activeSelf());  // hidden once it fired
  EXPECT_EQ(sniper->mSightLine->GetPosition(1), Vector3(0));
  EXPECT_EQ(HitsOn("hero"), 1);
  EXPECT_EQ(hits_.front().second, MonsterTemplate::Tem("1002")->ATK);
  EXPECT_EQ(sniper->transform()->position(), stand);
  // A product of 0.99 allows about 8 degrees between its heading and the hero.
  EXPECT_GT(glm::dot(sniper->transform()->forward(), Vector3(1, 0, 0)), 0.99f);  // it faces the hero
}

TEST_F(MonsterKindsTest, ASniperOutOfReachNeverMovesAndAWallEndsItsSightLine) {
  Player* hero = Hero({30, 0, 0});
  auto* sniper = dynamic_cast<MonsterSniper*>(Spawn("1002", {0, 0, 0}));  // reach 20
  const Vector3 stand = sniper->transform()->position();
  Seconds(8);
  EXPECT_EQ(sniper->transform()->position(), stand);
  EXPECT_EQ(HitsOn("hero"), 0);
  EXPECT_FALSE(sniper->mEffect->activeSelf());

  GameObject* wall = GameObject::Create("wall");
  wall->transform()->SetPosition({5, 1, 0});
  wall->AddComponent<engine::BoxCollider>()->SetSize({1, 4, 4});
  // Brings the hero within reach but behind the wall, so the line must stop short of the hero.
  hero->transform()->SetPosition({10, 0, 0});
  for (int frame = 0; frame < 64 * 4 && !sniper->mEffect->activeSelf(); ++frame) Frames(1);
  ASSERT_TRUE(sniper->mEffect->activeSelf());
  EXPECT_EQ(sniper->mSightLine->GetPosition(0), sniper->mMuzzle->position());
  // The wall is 1 wide and centred at x = 5, so the face toward the sniper lies at 4.5.
  EXPECT_NEAR(sniper->mSightLine->GetPosition(1).x, 4.5f, 1e-3f);
}

TEST_F(MonsterKindsTest, ASlimePaintsInItsBodyColourDarkenedWithFullAlpha) {
  auto* slime = dynamic_cast<MonsterSlime*>(Spawn("1005", {0, 0, 0}));
  ASSERT_NE(slime, nullptr);
  auto* body = TovUtils::FindComponent<engine::SkinnedMeshRenderer>(slime->gameObject(), "body");
  // The expected paint is worked out from the material: a channel of 0.8 becomes 0.6, while alpha
  // is set to 1 whatever the material holds.
  const engine::Color own = body->sharedMaterial()->GetColor("_Color");
  const engine::Color expected(own.r * 0.75f, own.g * 0.75f, own.b * 0.75f, 1);
  EXPECT_EQ(slime->bodyColor(), expected);
  ASSERT_TRUE(slime->mMoveEffect);
  EXPECT_EQ(slime->mMoveEffect->startColor, expected);
  // The trail is still while there is no hero to walk to, and plays once the slime is moving.
  EXPECT_FALSE(slime->mMoveEffect->isPlaying());
  Hero({10, 0, 0});
  Seconds(2);
  EXPECT_EQ(StateOf(slime), "moving");
  EXPECT_TRUE(slime->mMoveEffect->isPlaying());
}

TEST_F(MonsterKindsTest, AnUmbrellaStrikeSpraysThreeSplatsAhead) {
  Hero({1.5f, 0, 0});
  Monster* umbrella = Spawn("1004", {0, 0, 0});
  int before = -1;
  for (int frame = 0; frame < 64 * 20 && HitsOn("hero") == 0; ++frame) {
    // Counted again before each frame, so when the loop ends the difference is what the frame of
    // the strike added, without older splats.
    before = CountOf("SplatAnimatedNode");
    Frames(1);
  }
  ASSERT_EQ(HitsOn("hero"), 1);
  EXPECT_EQ(CountOf("SplatAnimatedNode") - before, 3);
  EXPECT_EQ(CountOf("gunfire_umbrella"), 0);  // parented to the muzzle
  EXPECT_NE(TovUtils::FindGameObjectByNameInAllChildren(umbrella->gameObject(), "gunfire_umbrella"), nullptr);
}

}  // namespace
