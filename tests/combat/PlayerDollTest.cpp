// The hero on foot driven through the frame loop on a small floor: made as
// the current hero, guarding and chasing, striking on its attack clip's
// event, painting its trail, protected and blinking after a hit, dying in a
// splash, healing, sitting in a turret and striking the win pose.
#include <optional>
#include <vector>

#include "combat/InteractiveBatteryGun.h"
#include "combat/Lifebar.h"
#include "combat/MonsterBomber.h"
#include "combat/MonsterSniper.h"
#include "combat/PlayerDoll.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateValidation.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "HeroFixture.h"
#include "shell/TovUtils.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::PlainMonster;

class PlayerDollTest : public testsupport::HeroTest {};

TEST_F(PlayerDollTest, MadeAsTheCurrentHeroWithAtLeastOneHitPointAndItsBrushMounted) {
  const struct {
    int32_t hp, expected;
  } cases[] = {{-3, 1}, {0, 1}, {4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    // Left empty until the listener runs, so a listener that was not called cannot pass for one
    // that saw 0.
    std::optional<int32_t> hpSeenByListener;
    Player::onActivePlayerChanged.Add(this, [&] { hpSeenByListener = Player::active()->hp(); });
    PlayerDoll* hero = Hero({0, 0, 0}, c.hp);
    // The listener writes to a local of this loop, so it has to be removed before that local goes
    // out of scope.
    Player::onActivePlayerChanged.Remove(this);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(Player::active(), hero);
    EXPECT_EQ(hpSeenByListener, 0);  // listeners run before the values are stored
    EXPECT_EQ(hero->hp(), c.expected);
    EXPECT_EQ(hero->mMaxHP, c.expected);
    EXPECT_EQ(hero->atk(), 2);
    EXPECT_EQ(hero->type(), Entity::Type::player);
    // The hero goes with the next frame, so the following case starts without a current one.
    engine::Destroy(hero->gameObject());
    Frames(1);
  }

  PlayerDoll* hero = Hero({0, 0, 0});
  EXPECT_EQ(hero->gameObject()->layer(), GameManager::Layer_Player);
  ASSERT_TRUE(hero->mWeaponMountPoint);
  ASSERT_TRUE(hero->mWeapon);
  EXPECT_EQ(hero->mWeapon->parent(), hero->mWeaponMountPoint.Get());
  ASSERT_TRUE(hero->mMoveEffect);
  EXPECT_FALSE(hero->mMoveEffect->isPlaying());
  EXPECT_EQ(hero->mMoveEffect->startColor, kColor);
  const auto brushRenderer = hero->mWeapon->gameObject()->GetComponentInChildren<engine::Renderer>();
  // The blink switches the renderers in this list, so the brush has to be in it to flicker with
  // the body.
  EXPECT_TRUE(std::ranges::any_of(hero->mRenderers, [&](const auto& r) { return r.Get() == brushRenderer; }));
  EXPECT_EQ(hero->bodyRadius(), 0);
  EXPECT_FALSE(hero->isMecha());
}

// The near monster is 4 away, the far one 5 on the other side, and the third too distant at 12.
// The sniper and the bomber stand only 2 away but must be passed over, so the target shows both
// the choice by kind and the choice by distance.
TEST_F(PlayerDollTest, GuardsChasesTheNearestMeleeMonsterStrikesOnTheAttackFrameAndWalksBackToItsGuardPoint) {
  PlayerDoll* hero = Hero({0, 0, 0});
  PlainMonster* far = Monster({-5, 0, 0}, "far");
  PlainMonster* near = Monster({4, 0, 0}, "near");
  Monster({12, 0, 0}, "out of range");
  // Nearer, but out of the brush's business.
  const MonsterSniper* sniper = Monster<MonsterSniper>({0, 0, 2}, "sniper");
  const MonsterBomber* bomber = Monster<MonsterBomber>({0, 0, -2}, "bomber");
  hero->StartAI();
  EXPECT_TRUE(hero->ai());
  const int paintBefore = FloorPaint();
  Seconds(3);
  EXPECT_EQ(hero->mAttackTarget.Get(), near);
  EXPECT_TRUE(HitsOn(far).empty());
  EXPECT_TRUE(HitsOn(sniper).empty());
  EXPECT_TRUE(HitsOn(bomber).empty());
  const std::vector<Hit> strikes = HitsOn(near);
  // Needed before front() is read.
  ASSERT_FALSE(strikes.empty());
  EXPECT_EQ(strikes.front().atk, 2);
  EXPECT_LT(glm::distance(hero->transform()->position(), near->transform()->position()), 0.65f + 0.3f);
  // One strike per attack clip, each on its strike frame.
  for (size_t i = 1; i < strikes.size(); ++i) EXPECT_GE(strikes[i].time - strikes[i - 1].time, 0.6f - 0.02f);
  EXPECT_GT(FloorPaint(), paintBefore);  // the strikes splash the floor

  // Beyond the pursue range from where the strikes left it, the far one is
  // taken up on the way back to the guard point.
  engine::Destroy(near->gameObject());
  // Leaves time to walk over to the far monster and strike it.
  Seconds(5);
  EXPECT_EQ(hero->mAttackTarget.Get(), far);
  EXPECT_FALSE(HitsOn(far).empty());
  engine::Destroy(far->gameObject());
  Seconds(5);
  EXPECT_EQ(hero->mAttackTarget.Get(), nullptr);
  // With no target left the hero returns to the guard point, within a small stopping distance.
  EXPECT_LT(glm::distance(hero->transform()->position(), hero->mProtectedPoint), 0.3f);

  // Stopped, the hero leaves the monster alone.
  hero->StopAI(true);
  EXPECT_FALSE(hero->ai());
  // Counts hits on all entities, so a strike on any monster after the stop would show.
  const size_t hitsBefore = hits_.size();
  Monster({2, 0, 0});
  Seconds(2);
  EXPECT_EQ(hits_.size(), hitsBefore);
}

TEST_F(PlayerDollTest, AMonsterAlreadyInReachIsStruckWhereTheHeroStandsTurningToFaceIt) {
  PlayerDoll* hero = Hero({0, 0, 0});
  PlainMonster* beside = Monster({0.8f, 0, 0});
  beside->agent()->SetEnabled(false);  // stays where it is put
  hero->StartAI();
  Seconds(1);
  ASSERT_FALSE(HitsOn(beside).empty());
  // The monster is already in reach, so the hero has to turn without walking. The small allowance
  // covers drift only.
  EXPECT_LT(glm::distance(hero->transform()->position(), Vector3(0, 0, 0)), 0.1f);
  Vector3 toMonster = beside->transform()->position() - hero->transform()->position();  // struck, it staggers
  // The height is dropped so that only the direction on the ground is compared. A dot product
  // above 0.98 means the hero faces the monster to within about 11 degrees.
  toMonster.y = 0;
  EXPECT_GT(glm::dot(hero->transform()->forward(), glm::normalize(toMonster)), 0.98f);
}

TEST_F(PlayerDollTest, TheBrushPaintsATrailOnlyWhileTheHeroWalks) {
  PlayerDoll* hero = Hero({-8, 0, 0});
  Seconds(1);
  EXPECT_EQ(FloorPaint(), 0);
  EXPECT_FALSE(hero->mMoveEffect->isPlaying());

  // The walk is 16 units long: one second in, the hero is still on its way, and six more are
  // enough to arrive.
  hero->SetDestination(Vector3(8, 0, 0), nullptr);
  Seconds(1);
  EXPECT_TRUE(hero->mMoveEffect->isPlaying());
  const int walked = FloorPaint();
  EXPECT_GT(walked, 0);
  Seconds(6);
  EXPECT_FALSE(hero->isMoving());
  EXPECT_FALSE(hero->mMoveEffect->isPlaying());
  // Taken after the arrival, so that the next second shows whether a standing hero still paints.
  const int arrived = FloorPaint();
  Seconds(1);
  EXPECT_EQ(FloorPaint(), arrived);
}

// The protection starts with the first hit that does damage, so the second in the same frame is
// already ignored and the hit points go from 5 to 3 only. The checks below follow the clock from
// that hit and depend on the waits between them.
TEST_F(PlayerDollTest, AfterAHitTheHeroIsProtectedAndBlinksForASecond) {
  PlayerDoll* hero = Hero({0, 0, 0}, 5);
  engine::Animator* animator = hero->animator();
  hero->BeAttack(0);  // no damage is no hit
  EXPECT_TRUE(hits_.empty());

  hero->BeAttack(2);
  hero->BeAttack(2);  // the same frame
  EXPECT_EQ(hero->hp(), 3);
  ASSERT_EQ(hits_.size(), 1u);
  EXPECT_EQ(animator->GetLayerWeight(1), 0);  // set in the next update
  Frames(1);
  EXPECT_GT(animator->GetLayerWeight(1), 0.9f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("hit"));

  bool blinked = false;
  // Each frame tries another hit, and all of them must be ignored. The blink switches renderers on
  // and off, so one frame with a renderer disabled is enough to prove it.
  for (int frame = 0; frame < 48; ++frame) {  // three quarters of the second
    Frames(1);
    for (const auto& renderer : hero->mRenderers) blinked = blinked || !renderer->enabled();
    hero->BeAttack(1);
  }
  EXPECT_TRUE(blinked);
  EXPECT_EQ(hero->hp(), 3);
  EXPECT_EQ(hits_.size(), 1u);
  EXPECT_EQ(animator->GetLayerWeight(1), 0);  // the reaction faded out in half a second

  // About 1.07 s have now passed since the hit, just beyond the one second of protection. The
  // renderers have to be back on, whichever half of a blink came last.
  Seconds(0.3f);
  EXPECT_FALSE(hero->mIsProteced);
  for (const auto& renderer : hero->mRenderers) EXPECT_TRUE(renderer->enabled());
  hero->BeAttack(1);
  EXPECT_EQ(hero->hp(), 2);
  EXPECT_EQ(hits_.size(), 2u);

  // A longer protection granted later replaces the running one.
  Seconds(0.5f);
  // The hit half a second ago gave protection for one second. The 3 s granted here still have half
  // a second to run when the next hit comes 2.5 s later, so the hit points stay at 2.
  hero->LaunchProtected(3);
  Seconds(2.5f);
  hero->BeAttack(1);
  EXPECT_EQ(hero->hp(), 2);
}

TEST_F(PlayerDollTest, TheKillingHitStartsDeathBeforeTheHitEventAndLeavesASplash) {
  PlayerDoll* hero = Hero({0, 0, 0}, 2);
  hero->Play();
  ASSERT_NE(hero->lifebar(), nullptr);
  // Bar and body are both destroyed with the hero, so they are held as Refs that can be asked
  // afterwards.
  const engine::Ref<GameObject> bar = hero->lifebar()->gameObject();
  std::vector<std::string> order;
  hero->onDestroy.Add(this, [&] { order.push_back("death"); });
  // Uses a key of its own, which keeps this handler apart from those added under this.
  Entity::onBeAttack.Add(&order, [&](int32_t, Entity*) { order.push_back("hit"); });
  const engine::Ref<GameObject> body = hero->gameObject();

  // The second hit meets a dying hero and adds nothing, so the order list holds exactly one death
  // and one hit.
  hero->BeAttack(5);
  hero->BeAttack(5);
  EXPECT_EQ(order, (std::vector<std::string>{"death", "hit"}));
  EXPECT_LE(hero->hp(), 0);
  GameObject* splash = GameObject::Find("special_death");
  ASSERT_NE(splash, nullptr);
  // The splash hangs at the scene root, so it outlives the hero and can paint the floor in the
  // half second below.
  EXPECT_EQ(splash->transform()->parent(), nullptr);
  Frames(1);
  EXPECT_FALSE(body);
  EXPECT_FALSE(bar);
  EXPECT_EQ(Player::active(), nullptr);
  Seconds(0.5f);
  EXPECT_GT(FloorPaint(), 0);
}

TEST_F(PlayerDollTest, HealingStaysBetweenZeroAndTheHitPointsTheHeroWasMadeWith) {
  const struct {
    int32_t hit, heal, expected;
  } cases[] = {{2, 1, 3}, {2, 5, 4}, {1, -10, 0}};
  for (const auto& c : cases) {
    PlayerDoll* hero = Hero({0, 0, 0}, 4);
    hero->BeAttack(c.hit);
    hero->Recover(c.heal);
    EXPECT_EQ(hero->hp(), c.expected) << c.hit << " " << c.heal;
    engine::Destroy(hero->gameObject());
    Frames(1);
  }
}

TEST_F(PlayerDollTest, SeatedInATurretTheHeroAimsItAndIsReachedFromFarther) {
  PlayerDoll* hero = Hero({0, 0, 0});
  hero->StartAI();
  hero->BatteryShoot({5, 0});  // not seated: nothing happens
  hero->StopBatteryShoot();
  auto* turret = TovUtils::Instantiate("Entities/MapElement/Interactive/battery001")->GetComponent<InteractiveBatteryGun>();
  ASSERT_NE(turret, nullptr);
  turret->Init(false);
  turret->transform()->SetPosition({3, 0, 3});
  int entered = 0, left = 0;
  hero->onEnterBattery.Add(this, [&] { ++entered; });
  hero->onLeaveBattery.Add(this, [&] { ++left; });

  // Taking the seat hangs the hero on the turret's mount point, stops its AI and its agent, puts
  // the brush away and raises the body radius from 0 to 1. These checks run with no frame in
  // between, so the change must be complete when the call returns.
  hero->EnterBattery(turret);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(hero->parentBattery(), turret);
  EXPECT_EQ(hero->transform()->parent(), turret->playerMountPoint());
  EXPECT_FALSE(hero->ai());
  EXPECT_FALSE(hero->agent()->enabled());
  EXPECT_FALSE(hero->enableDynamicTilt);
  EXPECT_FALSE(hero->mWeaponMountPoint->gameObject()->activeSelf());
  EXPECT_EQ(hero->bodyRadius(), 1);
  hero->BatteryShoot({5, 0});
  EXPECT_TRUE(turret->isShooting());
  EXPECT_TRUE(hero->animator()->GetBool("BatteryShooting"));
  // Gives the animator time to pass into the shooting state after the flag is set.
  Seconds(0.5f);
  EXPECT_TRUE(hero->animator()->GetCurrentAnimatorStateInfo(0).IsName("batteryattack"));

  // Leaving also stops the turret, returns the hero to the scene root and restores agent, brush
  // and radius, again within the call. The landing clip plays at once and leads back to idle
  // within the second below.
  hero->LeaveBattery();
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(turret->isShooting());
  EXPECT_EQ(hero->parentBattery(), nullptr);
  EXPECT_EQ(hero->transform()->parent(), nullptr);
  EXPECT_TRUE(hero->agent()->enabled());
  EXPECT_TRUE(hero->mWeaponMountPoint->gameObject()->activeSelf());
  EXPECT_EQ(hero->bodyRadius(), 0);
  EXPECT_TRUE(hero->animator()->GetCurrentAnimatorStateInfo(0).IsName("jumpend"));
  Seconds(1);
  EXPECT_TRUE(hero->animator()->GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

TEST_F(PlayerDollTest, TheWinPoseTurnsTheHeroAlongTheGroundAndHidesItsBar) {
  const struct {
    // With the height dropped, (1, 2, 0) leaves the x axis to face. (0, 5, 0) leaves no direction,
    // so the hero keeps the +z it was made with.
    Vector3 forward, facing;
  } cases[] = {{{1, 2, 0}, {1, 0, 0}}, {{0, 5, 0}, {0, 0, 1}}};  // straight up keeps the rotation
  for (const auto& c : cases) {
    PlayerDoll* hero = Hero({0, 0, 0});
    hero->Play();
    hero->StartAI();
    // Lets the AI run first, so that Win has a working state machine to stop.
    Frames(2);
    hero->Win(c.forward);
    Seconds(1.1f);
    EXPECT_NEAR(glm::distance(hero->transform()->forward(), c.facing), 0, 0.01f);
    EXPECT_TRUE(hero->animator()->GetCurrentAnimatorStateInfo(0).IsName("jump"));
    // With no active state the hero does not go back to guarding while the pose plays.
    EXPECT_EQ(hero->liteFSM().activeState(), nullptr);
    EXPECT_FALSE(hero->lifebar()->gameObject()->activeSelf());
    engine::Destroy(hero->gameObject());
    Frames(1);
  }
}

TEST_F(PlayerDollTest, TheHeroesTemplatesAndEffectsInstantiateClean) {
  for (const char* path : {PlayerDoll::kPath, PlayerDoll::kWeaponPath, "Entities/Character/mecha",
                           "Effect/QEX/splash_brush", "Effect/QEX/bullet_brush", "Effect/QEX/playermech_hammerattack",
                           "Effect/QEX/water_hitmech"}) {
    SCOPED_TRACE(path);
    // Made anew for each path and before Instantiate, so the counts cover that template alone.
    engine::LogCapture capture;
    EXPECT_TRUE(TovUtils::Instantiate(path));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error) + capture.Count(engine::LogLevel::Warning), 0);
    // An empty result means the validation found nothing to report. It looks at the loaded
    // template and not at the instance made above.
    EXPECT_TRUE(engine::ValidateTemplate(*engine::Resources::Load<engine::Template>(path)).empty());
  }
}

// The names the code, the level script and the scene play or look up.
TEST_F(PlayerDollTest, TheHeroesModelsHoldTheNamedPartsAndAnimatorStates) {
  const struct {
    const char* path;
    std::vector<const char*> children;
    // Layer 1 holds the reaction to a hit, which plays over the body states of layer 0.
    std::vector<std::pair<int, const char*>> states;  // layer, state
  } cases[] = {
      {PlayerDoll::kPath,
       {"WeaponMountPoint", "Bip001 Spine"},
       {{0, "idle"}, {0, "attack"}, {0, "jump"}, {0, "jumpbegin"}, {0, "jumpend"}, {0, "batteryidle"},
        {0, "batteryattack"}, {1, "hit"}}},
      {"Entities/Character/mecha", {"player", "effectPoint"}, {{0, "idle"}, {0, "attack"}, {0, "mechgetoff"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    GameObject* model = TovUtils::Instantiate(c.path);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->layer(), GameManager::Layer_Player);
    EXPECT_NE(model->GetComponent<engine::Collider>(), nullptr);
    EXPECT_NE(model->GetComponent<engine::NavMeshAgent>(), nullptr);
    for (const char* child : c.children) EXPECT_NE(TovUtils::FindGameObjectByNameInAllChildren(model, child), nullptr) << child;
    const auto& controller = model->GetComponent<engine::Animator>()->runtimeAnimatorController();
    ASSERT_NE(controller, nullptr);
    for (const auto& [layer, name] : c.states) {
      // Has to hold before the index below is used, because operator[] does not check its range.
      ASSERT_LT(layer, static_cast<int>(controller->layers.size()));
      const auto& states = controller->layers[layer].states;
      const auto state = std::ranges::find_if(states, [&](const auto& s) { return s.name == name; });
      // Stops the test before the end iterator could be dereferenced for its events.
      ASSERT_NE(state, states.end()) << name;
      // Only the attack strikes.
      const bool strikes = std::ranges::any_of(state->events, [](const auto& e) { return e.functionName == "OnFireEvents"; });
      // Works in both directions: the attack state must carry the OnFireEvents event, and the
      // other listed states must not. The name becomes a std::string so that the text is compared
      // and not the pointers.
      EXPECT_EQ(strikes, std::string(name) == "attack") << name;
    }
  }
}

}  // namespace
