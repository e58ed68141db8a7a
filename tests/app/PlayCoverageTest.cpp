// The coverage report counts each kind from the game's own event of it
// acting, by the template it was made from: a level of the test's own is
// played in the game scene, and the props, the turret, the spring board, the
// revive popup, the monsters and the weapons act in it, or fail to, as they
// would in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayCoverage.h"
#include "combat/HiddenProps.h"
#include "combat/InteractiveBattery.h"
#include "combat/InteractiveBomb.h"
#include "combat/InteractiveManhole.h"
#include "combat/InteractiveSpray.h"
#include "combat/InteractiveWindmill.h"
#include "combat/MonsterBomber.h"
#include "combat/Obstacle.h"
#include "combat/Player.h"
#include "combat/SecondaryWeapon.h"
#include "combat/SecondaryWeaponUAV.h"
#include "data/ConfigManager.h"
#include "data/GameManager.h"
#include "data/TableText.h"
#include "data/TrackEvent.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/platform/NativeBridge.h"
#include "level/GameSceneContinue.h"
#include "level/workflow/SpringBoard.h"
#include "shell/LoadingScene.h"
#include "shell/ShellAnalytics.h"
#include "shell/TovApplication.h"
#include "shell/TovUtils.h"
#include "shop/BatteryUpgradePanel.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"
#include "tests/combat/MonsterFixture.h"
#include "tests/level/GameSceneFixture.h"

namespace apptest {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kProps = "props and map elements acting";
constexpr const char* kTurrets = "turrets and mecha boarded";
constexpr const char* kScreens = "screens and popups opened";
constexpr const char* kResults = "results";

// Flat ground, a bomb that goes off at the first hit, a hidden box (whose template has an
// unplaced variant) and a spring board the first stage jumps the hero off.
constexpr const char* kMap = R"({"name": "Level01",
  "components": [{"type": "NavMeshSurface", "fields": {"layerMask": 1, "settings": {"agentRadius": 0.4}}}],
  "children": [
    {"name": "ground", "position": [0, -0.1, 10], "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 40]}}]},
    {"name": "bomb", "template": "Entities/MapElement/Interactive/Bomb", "position": [12, 0, 0],
     "overrides": {".": {"InteractiveBomb": {"maxHitTimes": 1}}}},
    {"name": "box", "template": "Entities/MapElement/HiddenProps/hiddenbox", "position": [-12, 0, 0]},
    {"name": "board", "template": "Entities/MapElement/Interactive/SpringBoard", "position": [0, 0, 5]},
    {"name": "stage0", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "jump", "components": [{"type": "BehaviorWorkflow.SpringBoard", "fields": {"target": {"ref": "board"}}}]},
      {"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1000}}]}]}]})";

// A turret held by an enemy gunner; once it is freed the hero walks up, is
// offered the upgrade, and sits in it for the rest of the stage.
constexpr const char* kTurretMap = R"({"name": "Level01",
  "children": [
    {"name": "ground", "position": [0, -0.1, 10], "components": [
      {"type": "NavMeshSurface", "fields": {"layerMask": 1, "settings": {"agentRadius": 0.4}}},
      {"type": "BoxCollider", "fields": {"size": [40, 0.2, 40]}}]},
    {"name": "turret", "template": "Entities/MapElement/Interactive/battery001", "position": [0, 0, 6]},
    {"name": "stage0", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "battery", "components": [{"type": "BehaviorWorkflow.Battery", "fields": {
        "target": {"ref": "turret", "type": "InteractiveBattery"}, "hasEnemy": true,
        "onMoveToBattery": {"ref": "stage0/battery/walk", "type": "BehaviorWorkflow.Dependency"},
        "onEnterBattery": {"ref": "stage0/battery/seated", "type": "BehaviorWorkflow.Dependency"}}}],
       "children": [
        {"name": "walk", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0}}]},
        {"name": "seated", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0}}],
         "children": [{"name": "hold", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1000}}]}]}]}]}]})";

class PlayCoverageLevel : public GameSceneFixture {
 protected:
  explicit PlayCoverageLevel(const char* map = kMap) : GameSceneFixture(map) {}

  void EditTables() override {
    // A crate row whose pieces have no hit points.
    const std::string text = ConfigManager::GetConfigText("ObstacleTemplate");
    ObstacleTemplate::SetSerializeCsv(text + std::string(TableText::kRecordSeparator) +
                                      "1099%^%Entities/Obstacle/crate%^%obstacle_break_wood%^%0");
  }
  // Made before the scene, as the scripted player's report is, so it watches the scene from its start.
  void BeforeLoad() override {
    WriteResource("Entities/MapElement/HiddenProps/hiddenboxCopy.json",
                  R"({"template": "Entities/MapElement/HiddenProps/hiddenbox"})");
    coverage_ = std::make_unique<PlayCoverage>();
  }
  // Frames with the report looking at each, as the scripted player's run does.
  void Look(float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      coverage_->Frame();
      Frames(1);
    }
    coverage_->Frame();
  }
  template <typename Condition>
  bool LookUntil(Condition condition, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      if (condition()) return true;
      coverage_->Frame();
      Frames(1);
    }
    return condition();
  }
  // A monster that no hit fells, its collider of that size.
  static GameObject* PlaceMonster(const Vector3& at, const Vector3& size) {
    GameObject* monster = GameObject::Create("monster");
    monster->transform()->SetPosition(at);
    monster->SetLayer(8);
    monster->AddComponent<engine::BoxCollider>()->SetSize(size);
    monster->AddComponent<testsupport::PlainMonster>()->SetHp(100000);
    return monster;
  }
  int32_t Props(const char* kind) const { return coverage_->Total(kProps, kind); }
  int32_t Turrets(const char* kind) const { return coverage_->Total(kTurrets, kind); }
  int32_t Results(const char* kind) const { return coverage_->Total(kResults, kind); }

  // A blow the hero cannot survive; its death opens the revive popup at once.
  GameSceneContinue* Kill() {
    Player* hero = Player::active();
    if (!hero) return nullptr;
    hero->SetHp(1);
    hero->BeAttack(1);
    GameObject* popup = Find("GameSceneContinue");
    return popup ? popup->GetComponent<GameSceneContinue>() : nullptr;
  }
  void Tap(GameObject* button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(engine::Input::Click(button));
    Look(0);
    Frames(1);
  }
  void Native(const char* message) {
    engine::NativeBridge::SendMessage(TovApplication::kObjectName, message, "");
    Look(0);
    Frames(1);
  }

  std::unique_ptr<PlayCoverage> coverage_;
};

TEST_F(PlayCoverageLevel, PropsCountTheirBlastsAndBreaksByTheTemplateTheyWereMadeFrom) {
  auto* bomb = GameObject::Find("bomb")->GetComponent<InteractiveBomb>();
  ASSERT_EQ(bomb->maxHitTimes, 1);
  auto* box = GameObject::Find("box")->GetComponent<HiddenProps>();
  GameObject* heap = GameObject::Create("heap");
  heap->transform()->SetPosition({-12, 0, 8});
  const std::vector<Obstacle*> crates = Obstacle::Create(ObstacleTemplate::Tem("1099"), heap->transform());
  ASSERT_FALSE(crates.empty());

  const std::vector<std::string> kinds = coverage_->NotExercised();
  ASSERT_NE(std::find(kinds.begin(), kinds.end(), "hiddenboxCopy"), kinds.end()) << "the variant is a kind of its own";

  // Standing untouched is no act, whatever state a prop starts in.
  Look(0.5f);
  for (const char* kind : {"Bomb", "crate", "hiddenbox", "hiddenboxCopy"}) EXPECT_EQ(Props(kind), 0) << kind;

  // A bomb of one hit goes off on the first, here on a monster; a
  // piece without hit points breaks on it.
  PlaceMonster({12, 0, 0}, Vector3(1));
  EXPECT_TRUE(bomb->canComboHit());
  bomb->BeAttack(10);
  crates.front()->BeAttack(1);
  box->BeAttack(1);
  Look(1);
  EXPECT_EQ(Props("Bomb"), 1);
  EXPECT_EQ(Props("crate"), 1);
  // The placed box counts, not the variant of its template that no level places.
  EXPECT_EQ(Props("hiddenbox"), 1);
  EXPECT_EQ(Props("hiddenboxCopy"), 0);
}

// A prop counts from what it does, not from the hit that sets it going: a
// manhole from the damage it deals, a bomb from a blast and a spray from a
// volley that harms or paints, a windmill or reward box from a reward paid
// that pays something.
TEST_F(PlayCoverageLevel, PropsCountFromTheirEffectNotFromTheHitTheyTake) {
  // What lies at the prop: nothing but the unpainted ground, a monster on it,
  // a monster's flat back under all the prop reaches, or a painted floor there.
  enum class Around { nothing, monster, monsterFloor, paintedFloor };
  struct Case {
    const char* what;
    const char* kind;  // the template under Entities/MapElement/Interactive
    std::function<void(GameObject&)> edit;
    Around around;
    int32_t counted;
    float coinFactor = 1;  // the level's
  };
  const auto manhole = [](GameObject& prop) -> InteractiveManhole& { return *prop.GetComponent<InteractiveManhole>(); };
  const auto windmill = [](GameObject& prop) -> InteractiveWindmill& { return *prop.GetComponent<InteractiveWindmill>(); };
  const auto spray = [](GameObject& prop) -> InteractiveSpray& { return *prop.GetComponent<InteractiveSpray>(); };
  const auto bomb = [](GameObject& prop) -> InteractiveBomb& { return *prop.GetComponent<InteractiveBomb>(); };
  const auto once = [&](GameObject& prop) { bomb(prop).maxHitTimes = 1; };
  const Case cases[] = {
      {"a manhole under a monster", "Manhole", nullptr, Around::monster, 1},
      {"a manhole with nothing over it", "Manhole", nullptr, Around::nothing, 0},
      {"a manhole that never ticks", "Manhole", [&](GameObject& o) { manhole(o).interval = 0; }, Around::monster, 0},
      {"a manhole that deals no damage", "Manhole", [&](GameObject& o) { manhole(o).atk = 0; }, Around::monster, 0},
      {"a bomb by a monster", "Bomb", once, Around::monster, 1},
      {"a bomb over a painted floor", "Bomb", once, Around::paintedFloor, 1},
      {"a bomb that harms and paints nothing", "Bomb", once, Around::nothing, 0},
      {"a bomb without damage by a monster", "Bomb",
       [&](GameObject& o) {
         once(o);
         bomb(o).bombATK = 0;
       },
       Around::monster, 0},
      {"a spray over a monster", "Spray", nullptr, Around::monsterFloor, 1},
      {"a spray over a painted floor", "Spray", [&](GameObject& o) { spray(o).atk = 0; }, Around::paintedFloor, 1},
      {"a spray whose bullets harm nothing", "Spray", [&](GameObject& o) { spray(o).atk = 0; }, Around::monsterFloor, 0},
      {"a spray whose bullets land on unpainted ground", "Spray", nullptr, Around::nothing, 0},
      {"a spray that never fires", "Spray", [&](GameObject& o) { spray(o).interval = 0; }, Around::monsterFloor, 0},
      {"a windmill", "Windmill", nullptr, Around::nothing, 1},
      {"a windmill that pays nothing", "Windmill",
       [&](GameObject& o) { windmill(o).genericSceneRewardKey = windmill(o).superSceneRewardKey = ""; }, Around::nothing,
       0},
      {"a windmill in a level whose coin factor is 0", "Windmill", nullptr, Around::nothing, 0, 0},
      {"a reward box", "RewardBox", nullptr, Around::nothing, 1},
      {"a reward box in a level whose coin factor is 0", "RewardBox", nullptr, Around::nothing, 0, 0},
  };
  const Vector3 at{-12, 0, 12};
  const RowRef<LevelTemplate> level = scene()->mLevelTemplate;
  for (const Case& c : cases) {
    auto row = std::make_shared<LevelTemplate>(*level);
    row->sceneCoinRewardFactor = c.coinFactor;
    scene()->mLevelTemplate = row;
    GameObject* prop = TovUtils::Instantiate(std::string("Entities/MapElement/Interactive/") + c.kind);
    ASSERT_TRUE(prop) << c.what;
    prop->transform()->SetPosition(at);
    if (c.edit) c.edit(*prop);
    GameObject* around = nullptr;
    if (c.around == Around::paintedFloor) {
      around = GameObject::Create("floor");
      around->transform()->SetPosition(at + Vector3(0, 0.05f, 0));
      around->AddComponent<engine::BoxCollider>()->SetSize(Vector3(30, 0.2f, 30));
      around->AddComponent<engine::MeshRenderer>()->sharedMaterials = {
          engine::Resources::Load<engine::Material>("Maps/Level03_ground")};
    } else if (c.around != Around::nothing) {
      const bool floor = c.around == Around::monsterFloor;
      around = PlaceMonster(floor ? at + Vector3(0, 0.05f, 0) : at, floor ? Vector3(30, 0.2f, 30) : Vector3(1));
    }
    const int32_t before = Props(c.kind);
    prop->GetComponent<InteractiveObject>()->BeAttack(10);
    Look(5);  // a reward's flight to the hero ends within it
    EXPECT_EQ(Props(c.kind) - before, c.counted) << c.what;
    engine::Destroy(prop);
    if (around) engine::Destroy(around);
    Look(0.5f);
  }
}

// What is on the screen in a level's first frame counts once, however often
// it is looked at.
TEST_F(PlayCoverageLevel, WhatIsOnTheScreenInALevelsFirstFrameCountsOnce) {
  BatteryUpgradePanel::Create(nullptr);
  coverage_->Frame();
  Look(0.5f);
  EXPECT_EQ(coverage_->Total(kScreens, "BatteryUpgradePanel"), 1);
}

// The spring board counts when its flight moves the hero: not when its node
// starts, nor for a board that sends the hero nowhere.
class PlayCoverageSpringBoard : public PlayCoverageLevel, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayCoverageSpringBoard, TheSpringBoardCountsWhenItsFlightMovesTheHero) {
  const bool still = GetParam();
  auto* jump = GameObject::Find("jump")->GetComponent<BehaviorWorkflow::SpringBoard>();
  if (still) jump->forwardVelocity = jump->jumpVelocity = 0;
  TapScreen();
  ASSERT_TRUE(LookUntil([&] { return jump->state() >= BehaviorWorkflow::State::running; }, 2));
  Look(0.2f);
  EXPECT_EQ(jump->mState, BehaviorWorkflow::SpringBoard::State::walking);
  EXPECT_EQ(Props("SpringBoard"), 0) << "walking to the board is no throw";
  ASSERT_TRUE(LookUntil([&] { return jump->mState == BehaviorWorkflow::SpringBoard::State::flying; }, 10));
  ASSERT_TRUE(LookUntil([&] { return jump->mState != BehaviorWorkflow::SpringBoard::State::flying; }, 10));
  Look(0);
  EXPECT_EQ(Props("SpringBoard"), still ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Board, PlayCoverageSpringBoard, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Still" : "Throwing"); });

TEST_F(PlayCoverageLevel, ARevivedCountsTheReviveDoneAndAFailedTheLevelFailed) {
  native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true);
  GameSceneContinue::SetSFirstContinue(false);
  TapScreen();
  Look(0.5f);
  GameSceneContinue* popup = Kill();
  ASSERT_TRUE(popup);
  Look(1);
  // The revive tapped, but its video closed before its end: no revive.
  Tap(popup->ccrevive());
  Native("callback_didHideAdWithTag");
  EXPECT_FALSE(Player::active());
  EXPECT_EQ(Results("revived"), 0);
  // Tapped again and watched: the hero stands again.
  Look(0.5f);
  Tap(popup->ccrevive());
  Native("callback_didCompleteAdWithTag");
  Native("callback_didHideAdWithTag");
  ASSERT_TRUE(Player::active());
  EXPECT_EQ(Results("revived"), 1);
  EXPECT_EQ(Results("failed"), 0);

  Look(9);  // the revive's protection is over
  popup = Kill();
  ASSERT_TRUE(popup);
  Look(3);  // "no thanks" shows after a moment
  Tap(popup->ccnothanks());
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(Results("failed"), 1);
  EXPECT_EQ(Results("revived"), 1);
}

// The turret counts when the hero sits in it, as placed or upgraded; never
// while its enemy gunner fires from the level's start.
class PlayCoverageTurret : public PlayCoverageLevel, public ::testing::WithParamInterface<bool> {
 protected:
  PlayCoverageTurret() : PlayCoverageLevel(kTurretMap) {}
  BatteryUpgradePanel* Offer() const {
    const std::vector<BatteryUpgradePanel*> open = scene()->ccCanvas()->GetComponentsInChildren<BatteryUpgradePanel>();
    return open.empty() ? nullptr : open.front();
  }
};

TEST_P(PlayCoverageTurret, ATurretCountsWhenTheHeroSitsInItNotWhileItsGunnerFires) {
  const bool upgrade = GetParam();
  native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true);
  auto* turret = GameObject::Find("turret")->GetComponent<InteractiveBattery>();
  TapScreen();
  Look(1);
  ASSERT_TRUE(turret->isShooting()) << "its gunner fires";
  EXPECT_EQ(Turrets("battery001"), 0);

  turret->BeAttack(1);  // the gunner falls
  BatteryUpgradePanel* panel = nullptr;
  ASSERT_TRUE(LookUntil([&] { return (panel = Offer()) != nullptr; }, 10));
  Look(2.5f);  // its decline button pops in
  EXPECT_EQ(Turrets("battery001") + Turrets("battery002"), 0) << "walking up is no boarding";
  if (upgrade) {
    Tap(panel->ccgetfree());
    Native("callback_didCompleteAdWithTag");
    Native("callback_didHideAdWithTag");
  } else {
    Tap(panel->ccnothanks());
  }
  ASSERT_TRUE(LookUntil([] { return Player::active() && Player::active()->parentBattery(); }, 2));
  Look(1);
  EXPECT_EQ(Turrets("battery001"), upgrade ? 0 : 1);
  EXPECT_EQ(Turrets("battery002"), upgrade ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Offer, PlayCoverageTurret, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Upgraded" : "AsPlaced"); });

// A kill is the hit that fells a monster, as the transcript counts it: a
// bomber that sets itself off on the hero is none.
class PlayCoverageKills : public MonsterFixture {};

TEST_F(PlayCoverageKills, ABomberThatBlowsItselfUpOnTheHeroIsNoKillAndOneShotDownIs) {
  PlayCoverage coverage;
  Hero({6, 0, 0});
  const engine::Ref<Monster> blown = Spawn("1003", {0, 0, 0});
  ASSERT_TRUE(blown);
  int explosions = 0;
  MonsterBomber::onSelfDestroy.Add(this, [&] { ++explosions; });
  const auto look = [&](float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      coverage.Frame();
      Frames(1);
    }
  };
  for (int frame = 0; frame < 64 * 12 && explosions == 0; ++frame) look(kDt);
  ASSERT_EQ(explosions, 1);
  look(0.5f);
  EXPECT_EQ(coverage.Total("monsters killed", "bomber"), 0);

  Monster* shot = Spawn("1003", {-8, 0, 0});
  look(0.2f);
  shot->BeAttack(1000000);
  look(2);
  EXPECT_EQ(explosions, 2) << "a bomber shot down still goes off";
  EXPECT_EQ(coverage.Total("monsters killed", "bomber"), 1);
  MonsterBomber::onSelfDestroy.Remove(this);
}

// The drone and the mortar beside a hero, with a monster in range.
class PlayCoverageShots : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ConfigManager::Initialize();
    hero_ = GameObject::Create("hero")->transform();
    GameObject* monster = GameObject::Create("monster");
    monster->transform()->SetPosition({-0.9f, 2.6f, 6});
    monster->SetLayer(8);
    monster->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1));
    monster->AddComponent<testsupport::PlainMonster>()->SetHp(100000);
  }
  SecondaryWeapon* Make(const char* key, const std::string& values) {
    const auto row = SecondaryWeaponTemplate::Tem(key);
    set_ = std::make_unique<AttributeSet>();
    set_->InitSlots(row->attributeSetList, values + ",0", "test values");
    return SecondaryWeapon::Create(row, set_.get(), {1, 0, 0, 1}, hero_);
  }
  engine::Transform* hero_ = nullptr;
  std::unique_ptr<AttributeSet> set_;
};

TEST_F(PlayCoverageShots, AWeaponCountsTheShotsItFiresNotTheLevelsItIsEquippedFor) {
  PlayCoverage coverage;
  auto* drone = dynamic_cast<SecondaryWeaponUAV*>(Make("2002", "30,8,4,0"));
  ASSERT_NE(drone, nullptr);
  const engine::Ref<engine::Transform> barrel = drone->mBarrel;
  drone->mBarrel = nullptr;  // a drone without its barrel fires nothing
  drone->StartManualAttack();
  Seconds(1);
  // The level's end names the weapons equipped, which is no shot.
  coverage.NoteAnalytics(
      R"({"event": "gt_end_play", "params": {"equ1_id": "1001", "equ2_id": "2002", "equ3_id": "3001", "skillcast": "2"}})");
  EXPECT_EQ(coverage.Total("secondary weapon shots", "2002"), 0);
  EXPECT_EQ(coverage.Total("primary weapon shots", "1001"), 0);
  EXPECT_EQ(coverage.Total("skills cast", "3001"), 0);

  drone->mBarrel = barrel;
  Seconds(1);
  EXPECT_GE(coverage.Total("secondary weapon shots", "2002"), 3);
}

class PlayCoverageKinds : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ConfigManager::Initialize();
  }
};

TEST_F(PlayCoverageKinds, EveryAnalyticsEventTheGameSendsIsAKind) {
  const PlayCoverage coverage;
  const std::vector<std::string> missing = coverage.NotExercised();
  const auto kind = [&](const std::string& name) { return std::find(missing.begin(), missing.end(), name) != missing.end(); };
  for (const auto& [name, value] : engine::EnumNames<TrackEvent>().entries())
    if (name != "gt_all_button_click") {
      EXPECT_TRUE(kind(name)) << name;
    }
  for (const auto& [name, value] : engine::EnumNames<GameManager::eTrackAdBehavior>().entries())
    EXPECT_TRUE(kind(name)) << name;
  EXPECT_TRUE(kind("gt_ad_click"));
  EXPECT_TRUE(kind(ShellAnalytics::kSystemInfo));
  EXPECT_TRUE(kind(ShellAnalytics::kGameRunTime));
}

}  // namespace
}  // namespace apptest
