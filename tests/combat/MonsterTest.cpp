/*
 * Spawns monsters from MonsterTemplate rows, runs them through the frame loop and checks what they
 * are built with, how they walk and strike, and what they leave behind when they die. A test gets
 * a monster from the fixture's Spawn, advances time with Frames or Seconds, then reads the state
 * name, the hit points, the recorded hits or the shared Entity::entities list. A killed or
 * destroyed monster goes on the next tick, so a frame must run before the outcome is checked.
 * Splitting also needs a MonsterSpawn node that holds the monster, because the parts are handed to
 * that node.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/MonsterBomber.h"
#include "combat/MonsterLifebar.h"
#include "combat/MonsterMopper.h"
#include "combat/MonsterSlime.h"
#include "combat/MonsterSniper.h"
#include "combat/MonsterUmbrella.h"
#include "data/ConfigManager.h"
#include "data/TableText.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtIK.h"
#include "engine/core/Time.h"
#include "level/workflow/MonsterSpawn.h"
#include "tests/combat/MonsterFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

class MonsterTest : public MonsterFixture {};

TEST_F(MonsterTest, EachRowBuildsItsKindOnTheMonsterLayerWithScaledHitPoints) {
  // Lambdas without captures convert to plain function pointers, so each row can carry its own
  // dynamic_cast. A cast that yields null means the row built another class.
  const struct {
    const char* key;
    bool (*isKind)(Monster*);
    int32_t hp;  // the row's times 1.2
    float scale;
  } cases[] = {
      {"1001", [](Monster* m) { return dynamic_cast<MonsterMopper*>(m) != nullptr; }, 72, 1},
      {"1002", [](Monster* m) { return dynamic_cast<MonsterSniper*>(m) != nullptr; }, 48, 1},
      {"1003", [](Monster* m) { return dynamic_cast<MonsterBomber*>(m) != nullptr; }, 60, 1},
      {"1004", [](Monster* m) { return dynamic_cast<MonsterUmbrella*>(m) != nullptr; }, 96, 1},
      {"1005", [](Monster* m) { return dynamic_cast<MonsterSlime*>(m) != nullptr; }, 36, 0.6f},
      {"1006", [](Monster* m) { return dynamic_cast<MonsterSlime*>(m) != nullptr; }, 144, 1.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Monster* monster = Spawn(c.key, {0, 0, 0});
    // An ASSERT leaves the whole test, so a row that builds nothing also ends the check of the
    // rows after it.
    ASSERT_NE(monster, nullptr);
    EXPECT_TRUE(c.isKind(monster));
    EXPECT_EQ(monster->type(), Entity::Type::monster);
    EXPECT_EQ(monster->gameObject()->layer(), GameManager::Layer_Monster);
    EXPECT_EQ(monster->hp(), c.hp);
    EXPECT_EQ(monster->transform()->localScale(), Vector3(c.scale));
    ASSERT_NE(monster->lifebar(), nullptr);
    EXPECT_EQ(monster->lifebar()->mMaxHP, c.hp);
    EXPECT_EQ(monster->lifebar()->transform()->localScale(), Vector3(c.scale));
    // A monster that has not started walking stands as an obstacle with its agent off. The two
    // swap while it walks, as the walking test below shows.
    EXPECT_FALSE(monster->agent()->enabled());
    EXPECT_TRUE(monster->navMeshObstacle()->enabled());
    EXPECT_EQ(monster->bodyColor().a, 1);
  }
}

// What the code binds in each row's object template.
TEST_F(MonsterTest, EveryRowsTemplateHoldsWhatItsKindBinds) {
  // Goes through the loaded table instead of a list of keys, so a row added to the table is
  // checked too.
  for (const RowRef<MonsterTemplate>& row : MonsterTemplate::Dic().rows()) {
    SCOPED_TRACE(row->key);
    // Instantiates the prefab path directly and not through Spawn, so the checks see what the
    // template itself holds.
    GameObject* model = TovUtils::Instantiate(row->prefabPath);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->layer(), GameManager::Layer_Monster);
    EXPECT_NE(model->GetComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_NE(model->GetComponent<engine::Collider>(), nullptr);
    auto* body = TovUtils::FindComponent<engine::SkinnedMeshRenderer>(model, "body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->sharedMaterial(), nullptr);
    const auto* anim = model->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->runtimeAnimatorController(), nullptr);
    const auto& layer = anim->runtimeAnimatorController()->layers.at(0);
    // defaultState is an index into states. The animator enters that state first, which is why a
    // new monster begins with its rise.
    EXPECT_EQ(layer.states.at(static_cast<size_t>(layer.defaultState)).name, "spawn");
    std::vector<std::string> names = {"idle", "attack", "hit"};
    // The row's strong states are looked up by name like the three fixed ones. ListItems can give
    // empty pieces, and an empty name would match no state.
    for (std::string_view strong : TableText::ListItems(row->strongStates))
      if (!strong.empty()) names.emplace_back(strong);
    // Snipers and bombers are expected to have no event on their attack clip, the other kinds
    // exactly one.
    const bool strikes = row->type != MonsterType::sniper && row->type != MonsterType::bomber;
    for (const std::string& name : names) {
      const auto state = std::find_if(layer.states.begin(), layer.states.end(),
                                      [&](const engine::AnimatorState& s) { return s.name == name; });
      // Must stop the test here, because the iterator is dereferenced below and end() may not be.
      ASSERT_NE(state, layer.states.end()) << name;
      if (name == "attack") {
        EXPECT_EQ(state->events.size(), strikes ? 1u : 0u);
      }
    }
    std::vector<const char*> children;
    // Kinds that reach the default, such as the slime, have no child looked up by name.
    switch (row->type) {
      case MonsterType::mopper: children = {"mop"}; break;
      case MonsterType::sniper: children = {"muzzle"}; break;
      case MonsterType::bomber: children = {"Sphere02"}; break;
      case MonsterType::umbrella: children = {"muzzle"}; break;
      default: break;
    }
    for (const char* child : children)
      EXPECT_NE(TovUtils::FindGameObjectByNameInAllChildren(model, child), nullptr) << child;
    if (row->type == MonsterType::sniper) {
      EXPECT_NE(model->GetComponentInChildren<engine::LookAtIK>(), nullptr);
    }
    // No frames run in this test, so the model is removed at once and does not pile up with those
    // of later rows.
    engine::DestroyImmediate(model);
  }
}

// Each of the two bad inputs is spawned twice, yet its message may be logged only once. The row
// without a model is tried after the counts, and the empty entity list then shows that none of the
// failed attempts left anything registered.
TEST_F(MonsterTest, ARowThatNamesNoKindOrModelMakesNothingAndIsReportedOnce) {
  const RowRef<MonsterTemplate> noKind = Variant("1001", [](MonsterTemplate& r) { r.type = MonsterType::None; });
  const RowRef<MonsterTemplate> noModel =
      Variant("1001", [](MonsterTemplate& r) { r.prefabPath = "Entities/Monster/none"; });
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Spawn(noKind, {0, 0, 0}), nullptr);
    EXPECT_EQ(Spawn(RowRef<MonsterTemplate>(), {0, 0, 0}), nullptr);
  }
  EXPECT_EQ(ErrorsWith("no monster kind"), 1);
  EXPECT_EQ(ErrorsWith("no such row"), 1);
  EXPECT_EQ(Spawn(noModel, {0, 0, 0}), nullptr);
  EXPECT_TRUE(Entity::entities.empty());
}
// The steps follow one timeline: still rising at about 0.9 s, walking at about 1.9 s, standing in
// reach by about 5.9 s, then 8 s of strikes. Changing one wait shifts the checks after it.
TEST_F(MonsterTest, AMonsterRisesWalksToTheHeroAndStrikesEveryAttackInterval) {
  Player* hero = Hero({8, 0, 0});
  Monster* mopper = Spawn("1001", {0, 0, 0});  // strikes every 2 s within 1.5
  std::vector<float> strikes;
  // The event covers hits on any entity, so the handler keeps only those on the hero and stores
  // the game time of each.
  Entity::onBeAttack.Add(this, [&](int32_t, Entity* e) {
    if (e == hero) strikes.push_back(engine::Time::time());
  });
  Frames(1);
  EXPECT_EQ(StateOf(mopper), "spawn");
  Seconds(0.9f);
  EXPECT_EQ(StateOf(mopper), "spawn");  // until its rise has played to idle
  EXPECT_LT(glm::distance(mopper->transform()->position(), Vector3(0, 0, 0)), 0.1f);
  Seconds(1);
  EXPECT_EQ(StateOf(mopper), "moving");
  EXPECT_TRUE(mopper->agent()->enabled());
  EXPECT_FALSE(mopper->navMeshObstacle()->enabled());
  Seconds(4);
  // Reach is measured to the edge of the hero's body, so the radius is taken off the distance
  // between the centres.
  EXPECT_LT(glm::distance(mopper->transform()->position(), hero->transform()->position()) - hero->bodyRadius(), 1.5f);
  EXPECT_FALSE(mopper->agent()->enabled());  // standing, it carves the mesh instead
  EXPECT_TRUE(mopper->navMeshObstacle()->enabled());
  Seconds(8);
  // Strikes a little over 2 s apart fit three times into the 8 s. The assertion also guards the
  // read of strikes[0] below.
  ASSERT_GE(strikes.size(), 3u);
  EXPECT_GT(strikes[0], 2);  // the first attack waits a whole interval from creation
  // Only a lower bound is checked: a gap may run over the interval, but must not fall short of it.
  for (size_t i = 1; i < strikes.size(); ++i) EXPECT_GT(strikes[i] - strikes[i - 1], 2);
  EXPECT_EQ(HitsOn("hero"), static_cast<int>(strikes.size()));
  for (const auto& hit : hits_) EXPECT_EQ(hit.second, MonsterTemplate::Tem("1001")->ATK);  // the row's damage, unscaled
}

TEST_F(MonsterTest, WithoutAHeroAMonsterWaitsAndAWalkingOneStops) {
  Monster* mopper = Spawn("1001", {0, 0, 0});
  Seconds(3);
  EXPECT_EQ(StateOf(mopper), "idle");
  Player* hero = Hero({10, 0, 0});
  Seconds(1);
  EXPECT_EQ(StateOf(mopper), "moving");
  // Removed at once, so the mopper loses its target between two frames while it is still walking.
  engine::DestroyImmediate(hero->gameObject());
  Frames(2);
  EXPECT_EQ(StateOf(mopper), "idle");
  const Vector3 stopped = mopper->transform()->position();
  Seconds(2);
  // The half unit allows for a short slide after the stop, but not for two more seconds of
  // walking.
  EXPECT_LT(glm::distance(mopper->transform()->position(), stopped), 0.5f);
}

TEST_F(MonsterTest, AHitFlinchesUnlessAStrongStatePlaysAndAKillingHitEndsItOnTheNextTick) {
  Hero({20, 0, 0});
  Monster* umbrella = Spawn("1004", {0, 0, 0});  // strong while it defends or attacks
  Seconds(1.5f);
  umbrella->BeAttack(10);
  Frames(1);
  EXPECT_EQ(StateOf(umbrella), "hurt");
  // One frame after the hit the animator may still be blending, so the clip counts whether it is
  // the current state or the next one.
  EXPECT_TRUE(umbrella->animator()->GetCurrentAnimatorStateInfo(0).IsName("hit") ||
              umbrella->animator()->GetNextAnimatorStateInfo(0).IsName("hit"));
  Seconds(1);
  EXPECT_NE(StateOf(umbrella), "hurt");

  // Playing the clip makes the state strong at once, with no frame in between. The hit that
  // follows still costs hit points and raises the event, but the state stays as it was.
  umbrella->animator()->Play("defend");
  EXPECT_TRUE(umbrella->isStrongState());
  const std::string before = StateOf(umbrella);
  umbrella->BeAttack(10);
  Frames(1);
  EXPECT_EQ(StateOf(umbrella), before);
  EXPECT_EQ(umbrella->hp(), 96 - 20);
  EXPECT_EQ(HitsOn("umbrella"), 2);

  // Ignored hits raise nothing; the killing hit is reported at once.
  const Ref<Monster> dying = umbrella;
  // Of these four hits only the 200 counts. Zero and negative damage are ignored, 200 exceeds the
  // 76 points left, and the last one meets a monster that is already dying, so the count goes from
  // 2 to 3.
  umbrella->BeAttack(0);
  umbrella->BeAttack(-5);
  umbrella->BeAttack(200);
  umbrella->BeAttack(5);
  EXPECT_EQ(HitsOn("umbrella"), 3);
  // The Ref turns false once the monster is destroyed, so it can still be asked after the tick,
  // when the raw pointer must not be used.
  EXPECT_TRUE(dying);
  EXPECT_EQ(GameObject::Find("special_death"), nullptr);
  Frames(1);
  EXPECT_FALSE(dying);
  GameObject* burst = GameObject::Find("special_death");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform()->parent(), nullptr);
  ASSERT_EQ(Entity::entities.size(), 1u);  // the hero
}

TEST_F(MonsterTest, ADyingMonsterSplitsOnACircleAndHandsItsPartsToItsSpawnNode) {
  // Empty pieces are dropped; a key without a row keeps its place on the circle.
  const struct {
    const char* split;
    // Also gives the number of parts expected. In the second case three places lie 120 degrees
    // apart, and the middle one stays free because 9999 has no row, which leaves 0 and 240.
    std::vector<float> degrees;
  } cases[] = {{"1005,,1005,1005", {0, 120, 240}}, {"1005,9999,1005", {0, 240}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.split);
    auto* node = GameObject::Create("spawner")->AddComponent<BehaviorWorkflow::MonsterSpawn>();
    const RowRef<MonsterTemplate> big = Variant("1006", [&](MonsterTemplate& r) {
      r.split = c.split;
      r.splitRadius = 2;
    });
    Monster* slime = Spawn(big, {3, 0, -1});
    // Has to come before the kill, since a monster outside a node does not split.
    node->Insert(slime);
    Seconds(1.5f);
    // Position and parent are read while the slime still exists; after the next frame its pointer
    // is no longer valid.
    const Vector3 centre = slime->transform()->position();
    engine::Transform* place = slime->transform()->parent();
    slime->BeAttack(1000);
    Frames(1);
    // Equal sizes also show that the dead slime has left the node's list and only its parts
    // remain.
    ASSERT_EQ(node->mMonsters.size(), c.degrees.size());
    for (size_t i = 0; i < c.degrees.size(); ++i) {
      Monster* part = node->mMonsters[i].Get();
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->template_()->key, "1005");
      EXPECT_EQ(part->parentSpawn.Get(), node);
      EXPECT_EQ(part->transform()->parent(), place);
      EXPECT_EQ(part->transform()->localScale(), Vector3(0.6f));
      const float a = glm::radians(c.degrees[i]);
      // The circle lies flat, with the angle running from +x towards +z. At 120 degrees and radius
      // 2 the part stands about (-1, 0, 1.73) from the centre.
      const Vector3 expected = centre + Vector3(std::cos(a), 0, std::sin(a)) * 2.0f;
      EXPECT_LT(glm::distance(part->transform()->position(), expected), 1e-4f);
    }
    // Destroy does not shorten the node's list until the frame ends, so the loop may walk that
    // list. The frame then empties it before the next case.
    for (auto& part : node->mMonsters) part->Destroy();
    Frames(1);
    EXPECT_TRUE(node->mMonsters.empty());
  }
}

// A table row that splits into 40: the table keeps the first 32 and warns of
// the rest as it loads, so one death makes at most 32 monsters.
TEST_F(MonsterTest, ASplitListLongerThanTheBoundIsCutAtTableLoad) {
  // The new record copies the first shipped one and changes only the key and the split list, so
  // its other columns keep values that load.
  const std::string shipped = ConfigManager::GetConfigText("MonsterTemplate");
  std::vector<std::string> fields;
  for (std::string_view field : TableText::Fields(TableText::Records(shipped).front())) fields.emplace_back(field);
  fields[0] = "1099";
  fields[2].clear();
  // The trailing comma leaves an empty piece that is not counted: 40 keys less the 32 kept are the
  // 8 named in the warning.
  for (int i = 0; i < 40; ++i) fields[2] += "1005,";
  std::string record;
  // The separator is added once record holds something, which relies on the first field not being
  // empty.
  for (const std::string& field : fields) record += (record.empty() ? "" : std::string(TableText::kFieldSeparator)) + field;
  // The shipped rows stay in the text because the parts need row 1005.
  MonsterTemplate::SetSerializeCsv(shipped + std::string(TableText::kRecordSeparator) + record);
  const RowRef<MonsterTemplate> row = MonsterTemplate::Tem("1099");
  ASSERT_TRUE(row);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning,
                             "MonsterTemplate row '1099' column split: 8 items past the first 32 are refused"));
  auto* node = GameObject::Create("spawner")->AddComponent<BehaviorWorkflow::MonsterSpawn>();
  Monster* monster = Spawn(row, {3, 0, -1});
  node->Insert(monster);
  Seconds(1.5f);
  monster->BeAttack(1'000'000);
  Frames(1);
  EXPECT_EQ(node->mMonsters.size(), MonsterTemplate::kMostSplitChildren);
}

TEST_F(MonsterTest, AMonsterRemovedAndClearedInOneFrameDiesOnce) {
  auto* node = GameObject::Create("spawner")->AddComponent<BehaviorWorkflow::MonsterSpawn>();
  Monster* slime = Spawn("1005", {0, 0, 0});
  node->Insert(slime);
  int deaths = 0;
  // Counts how often death begins, whichever of the two removals below starts it.
  slime->onDestroy.Add(this, [&] { ++deaths; });
  Seconds(1.5f);
  // Swept away by a blast; the node hears of it only at the frame's end, so
  // its trigger ending in that frame clears it again.
  slime->Destroy();
  node->Clear();
  Frames(1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(GameManager::sAudioSourceCache.size(), 1u);  // one death sound
}

// The first slime is killed without a node. The second has a node but is destroyed in the frame it
// was made. Neither may leave parts, so both lists end empty.
TEST_F(MonsterTest, AMonsterOutsideASpawnNodeOrRemovedAtOnceDoesNotSplit) {
  Monster* alone = Spawn("1006", {0, 0, 0});
  Seconds(1.5f);
  alone->BeAttack(1000);
  Frames(1);
  auto* node = GameObject::Create("spawner")->AddComponent<BehaviorWorkflow::MonsterSpawn>();
  Monster* owned = Spawn("1006", {4, 0, 0});
  node->Insert(owned);
  owned->Destroy();
  Frames(1);
  EXPECT_TRUE(Entity::entities.empty());
  EXPECT_TRUE(node->mMonsters.empty());
}

TEST_F(MonsterTest, AMopperPaintsWhereItsMopPointsAndSplashesWhenItStrikes) {
  Hero({1.5f, 0, 0});
  auto* mopper = dynamic_cast<MonsterMopper*>(Spawn("1001", {0, 0, 0}));
  ASSERT_NE(mopper, nullptr);
  ASSERT_TRUE(mopper->mMop);
  ASSERT_TRUE(mopper->mMoveEffect);
  EXPECT_EQ(mopper->mMoveEffect->transform()->parent(), mopper->mMop.Get());
  // Frames are 1/64 s long, so this waits at most 6 s. It stops on the frame of the first hit,
  // while the splash of that strike can still be found under the mopper.
  for (int frame = 0; frame < 64 * 6 && HitsOn("hero") == 0; ++frame) Frames(1);
  ASSERT_EQ(HitsOn("hero"), 1);
  EXPECT_NE(TovUtils::FindGameObjectByNameInAllChildren(mopper->gameObject(), "bullet_brush"), nullptr);
}

// With the hero on the same spot the direction has no length, and the rotation must stay exactly
// as it was. No frames run, so only the direct calls can turn the mopper.
TEST_F(MonsterTest, ALookAlongNoDirectionKeepsTheRotation) {
  Monster* mopper = Spawn("1001", {2, 0, 3});
  mopper->transform()->SetRotation(engine::LookRotation({1, 0, 0}));
  const engine::Quaternion facing = mopper->transform()->rotation();
  Hero({2, 0, 3});
  mopper->UpdateLookAtPlayer(true);
  EXPECT_EQ(mopper->transform()->rotation(), facing);
  Player::active()->transform()->SetPosition({2, 5, 8});  // straight ahead, above: turns about the vertical only
  mopper->UpdateLookAtPlayer(true);
  EXPECT_NEAR(glm::distance(mopper->transform()->forward(), Vector3(0, 0, 1)), 0, 1e-4f);
}

}  // namespace
