// Hits and scene rewards in a running level as the game scene turns them
// into feedback: vibration and camera shakes by strength, the red flash, the
// combo counter and the kill count, and rewards that fly to the hero and are
// paid when they arrive.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/Follower.h"
#include "combat/HiddenProps.h"
#include "combat/InteractiveObject.h"
#include "combat/InteractiveRewardBox.h"
#include "combat/InteractiveWindmill.h"
#include "combat/MonsterBomber.h"
#include "combat/Obstacle.h"
#include "combat/Player.h"
#include "combat/SplatDecalProjection.h"
#include "level/SceneRewardController.h"
#include "data/ShopDataSkillWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/VibrationTemplate.h"
#include "engine/tween/Tweens.h"
#include "level/ComboHits.h"
#include "level/GameSceneSkillButton.h"
#include "support/EntityKinds.h"
#include "tests/level/GameSceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A prop whose next hit counts as a combo hit or not.
class ComboProp final : public InteractiveObject {
 public:
  // A flag rather than a constant, so a case can switch it off on the finished component just
  // before the hit.
  bool combo = true;
  bool canComboHit() const override { return combo; }
};

// Every test built on this class starts in a running level whose native call record is empty, so
// the counts it reads come from the test's own hits. Make and Scene are public because the free
// function HitOnce and the case lambdas are not members and could not reach them otherwise.
class GameSceneFeedback : public GameSceneFixture {
 public:
  template <typename T>
  T* Make(const std::string& name) {
    // The object is placed before the component is added, so a position read while the component
    // starts up is already the final one.
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition({0, 0.5f, 4});
    return object->AddComponent<T>();
  }
  // Opens the fixture's protected scene() to the case lambdas.
  GameScene* Scene() const { return scene(); }

 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    TapScreen();  // the level runs
    // Loading the scene and the starting tap may have sent calls of their own; without this they
    // would be counted as feedback of the first hit.
    native_->ClearCalls();
  }
  // Vibrations sent to the phone so far, by strength.
  std::vector<int> Vibrations() const {
    // The order light, medium, heavy is the one HitCase::vibrations is written in, so the two
    // vectors compare directly.
    return {native_->Count("TapticImpactLight"), native_->Count("TapticImpactMedium"),
            native_->Count("TapticImpactHeavy")};
  }
  // The shake is a tween on this transform, so Shaking() and the position checks must both go
  // through it.
  engine::Transform* shaken() const { return Find("ShakeCamera")->transform(); }
  bool Shaking() const { return engine::Tweens::IsTweening(shaken()); }
  // A missing counter reads as 0, so a case that expects no combo need not care whether the
  // counter was ever made.
  static int Combo() { return ComboHits::comboHits ? ComboHits::comboHits->mCombo : 0; }
};

// One hit of each kind, with the vibration (light, medium, heavy), whether
// the camera shakes, the combo hits and the kills it gives.
struct HitCase {
  const char* name;
  // Gets the fixture so that it can spawn what it strikes or reach the hero and the companion of
  // the loaded scene.
  std::function<void(GameSceneFeedback&)> hit;
  std::vector<int> vibrations;
  // Read straight after the hit, before a frame has run.
  bool shakes;
  int combo;
  // The rise of the scene's kill count, not its total.
  int kills;
};

// The suite needs a class of its own because the other tests on GameSceneFeedback take no
// parameter.
class HitCases : public GameSceneFeedback, public ::testing::WithParamInterface<HitCase> {};

// The four checks come before the first frame, so the scene has to give its feedback within the
// hit itself. The frames afterwards only show that a shake ends.
TEST_P(HitCases, EachKindOfHitGivesItsFeedback) {
  const HitCase& c = GetParam();
  // Kills are compared as a difference, while the combo is compared as it stands and so relies on
  // each case having a freshly loaded scene.
  const int kills = scene()->mDefeatPlayerCount;
  c.hit(*this);
  EXPECT_EQ(Vibrations(), c.vibrations);
  EXPECT_EQ(Shaking(), c.shakes);
  EXPECT_EQ(Combo(), c.combo);
  EXPECT_EQ(scene()->mDefeatPlayerCount - kills, c.kills);
  Frames(64);
  EXPECT_FALSE(Shaking());
}

// Spawns a T, gives it hp hit points and strikes it once. With hp 5 and damage 1 the target
// survives with 4 and counts as hurt; with hp 1 and damage 1 it is killed or broken.
template <typename T>
T* HitOnce(GameSceneFeedback& f, int hp, int damage, const std::function<void(T*)>& setUp = nullptr) {
  auto* entity = f.Make<T>("struck");
  // Runs before SetHp, so hit points that a changed template might bring cannot replace the ones
  // the case asks for.
  if (setUp) setUp(entity);
  entity->SetHp(hp);
  entity->BeAttack(damage);
  return entity;
}

// Cases that differ only in hit points come in pairs: the surviving target gives a light
// vibration, the finished one a medium one. Only monsters add to the kills; a broken obstacle or
// hidden prop is a combo hit and no more.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HitCases,
    ::testing::Values(
        HitCase{"MonsterHurt", [](auto& f) { HitOnce<testsupport::PlainMonster>(f, 5, 1); }, {1, 0, 0}, true, 1, 0},
        HitCase{"MonsterKilled", [](auto& f) { HitOnce<testsupport::PlainMonster>(f, 1, 1); }, {0, 1, 0}, true, 1, 1},
        HitCase{"BomberKilledOnlyBuzzes",
                [](auto& f) {
                  // Row 1003 turns the plain monster into a bomber for the scene. Its death keeps
                  // the medium vibration, the combo hit and the kill of MonsterKilled and loses
                  // only the shake; the shake comes with the blast, which the next case raises as
                  // an event.
                  HitOnce<testsupport::PlainMonster>(
                      f, 1, 1, [](auto* m) { m->SetTemplate(MonsterTemplate::Tem("1003")); });
                },
                {0, 1, 0}, false, 1, 1},
        HitCase{"BomberBlast", [](auto&) { MonsterBomber::onSelfDestroy.Raise(); }, {0, 0, 1}, true, 0, 0},
        HitCase{"ObstacleHurt", [](auto& f) { HitOnce<Obstacle>(f, 5, 1); }, {1, 0, 0}, true, 1, 0},
        HitCase{"ObstacleBroken", [](auto& f) { HitOnce<Obstacle>(f, 1, 1); }, {0, 1, 0}, true, 1, 0},
        HitCase{"HiddenPropHurt", [](auto& f) { HitOnce<HiddenProps>(f, 5, 1); }, {1, 0, 0}, true, 1, 0},
        HitCase{"HiddenPropBroken", [](auto& f) { HitOnce<HiddenProps>(f, 1, 1); }, {0, 1, 0}, true, 1, 0},
        HitCase{"ComboProp", [](auto& f) { HitOnce<ComboProp>(f, 5, 1); }, {0, 0, 0}, false, 1, 0},
        HitCase{"PlainProp",
                [](auto& f) { HitOnce<ComboProp>(f, 5, 1, [](ComboProp* p) { p->combo = false; }); },
                {0, 0, 0}, false, 0, 0},
        HitCase{"Companion", [](auto& f) { f.Scene()->mFollower->BeAttack(1); }, {0, 0, 0},
                false, 0, 0},
        HitCase{"Hero", [](auto& f) { f.Scene()->mPlayer->BeAttack(1); }, {0, 0, 1}, true, 0,
                0}),
    [](const auto& info) { return std::string(info.param.name); });

// The flash is looked at twice on its way out: still visible after 0.3 seconds and fully gone
// after 0.65, which leaves the fade's length free between those two.
TEST_F(GameSceneFeedback, AHurtHeroFlashesRedAndTheFlashFades) {
  engine::Image* flash = Find("hurtEffect")->GetComponent<engine::Image>();
  EXPECT_EQ(flash->color().a, 0);
  scene()->mPlayer->BeAttack(1);
  EXPECT_EQ(flash->color(), engine::Color(1, 0, 0, 1));
  Seconds(0.3f);
  EXPECT_GT(flash->color().a, 0);
  Seconds(0.35f);
  EXPECT_EQ(flash->color().a, 0);
}

TEST_F(GameSceneFeedback, ASecondShakeStartsAgainFromRest) {
  // Taken before any shake, as the position both shakes must return to.
  const Vector3 rest = shaken()->localPosition();
  scene()->ShakeCamera(TovApplication::TapticImpactType::Heavy);
  Frames(1);  // the out-elastic ease moves most at the start
  ASSERT_NE(shaken()->localPosition(), rest);
  // No frame runs between this call and the next check, so the camera must be put back by the call
  // itself. If the second shake took the displaced position as its start, the camera would settle
  // there and drift a little with every overlapping hit.
  scene()->ShakeCamera(TovApplication::TapticImpactType::Light);
  EXPECT_EQ(shaken()->localPosition(), rest) << "the first shake was completed";
  EXPECT_TRUE(Shaking());
  Seconds(1);
  EXPECT_FALSE(Shaking());
  EXPECT_EQ(shaken()->localPosition(), rest);
}

// Every shake preset of the table given the case's duration and vibrato:
// a value past what a hit's shake may be is refused as the table is read,
// naming its row and column, and the shakes stay as short as the table allows.
struct ShakeTableCase {
  // Duration and vibrato are text because they are written into the table as cells and have to
  // pass through its reader.
  const char* name;
  const char* duration;
  const char* vibrato;
  const char* warning;  // empty for none
  // Whether a shake runs at all right after it is asked for; a duration of 0 gives none.
  bool shakes;
  bool afterASecond;  // still shaking a second later
};

class ShakeTable : public GameSceneFeedback, public ::testing::WithParamInterface<ShakeTableCase> {
 protected:
  // Called from the fixture's SetUp after the configuration is initialized and before the scene
  // loads, so the scene only ever sees the edited presets.
  void EditTables() override {
    const ShakeTableCase& c = GetParam();
    std::vector<std::string> records;
    // All three rows get the same values, so the heavy shake is the case's shake whichever row it
    // reads. The cells follow the table's column order, with the key first.
    for (const char* key : {"1", "2", "3"}) records.push_back(Record({key, c.duration, "0.6", c.vibrato}));
    ReplaceRecords<VibrationTemplate>(records);
  }
};

TEST_P(ShakeTable, AHeavyShakeLastsNoLongerThanTheTableAllows) {
  const ShakeTableCase& c = GetParam();
  // With no warning expected, the search is for the table's bare name, so a warning about any row
  // or column of it fails the case.
  const bool warns = *c.warning != 0;
  EXPECT_EQ(log_->Contains(engine::LogLevel::Warning, warns ? c.warning : "VibrationTemplate"), warns) << c.warning;
  const Vector3 rest = shaken()->localPosition();
  scene()->ShakeCamera(TovApplication::TapticImpactType::Heavy);
  EXPECT_EQ(Shaking(), c.shakes);
  Seconds(1);
  // A duration of 10 is still running after one second, and so is 1000000000 once it is cut to 10;
  // 0.35 is long over.
  EXPECT_EQ(Shaking(), c.afterASecond);
  // During a shake the camera may be anywhere around its rest, so the position is compared only
  // once the shake has ended.
  if (!c.afterASecond) {
    EXPECT_EQ(shaken()->localPosition(), rest);
  }
}

// The bounds themselves are allowed: a duration of 10 and a vibrato of 100 load without a warning,
// while 101 is warned about and becomes 100. A duration of -1 is raised to 0, and then nothing
// shakes.
INSTANTIATE_TEST_SUITE_P(
    Presets, ShakeTable,
    ::testing::Values(
        ShakeTableCase{"Shipped", "0.35", "20", "", true, false},
        ShakeTableCase{"AtTheBounds", "10", "100", "", true, true},
        ShakeTableCase{"VibratoPastTheBound", "0.35", "101",
                       "VibrationTemplate row '3' column vibrato: '101' is above the most sound value 100; using it",
                       true, false},
        ShakeTableCase{"HugeVibrato", "0.35", "1000000000",
                       "VibrationTemplate row '3' column vibrato: '1000000000' is above the most sound value 100",
                       true, false},
        ShakeTableCase{"HugeDuration", "1000000000", "20",
                       "VibrationTemplate row '3' column duration: '1000000000' is above the most sound value 10",
                       true, true},
        ShakeTableCase{"NegativeDuration", "-1", "20",
                       "VibrationTemplate row '3' column duration: '-1' is below the least sound value 0", false,
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Rewards.

class GameSceneRewards : public GameSceneFeedback {
 protected:
  // The level's coin factor, as a level row with that value would give it.
  void SetCoinFactor(float factor) {
    // The row is copied and the scene pointed at the copy, so the loaded table's own row keeps its
    // factor.
    auto row = std::make_shared<LevelTemplate>(*scene()->mLevelTemplate);
    row->sceneCoinRewardFactor = factor;
    scene()->mLevelTemplate = row;
  }
  // The controller's object exists only while a reward is on its way, so finding it by name is
  // enough.
  bool Flying() const { return GameObject::Find(SceneRewardController::kObjectName) != nullptr; }
  // The model of a reward on show, a root of the scene.
  static GameObject* RewardModel() {
    // Only the roots are searched, so an object called "coin" deeper in the hierarchy is not
    // mistaken for the reward.
    for (GameObject* root : engine::SceneManager::GetActiveScene()->rootObjects())
      if (root->name() == "coin") return root;
    // Null when no reward is on show.
    return nullptr;
  }
};

// One spot and one reward row serve three factors in turn, and each flight must be over and
// cleared away before the next starts, or Flying() would see the earlier one.
TEST_F(GameSceneRewards, ARewardBoxsCoinsFlyToTheHeroAndArePaidByTheLevelsFactorOnArrival) {
  struct {
    float factor;
    // The fraction is dropped, not rounded: 10 x 1.25 = 12.5 pays 12, and 10 x 0.99 = 9.9 pays 9
    // where rounding would give 10.
    int paid;
  } cases[] = {{1.25f, 12}, {0.99f, 9}, {1, 10}};  // the row pays 10 coins
  GameObject* point = GameObject::Create("rewardsPoint");
  point->transform()->SetPosition({1, 1, 5});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    SetCoinFactor(c.factor);
    // Read again on each pass, since the balance keeps what the passes before it paid.
    const int coins = GameManager::coin();
    InteractiveRewardBox::onRewardsGetted.Raise(SceneRewardTemplate::Tem("1001"), point->transform());
    Frames(1);
    EXPECT_TRUE(Flying());
    EXPECT_EQ(GameManager::coin(), coins) << "paid only on arrival";
    // The flight's length is not fixed here; it only has to end within 5 seconds of game time.
    ASSERT_TRUE(RunUntil([&] { return GameManager::coin() != coins; }, 5));
    EXPECT_EQ(GameManager::coin(), coins + c.paid);
    EXPECT_EQ(Last("gt_get_coins").front(), (std::pair<std::string, std::string>{"coin_type", "coin"}));
    // The flying object is gone by the frame after the payment, not necessarily in the same one.
    Frames(1);
    EXPECT_FALSE(Flying());
  }
}

// With a null transform there is nowhere to fly from, so the coins must be in the balance when the
// event returns, with no frame run. The level keeps its own factor here, which pays the row's 10
// coins in full.
TEST_F(GameSceneRewards, AWindmillRewardWithoutAPlaceToShowIsPaidAtOnce) {
  const int coins = GameManager::coin();
  InteractiveWindmill::onRewardsGetted.Raise(SceneRewardTemplate::Tem("1001"), nullptr);
  EXPECT_EQ(GameManager::coin(), coins + 10);
  EXPECT_FALSE(Flying());
}

TEST_F(GameSceneRewards, EachTypeIsPaidToItsOwnerAndAnUnpayableOneStillSoundsAndShakes) {
  Player* hero = scene()->mPlayer.Get();
  ASSERT_TRUE(hero);
  // Five points short leaves room for the whole heal of 2, which ends 3 below the maximum.
  hero->SetHp(hero->mMaxHP - 5);
  const int gems = GameManager::gem();
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("3001"));  // 2 gems
  EXPECT_EQ(GameManager::gem(), gems + 2);
  // The whole event is compared, so a missing or an additional field fails too. The balance it
  // reports is the one after the payment.
  EXPECT_EQ(Last("gt_get_coins"),
            WithCommon({{"coin_type", "diamond"}, {"method", "SceneRewards_key_3001"}, {"coin_num", "2"},
                        {"coin_left", std::to_string(gems + 2)}}));
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("5001"));  // 2 hit points
  EXPECT_EQ(hero->hp(), hero->mMaxHP - 3);
  // No skill weapon plays, so energy has no button to fill.
  ASSERT_FALSE(scene()->mSkillButton);
  // Drops what the gem and healing rewards sent, so the single light vibration belongs to the
  // energy reward alone.
  native_->ClearCalls();
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("4001"));
  EXPECT_EQ(Vibrations(), (std::vector<int>{1, 0, 0}));
  EXPECT_TRUE(Shaking());
}

// Each payment says what it gave: coins after the level's factor, the hit
// points healed, nothing to a skill that has no button.
TEST_F(GameSceneRewards, EachPaymentSaysTheAmountItGave) {
  std::vector<int32_t> paid;
  // The event is static and the handler holds a reference to the local list, so it must be removed
  // before the test returns.
  GameScene::onSceneRewardPaid.Add(this, [&](RowRef<SceneRewardTemplate>, int32_t amount, GameObject*) {
    paid.push_back(amount);
  });
  Player* hero = scene()->mPlayer.Get();
  ASSERT_TRUE(hero);
  ASSERT_FALSE(scene()->mSkillButton);
  // A factor of 0 still counts as a payment: the event is raised with the amount 0.
  SetCoinFactor(0);
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("1001"));  // 10 coins
  SetCoinFactor(1.25f);
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("1001"));
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("3001"));  // 2 gems
  // One point short of the maximum, so the first heal of 2 gives only 1 and the second finds the
  // hero full and gives 0.
  hero->SetHp(hero->mMaxHP - 1);
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("5001"));  // 2 hit points
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("5001"));
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("4001"));  // 25 energy
  GameScene::onSceneRewardPaid.Remove(this);
  // In order: 10 x 0 = 0 coins, 10 x 1.25 cut to 12 coins, 2 gems, 1 and then 0 hit points, and 0
  // energy because there is no skill button.
  EXPECT_EQ(paid, (std::vector<int32_t>{0, 12, 2, 1, 0, 0}));
}

TEST_F(GameSceneRewards, ABrokenHiddenPropAndAPaintedCheckPointDropTheirRewards) {
  auto* prop = Make<HiddenProps>("hiddenbox");
  const int coins = GameManager::coin();
  // The prop keeps the hit points it was made with, and one point of damage is enough to break it.
  prop->BeAttack(1);
  GameObject* model = RewardModel();
  ASSERT_TRUE(model) << "the reward's model shows where the prop broke";
  EXPECT_EQ(model->transform()->position(), prop->center());
  ASSERT_TRUE(RunUntil([&] { return GameManager::coin() != coins; }, 5));
  EXPECT_EQ(GameManager::coin(), coins + 10);
  // Lets the first reward's model go, so the next search cannot find it again.
  Frames(1);

  // The check point's reward shows a little in front of the picture.
  auto* picture = Make<SplatDecalProjection>("picture");
  // A quarter turn about the vertical axis points the picture's local z along world x, so a step
  // of 0.2 to the front moves the reward from x = 2 to x = 2.2. The turn is calculated in floats,
  // hence the small tolerance below.
  picture->transform()->SetRotation(engine::EulerToQuaternion({0, 90, 0}));
  SplatDecalProjection::onGetRewards.Raise(picture, Vector3(2, 1, 3));
  model = RewardModel();
  ASSERT_TRUE(model);
  EXPECT_NEAR(glm::distance(model->transform()->position(), Vector3(2.2f, 1, 3)), 0, 1e-4f);
  // The balance already holds the prop's 10 coins, so the wait is for a change from that sum.
  ASSERT_TRUE(RunUntil([&] { return GameManager::coin() != coins + 10; }, 5));
  EXPECT_EQ(GameManager::coin(), coins + 20);
}

class GameSceneSkillEnergy : public GameSceneRewards {
 protected:
  // The skill must be owned and selected before the scene loads, because the test expects the
  // button to be there as soon as the scene is.
  void BeforeLoad() override {
    ShopDataSkillWeapon* skill = ShopManagerSkill::Instance()->datas().front().get();
    skill->Get("test");
    ShopManagerSkill::Instance()->SetSelected(skill);
  }
};

TEST_F(GameSceneSkillEnergy, KillsAndEnergyRewardsFillTheSkillButton) {
  GameSceneSkillButton* button = scene()->mSkillButton.Get();
  ASSERT_TRUE(button);
  const float start = button->mCurrentEnergy;
  HitOnce<testsupport::PlainMonster>(*this, 5, 1);
  EXPECT_EQ(button->mCurrentEnergy, start) << "a hit that does not kill gives nothing";
  HitOnce<testsupport::PlainMonster>(*this, 1, 1);
  // The energy of a kill is not pinned to a number, only required to be positive; the reward's 25
  // is then measured from here.
  const float afterKill = button->mCurrentEnergy;
  EXPECT_GT(afterKill, start);
  scene()->OnSceneRewardsGetted(SceneRewardTemplate::Tem("4001"));  // 25 energy
  EXPECT_FLOAT_EQ(button->mCurrentEnergy, afterKill + 25);
}

}  // namespace
