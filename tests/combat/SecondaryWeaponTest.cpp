// The mortar and the drone, driven as the level drives them: created from
// their table rows beside a hero, touched and released, with their aim point
// written every frame.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/SecondaryWeapon.h"
#include "combat/SecondaryWeaponBomb.h"
#include "combat/SecondaryWeaponUAV.h"
#include "data/ConfigManager.h"
#include "data/TableText.h"
#include "combat/SplatManager.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "support/MeshFixtures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/combat/ProjectileFixture.h"

using engine::Vector3;
using BombObject = SecondaryWeaponBomb::SecondaryWeaponBombObject;

namespace {

// Adds to the firing range a hero for the weapon to accompany, a way to make a weapon from a table
// row, and counters for live bombs and for hits by target name.
class SecondaryWeaponTest : public ProjectileFixture {
 protected:
  void SetUp() override {
    ProjectileFixture::SetUp();
    // The tables must be loaded before Make() can look up a row.
    ConfigManager::Initialize();
    hero_ = engine::GameObject::Create("hero")->transform();
  }

  // The row's weapon with attack, attack distance, attack rate and damage range.
  SecondaryWeapon* Make(const char* key, const std::string& values) {
    const auto row = SecondaryWeaponTemplate::Tem(key);
    // The fixture owns the attributes and the weapon is handed a plain pointer. A second Make()
    // frees the set given to the first weapon, so a case should work with one weapon at a time.
    set_ = std::make_unique<AttributeSet>();
    // The appended zero fills one more slot after the four values a case gives: "30,8,2,1.5" is
    // read as "30,8,2,1.5,0".
    set_->InitSlots(row->attributeSetList, values + ",0", "test values");
    return SecondaryWeapon::Create(row, set_.get(), {1, 0, 0, 1}, hero_);
  }

  static int Bombs() {
    int count = 0;
    // Walks the scene from its roots because a bomb starts under a parent and later flies free
    // with none; inactive objects are included.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->rootObjects())
      count += static_cast<int>(root->GetComponentsInChildren<BombObject>(true).size());
    return count;
  }

  int HitsOn(const std::string& name) const {
    int count = 0;
    for (const auto& hit : hits_) count += hit.first == name ? 1 : 0;
    return count;
  }

  testsupport::PlainMonster* Monster(const char* name, const Vector3& at) {
    auto* monster = Box(name, at, Vector3(1), 8)->AddComponent<testsupport::PlainMonster>();
    // Far more than the 30 a shot takes, so the monster outlives the case.
    monster->SetHp(100000);
    return monster;
  }

  engine::Transform* hero_ = nullptr;
  std::unique_ptr<AttributeSet> set_;
};

TEST_F(SecondaryWeaponTest, AMortarLaunchesABombEveryAttackPeriodOnlyWhileAFingerIsHeld) {
  auto* mortar = dynamic_cast<SecondaryWeaponBomb*>(Make("2001", "30,8,2,1.5"));
  ASSERT_NE(mortar, nullptr);
  mortar->targetPoint = {0, 0, 10};
  Frames(64);
  EXPECT_EQ(Bombs(), 0);  // idle until the first touch

  mortar->StartManualAttack();
  Frames(1);  // the change of state
  Frames(1);
  EXPECT_EQ(Bombs(), 1);
  // The rate of 2 puts launches 32 frames apart. Counted from the first bomb, the second and third
  // come at 32 and 64, and the fourth would be due at 96, just past these 94 frames.
  Frames(64 + 30);  // 1.5 s: a bomb every 0.5 s
  EXPECT_EQ(Bombs(), 3);
  mortar->StopManualAttack();
  Frames(64);
  // By now 158 frames have passed since the first bomb, short of its 3 s (192 frames), so the
  // count is not lowered by one blowing up.
  EXPECT_EQ(Bombs(), 3);
}

TEST_F(SecondaryWeaponTest, ABombThatTouchesNothingBlowsUpFacingUpThreeSecondsAfterItWasMade) {
  auto* mortar = dynamic_cast<SecondaryWeaponBomb*>(Make("2001", "30,8,2,1.5"));
  BombObject* bomb = BombObject::Create(mortar->mBomb.Get(), 30, 1.5f, {1, 0, 0, 1}, {0, 0, 10});
  ASSERT_NE(bomb, nullptr);
  EXPECT_TRUE(bomb->gameObject()->activeSelf());
  // At 64 frames a second the fuse of 3 s ends at frame 192: 190 stops just short of it, and the 3
  // further frames go just past it.
  Frames(190);
  ASSERT_EQ(Bombs(), 1);
  EXPECT_EQ(bomb->transform()->parent(), nullptr);  // slid out and flying
  EXPECT_EQ(engine::GameObject::Find("boom_assist_weapon01"), nullptr);
  Frames(3);
  EXPECT_EQ(Bombs(), 0);
  engine::GameObject* blast = engine::GameObject::Find("boom_assist_weapon01");
  ASSERT_NE(blast, nullptr);
  EXPECT_NEAR(blast->transform()->forward().y, 1, 1e-4f);
}

TEST_F(SecondaryWeaponTest, ABombBlowsUpOnTheGroundItLandsOn) {
  // Its top is at -1.5 + 0.5 = -1, which is why the blast must lie below 0 but not lower than
  // -1.05.
  Box("ground", {0, -1.5f, 0}, {200, 1, 200}, 0);
  auto* mortar = dynamic_cast<SecondaryWeaponBomb*>(Make("2001", "30,8,2,1.5"));
  BombObject::Create(mortar->mBomb.Get(), 30, 1.5f, {1, 0, 0, 1}, {0, 0, 10});
  // Half a second less than the fuse, so a bomb that is gone by now was set off by the ground.
  Seconds(2.5f);
  EXPECT_EQ(Bombs(), 0);
  engine::GameObject* blast = engine::GameObject::Find("boom_assist_weapon01");
  ASSERT_NE(blast, nullptr);
  EXPECT_GT(blast->transform()->forward().y, 0.99f);
  EXPECT_LT(blast->transform()->position().y, 0);  // on the ground, before its fuse ran out
  EXPECT_GT(blast->transform()->position().y, -1.05f);
}

TEST_F(SecondaryWeaponTest, ABlastHitsEachColliderInRangeOnceAndHappensOnce) {
  auto* mortar = dynamic_cast<SecondaryWeaponBomb*>(Make("2001", "30,8,2,1.5"));
  BombObject* bomb = BombObject::Create(mortar->mBomb.Get(), 30, 1.5f, {1, 0, 0, 1}, {0, 0, 10});
  const Vector3 at = bomb->transform()->position();
  // The first three targets are all 1 away, inside the range of 1.5, and differ in layer: 8 and 0
  // are hit, 9 is not. The last is on layer 8 but 4 away, so distance alone spares it.
  Target("near", at + Vector3(1, 0, 0));
  Target("crate", at + Vector3(0, 0, -1), 0);
  Target("hero side", at + Vector3(0, 1, 0), 9);
  Target("far", at + Vector3(4, 0, 0));
  bomb->ExcuteBomb(engine::kUp);
  // The second call comes before any frame has run, while the bomb object still exists, and must
  // add no hits.
  bomb->ExcuteBomb(engine::kUp);
  EXPECT_EQ(HitsOn("near"), 1);
  EXPECT_EQ(HitsOn("crate"), 1);
  EXPECT_EQ(HitsOn("hero side"), 0);
  EXPECT_EQ(HitsOn("far"), 0);
  Frames(1);
  EXPECT_EQ(Bombs(), 0);
}

TEST_F(SecondaryWeaponTest, ABlastPaintsTheSameSplatWhateverItsDamageRange) {
  engine::GameObject* floor = engine::GameObject::Create("floor");
  // The splat needs a surface with a mesh, a renderer using the splat shader and a collider; the
  // layer it paints is read back from this renderer's material.
  floor->AddComponent<engine::MeshFilter>()->mesh = testsupport::Square(20);
  floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      std::make_shared<engine::Material>(SplatManager::kRenderedShader));
  floor->AddComponent<engine::MeshCollider>();
  auto* mortar = dynamic_cast<SecondaryWeaponBomb*>(Make("2001", "30,8,2,1.5"));
  // One blast on each side of the floor's middle, so each can be measured in its own half of the
  // layer. The ranges differ eightfold.
  const struct {
    float x, range;
  } blasts[] = {{-5, 0.5f}, {5, 4}};
  for (const auto& blast : blasts) {
    BombObject* bomb = BombObject::Create(mortar->mBomb.Get(), 30, blast.range, {1, 0, 0, 1}, {0, 0, 10});
    bomb->transform()->SetPosition({blast.x, 0.5f, 0});
    bomb->ExcuteBomb(engine::kUp);
  }
  Seconds(1);  // the splats have grown in

  const auto* layer = floor->GetComponent<engine::MeshRenderer>()->material()->GetTexture("_AppendTex").get();
  ASSERT_NE(layer, nullptr);
  // Painted pixels: a splat's area does not depend on its random turn.
  const auto area = [layer](int from, int to) {
    int painted = 0;
    for (int y = 0; y < layer->height(); ++y)
      for (int x = from; x < to; ++x) painted += layer->GetPixel(x, y) != engine::Color(1) ? 1 : 0;
    return static_cast<float>(painted);
  };
  // A splat is a quarter of the layer's side across. Were RT_SIZE 1000, that would be 250 pixels,
  // and the painted area would have to lie above 15625 and at most 62500.
  const float side = 0.25f * SplatManager::RT_SIZE;
  const float small = area(0, layer->width() / 2);
  const float large = area(layer->width() / 2, layer->width());
  EXPECT_GT(small, 0.25f * side * side);
  EXPECT_LE(small, side * side);
  // If the splat grew with the range, the ratio would be near 8 * 8 = 64 instead of 1.
  EXPECT_NEAR(large / small, 1, 0.1f);
}

TEST_F(SecondaryWeaponTest, ABombMadeWhileTimeStandsStillMeasuresNoVelocity) {
  auto* mortar = dynamic_cast<SecondaryWeaponBomb*>(Make("2001", "30,8,2,1.5"));
  // With time stopped a frame lasts zero seconds, so dividing a movement by it would give no
  // usable number. The velocity has to stay zero, or a NaN would spread to the position checked
  // below.
  engine::Time::SetTimeScale(0);
  BombObject* bomb = BombObject::Create(mortar->mBomb.Get(), 30, 1.5f, {1, 0, 0, 1}, {0, 0, 10});
  Frames(3);
  EXPECT_EQ(bomb->mVelocity, Vector3(0));
  engine::Time::SetTimeScale(1);
  Seconds(0.5f);
  EXPECT_FALSE(std::isnan(bomb->transform()->position().x));
  EXPECT_EQ(bomb->transform()->parent(), nullptr);
}

TEST_F(SecondaryWeaponTest, ADroneFiresNothingUntilTheFirstTouchThenKeepsFiring) {
  Monster("monster", {-0.9f, 2.6f, 6});
  SecondaryWeapon* drone = Make("2002", "30,8,4,0");
  ASSERT_NE(dynamic_cast<SecondaryWeaponUAV*>(drone), nullptr);
  Seconds(1);
  EXPECT_EQ(HitsOn("monster"), 0);

  drone->StartManualAttack();
  Seconds(1);
  const int whileHeld = HitsOn("monster");
  // A rate of 4 allows about four shots in the second; asking for two leaves time to turn to the
  // monster and for the shots to arrive.
  EXPECT_GE(whileHeld, 2);
  drone->StopManualAttack();
  Seconds(1);
  // Unlike the mortar, the drone goes on firing after the finger is lifted.
  EXPECT_GE(HitsOn("monster") - whileHeld, 3);
  for (const auto& hit : hits_) EXPECT_EQ(hit.second, 30);
}

TEST_F(SecondaryWeaponTest, ADroneTakesTheNearestMonsterInRangeAndReplacesOneThatLeavesOrDies) {
  // Successive choices: each later monster is picked once the one before it has left or been
  // destroyed, though all three are in range from the start.
  auto* near = Monster("near", {-0.9f, 2.6f, 4});
  auto* far = Monster("far", {-0.9f, 2.6f, -6});
  auto* farthest = Monster("farthest", {6.1f, 2.6f, 0.2f});
  auto* drone = dynamic_cast<SecondaryWeaponUAV*>(Make("2002", "30,8,4,0"));
  drone->StartManualAttack();
  Frames(2);
  EXPECT_EQ(drone->mAttackTarget.Get(), near);

  // Still alive but beyond the attack distance of 8, so it is given up for its distance alone.
  near->transform()->SetPosition({-0.9f, 2.6f, 20});
  Frames(20);  // within one scan period
  EXPECT_EQ(drone->mAttackTarget.Get(), far);

  engine::DestroyImmediate(far->gameObject());
  Frames(20);
  EXPECT_EQ(drone->mAttackTarget.Get(), farthest);

  farthest->transform()->SetPosition({30, 2.6f, 0});
  Frames(20);
  EXPECT_EQ(drone->mAttackTarget.Get(), nullptr);
  // Nothing in range: a slow spin.
  const float before = drone->transform()->eulerAngles().y;
  Frames(64);
  // Adding 360 before the remainder keeps the turn positive across the wrap: from 350 to 15
  // degrees gives 15 - 350 + 360 = 25. Over 64 frames that is 25 degrees a second.
  EXPECT_NEAR(std::fmod(drone->transform()->eulerAngles().y - before + 360, 360), 25, 0.5f);
}

TEST_F(SecondaryWeaponTest, ADroneTurnsToItsTargetAndPitchesItsBarrelDown) {
  Monster("below", {4, 0, 4});
  auto* drone = dynamic_cast<SecondaryWeaponUAV*>(Make("2002", "30,8,4,0"));
  // A release with no touch before it; the drone has to aim all the same.
  drone->StopManualAttack();
  Seconds(2);
  const Vector3 toTarget = glm::normalize(Vector3(4, 0, 4) - drone->mMuzzle->position());
  // Measured from the muzzle, not the drone's centre; a dot product above 0.99 means within about
  // 8 degrees, in heading and pitch together.
  EXPECT_GT(glm::dot(drone->mMuzzle->forward(), toTarget), 0.99f);
}

TEST_F(SecondaryWeaponTest, AnAttackRateOfZeroFiresAtTheLeastRateAndSaysSoOnce) {
  Monster("monster", {-0.9f, 2.6f, 6});
  SecondaryWeapon* drone = Make("2002", "30,8,0,0");
  drone->StartManualAttack();
  Seconds(2);
  // The zero is raised to 0.1 shots a second, a period of 10 s, so two seconds hold one shot at
  // most.
  EXPECT_LE(hits_.size(), 1u) << "one shot each 10 s";
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "item 3 (atk_hz): '0' is below the least sound value 0.1"));
}

TEST_F(SecondaryWeaponTest, ARowOfNoKnownKindMakesNoWeaponAndSaysSoOnce) {
  std::string text = ConfigManager::GetConfigText("SecondaryWeaponTemplate");
  const std::string first(TableText::Records(text).front());
  std::string odd = first;
  // Relies on the record opening with its four-character key.
  odd.replace(0, 4, "2999");
  // The ten characters replaced are the word and the separators on both sides, which leaves an
  // empty field in its place. The first record must be a bomb's: if the text is not found, replace
  // throws.
  odd.replace(odd.find("%^%bomb%^%"), 10, "%^%%^%");
  SecondaryWeaponTemplate::SetSerializeCsv(text + std::string(TableText::kRecordSeparator) + odd);
  EXPECT_EQ(Make("2999", "30,8,2,1.5"), nullptr);
  // Asked for twice on purpose: both calls return null, but the error is logged once.
  EXPECT_EQ(Make("2999", "30,8,2,1.5"), nullptr);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 1);
  // The odd row was appended to the original text, so the sound rows must still make weapons.
  EXPECT_NE(Make("2001", "30,8,2,1.5"), nullptr);
}

}  // namespace
