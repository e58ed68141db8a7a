/*
 * Steps the bomb, the manhole and the spray through simulated time and checks when they go off,
 * whom they hurt and when they return to rest. A test places a prop and some plain targets,
 * strikes the prop through BeAttack or a real bullet, then advances the clock to just before and
 * just after an expected moment. Hits come back through Entity::onBeAttack, which the fixture sums
 * per object name, so the targets in one test need distinct names.
 */
#include <map>
#include <string>
#include <vector>

#include "combat/Bullet.h"
#include "combat/InteractiveBomb.h"
#include "combat/InteractiveManhole.h"
#include "combat/InteractiveSpray.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "shell/TovUtils.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class HazardPropsTest : public testsupport::EngineTest {
 protected:
  // The application that the game state reports through would otherwise
  // load the game's first scene over this one.
  void EngineStarted() override { GameApplication::StartupScene = ""; }

  void SetUp() override {
    EngineTest::SetUp();
    GameManager::Init();
    LevelManager::instance().SetLevelIndex(1);  // monsterHPfactor 1.2
    // Indexing creates the entry on the first event, even for a hit of 0, so a count of 0 means
    // that no hit was reported at all.
    Entity::onBeAttack.Add(this, [this](int32_t atk, Entity* e) { damage_[e->name()] += atk; });
  }

  // Something that can be hit, with a body on a layer.
  static void Target(const char* name, const Vector3& at, int layer) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.5f));
    o->AddComponent<testsupport::PlainEntity>();
  }

  template <typename T>
  static T* Place(const char* name) {
    return TovUtils::Instantiate(std::string("Entities/MapElement/Interactive/") + name)->GetComponent<T>();
  }

  std::map<std::string, int> damage_;
};

TEST_F(HazardPropsTest, TheThirdHitBlowsTheBombUpAroundItAndItGrowsBack) {
  auto* bomb = Place<InteractiveBomb>("Bomb");
  engine::Transform* bone = bomb->mAnimationBonePoint.Get();
  ASSERT_NE(bone, nullptr);
  // The hero stands 1 away, nearer than the scenery and the monster at 1.5, so only its layer can
  // spare it. The far target shares the scenery's layer, so only its distance can.
  Target("scenery", {1.5f, 0.5f, 0}, 0);
  Target("monster", {0, 0.5f, -1.5f}, 8);
  Target("hero", {0, 0.5f, 1}, 9);  // not on the blast's layers
  Target("far", {4, 0.5f, 0}, 0);

  bomb->BeAttack(1);
  bomb->BeAttack(1);
  // Growth multiplies: 1.3 x 1.3 = 1.69 after two hits.
  EXPECT_NEAR(bone->localScale().x, 1.69f, 1e-4);
  EXPECT_TRUE(bomb->canComboHit());
  bomb->BeAttack(1);
  EXPECT_FALSE(bomb->canComboHit());
  // The pulses last 0.45 s, so this stops just short of the blast and the next step, at 0.5625 s,
  // lands just past it.
  Seconds(0.4375f);  // pulsing, 6 x 0.075 s
  EXPECT_TRUE(bone->gameObject()->activeSelf());
  EXPECT_EQ(damage_.count("scenery"), 0u);
  Seconds(0.125f);
  EXPECT_FALSE(bone->gameObject()->activeSelf());
  // Comparing the whole map also proves that the hero and the far target have no entry, and that
  // the blast adds nothing to the bomb's own 1 + 1 + 1.
  EXPECT_EQ(damage_, (std::map<std::string, int>{{"Bomb", 3}, {"scenery", 120}, {"monster", 120}}));
  EXPECT_NE(GameObject::Find("hiddenprops_boombreak"), nullptr);

  bomb->BeAttack(1);  // hidden: only the event
  EXPECT_EQ(bomb->mHitTimes, 3);
  EXPECT_EQ(damage_["Bomb"], 4);
  Seconds(5);
  EXPECT_TRUE(bone->gameObject()->activeSelf());
  Seconds(0.625f);
  EXPECT_EQ(bone->localScale(), Vector3(1));
  EXPECT_EQ(bomb->mHitTimes, 0);
}

TEST_F(HazardPropsTest, EachHitKeepsTheManholeHurtingForItsDuration) {
  auto* manhole = Place<InteractiveManhole>("Manhole");
  auto* lid = manhole->GetComponentInChildren<engine::Animator>();
  Target("monster", {0, 1, 0}, 8);
  Target("beside", {2, 1, 0}, 8);
  manhole->BeAttack(0);
  EXPECT_TRUE(manhole->mIsAttacking);
  Seconds(0.25f);
  EXPECT_TRUE(lid->GetCurrentAnimatorStateInfo(0).IsName("open"));
  EXPECT_EQ(damage_["monster"], 0);  // the first tick comes after 0.3 s
  Seconds(0.0625f);
  EXPECT_EQ(damage_["monster"], 120);
  EXPECT_EQ(damage_.count("beside"), 0u);

  Seconds(8.6875f);  // 9 s after the first hit
  // The second hit restarts the 10 s instead of adding to them: the manhole is still attacking
  // 9.9375 s later and has stopped at 10.0625 s, about 19 s after the first hit.
  manhole->BeAttack(1);
  Seconds(9.9375f);
  EXPECT_TRUE(manhole->mIsAttacking);
  const int dealt = damage_["monster"];
  Seconds(0.125f);
  EXPECT_FALSE(manhole->mIsAttacking);
  Seconds(1);
  EXPECT_EQ(damage_["monster"], dealt);
  EXPECT_TRUE(lid->GetCurrentAnimatorStateInfo(0).IsName("closed"));
}

// The bullets at the scene root that the spray fired, in firing order.
std::vector<Bullet*> SprayBullets(const InteractiveSpray* spray) {
  std::vector<Bullet*> found;
  // Matching the attacker leaves out the hero's shot. Callers pair the result with mMuzzles by
  // index, so the order of the root objects matters.
  for (GameObject* o : engine::SceneManager::GetActiveScene()->rootObjects())
    if (auto* bullet = o->GetComponent<Bullet>(); bullet && bullet->attacker() == spray) found.push_back(bullet);
  return found;
}

TEST_F(HazardPropsTest, AHitSprayLobsAVolleyFromEachMuzzleUntilItsDurationEnds) {
  auto* spray = Place<InteractiveSpray>("Spray");
  auto* animator = spray->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(spray->gameObject()->layer(), GameManager::Layer_Player);
  EXPECT_EQ(spray->atk, 120);
  for (const auto& muzzle : spray->mMuzzles) ASSERT_NE(muzzle.Get(), nullptr);
  Target("ground", {0, -0.5f, 0}, 8);
  // With its centre at y -0.5 and a height of 1, the ground has its top at y 0.
  GameObject::Find("ground")->GetComponent<engine::BoxCollider>()->SetSize({30, 1, 30});
  Target("hero", {0, 0.5f, -3}, 9);
  EXPECT_TRUE(spray->canComboHit());

  // A shot from the player's side reaches the spray through its body.
  Bullet* shot = Bullet::Create();
  shot->Shoot({0, 0.5f, -1}, {0, 0, 1}, 7, engine::Color(1, 0, 0, 1),
              GameObject::Find("hero")->GetComponent<Entity>(), "", 0);
  Frames(1);
  EXPECT_EQ(damage_["Spray"], 7);
  EXPECT_TRUE(spray->mIsAttacking);
  EXPECT_FALSE(spray->canComboHit());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("open"));

  Seconds(0.25f);
  EXPECT_TRUE(SprayBullets(spray).empty());  // the first volley comes after 0.3 s
  Seconds(0.0625f);
  const std::vector<Bullet*> volley = SprayBullets(spray);
  ASSERT_EQ(volley.size(), 3u);
  for (size_t i = 0; i < volley.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::Transform* muzzle = spray->mMuzzles[i].Get();
    EXPECT_EQ(volley[i]->atk(), 120);
    EXPECT_EQ(volley[i]->color(), spray->mainColor());
    EXPECT_FALSE(volley[i]->needHitSoundEffect);
    ASSERT_NE(volley[i]->mRigidbody.Get(), nullptr);
    const Vector3 velocity = volley[i]->mRigidbody->velocity();
    EXPECT_GE(glm::length(velocity), 2 - 1e-3f);
    EXPECT_LE(glm::length(velocity), 8 + 1e-3f);
    // A cosine of 0.98 allows about 11 degrees off the muzzle's direction.
    EXPECT_GT(glm::dot(glm::normalize(velocity), muzzle->forward()), 0.98f);
    EXPECT_LT(glm::distance(volley[i]->transform()->position(), muzzle->position()), 0.5f);
  }

  Seconds(2);
  EXPECT_GT(damage_["ground"], 0);
  // Whole multiples of 120 show that the ground was struck by volley bullets alone; the hero's
  // shot of 7 would leave a remainder.
  EXPECT_EQ(damage_["ground"] % 120, 0);
  EXPECT_EQ(damage_["Spray"], 7);  // its own bullets pass it
  EXPECT_EQ(damage_.count("hero"), 0u);

  Seconds(7.5f);  // 9.8 s after the hit
  EXPECT_TRUE(spray->mIsAttacking);
  Seconds(0.25f);
  EXPECT_FALSE(spray->mIsAttacking);
  EXPECT_TRUE(spray->canComboHit());
  // Leaves time for the closing animation and for the last bullets in flight to disappear.
  Seconds(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("close"));
  EXPECT_TRUE(SprayBullets(spray).empty());
}

}  // namespace
