// The nodes that take the hero somewhere, played in level maps written as
// data on a walkable floor, with the offers answered by taps.
#include <string>
#include <vector>

#include "combat/InteractiveBattery.h"
#include "combat/InteractiveMovementPlatform.h"
#include "combat/Player.h"
#include "combat/PlayerDoll.h"
#include "combat/PlayerMecha.h"
#include "combat/TargetFollowing.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "level/workflow/Battery.h"
#include "level/workflow/LeaveMecha.h"
#include "level/workflow/SpringBoard.h"
#include "shop/BatteryUpgradePanel.h"
#include "shop/MechaConfirmPanel.h"
#include "support/EntityKinds.h"
#include "tests/level/workflow/ScriptMapTest.h"

namespace workflowtest {
using BehaviorWorkflow::State;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// A small controller with the states and parameters these tests need. `jumpbegin` has no
// transition and does not loop, so it stays until something plays another state, while `jumpend`
// returns to `idle` by itself once it has played through.
constexpr const char* kHeroController = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "RandomValue", "type": "int"},
                 {"name": "BatteryShooting", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "idle", "states": [
    {"name": "idle", "length": 1, "loop": true},
    {"name": "jumpbegin", "length": 0.6},
    {"name": "jumpend", "length": 0.3, "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "batteryidle", "length": 1, "loop": true}]}]
})";

// Sets the scene that the nodes taking a hero somewhere need: a floor that is both solid and
// walkable, a camera on a following rig, and helpers to create, kill and revive a hero. The hero
// is not part of the setup, because some tests begin without one.
class HeroNodes : public ScriptMapTest {
 protected:
  void SetUp() override {
    ScriptMapTest::SetUp();
    GameObject* floor = GameObject::Create("floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and the tests can read a
    // hero's height directly as its distance from the floor. It reaches 30 units to each side.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    engine::NavMeshGeometry walkable;
    // The navigation mesh is built from the same box as the collider. Walking and landing must
    // agree on where the ground is, or a hero that lands could end up off the mesh.
    walkable.AppendBox(Vector3(0, -0.5f, 0), Vector3(60, 1, 60), engine::Matrix4(1));
    engine::NavigationServer::Current().SetMesh(engine::NavMeshBuilder::Build(walkable, {}, "test floor"));

    GameObject* rigObject = GameObject::Create("rig");
    rig_ = rigObject->AddComponent<TargetFollowing>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetParent(rigObject->transform());
    camera->AddComponent<engine::Camera>();
  }

  // The current hero, on the player layer, with the animator states and the
  // bone the nodes use.
  testsupport::PlainPlayer* Hero(const Vector3& at) {
    GameObject* object = GameObject::Create("hero");
    object->SetLayer(GameManager::Layer_Player);
    object->transform()->SetPosition(at);
    // The spring board's trail is attached to the bone of this name, so the plain hero needs an
    // object called exactly that.
    GameObject* spine = GameObject::Create("Bip001 Spine");
    spine->transform()->SetParent(object->transform(), false);
    // Agent and animator are added before the player component and its Init, so they are there
    // when the player is set up. The hero becomes the current one last, so a node never meets a
    // half-built hero.
    object->AddComponent<engine::NavMeshAgent>();
    object->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(
        engine::AnimatorController::Parse(kHeroController));
    auto* hero = object->AddComponent<testsupport::PlainPlayer>();
    hero->SetHp(3);
    hero->Init();
    Player::SetActive(hero);
    return hero;
  }

  // What a death and a revive do to the level: the hero goes, the stage
  // pauses, a new hero stands where the old one was, the stage resumes.
  testsupport::PlainPlayer* DieAndRevive() {
    // The order matters. The position is read while the old hero still exists, the stage is paused
    // before he goes, and it resumes only when the new hero is the current one. The two frames
    // between run the level without any hero. Pointers to the old hero must not be used after this
    // call.
    Player* dead = Player::active();
    const Vector3 at = dead->transform()->position();
    BehaviorWorkflow::Runtime::instance()->active->Pause();
    engine::Destroy(dead->gameObject());
    Player::SetActive(nullptr);
    Frames(2);
    testsupport::PlainPlayer* revived = Hero(at);
    BehaviorWorkflow::Runtime::instance()->active->Resume();
    return revived;
  }

  // Returns the first panel of the type below the popup layer, or null while none is open, so that
  // tests can poll it until the offer appears.
  template <typename Panel>
  Panel* OpenPanel() const {
    const std::vector<Panel*> panels = popupLayer_->GetComponentsInChildren<Panel>();
    return panels.empty() ? nullptr : panels.front();
  }

  float Distance(const Player* hero, const std::string& path) const {
    return glm::distance(hero->transform()->position(), Object(path)->transform()->position());
  }

  // Looks for a cached source within 1 cm of the place and skips entries whose source is gone. It
  // tells neither which sound was played nor when, so a caller clears the cache before the moment
  // it wants to check.
  bool PlayedAt(const Vector3& at) const {
    for (const Ref<engine::AudioSource>& s : GameManager::sAudioSourceCache)
      if (s && glm::distance(s->transform()->position(), at) < 0.01f) return true;
    return false;
  }

  // Points to the rig in the scene and does not own it. The tests read its target to see whom or
  // what the camera follows.
  TargetFollowing* rig_ = nullptr;
};

// The parameter is the node's isTerminus flag.
class ComeHereWalk : public HeroNodes, public ::testing::WithParamInterface<bool> {};

// Both cases walk 8 units. A terminus brings the hero to within 0.5, gives the AI back and moves
// the camera to the node. A pass lets go between 0.5 and 1 with the hero still walking, so that a
// chain of such nodes does not stop at each of them.
TEST_P(ComeHereWalk, ATerminusHoldsTheHeroThereAndAPassLetsGoWithinOne) {
  const bool terminus = GetParam();
  BuildMap(std::string(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "come", "position": [0, 0, 8], "components": [{"type": "BehaviorWorkflow.ComeHere", "fields": {"isTerminus": )") +
           (terminus ? "true" : "false") + "}}]}]}]}");
  Player* hero = Hero({0, 0, 0});
  // The AI is switched on first, so that finding it off one frame later shows that the node took
  // control.
  hero->StartAI();
  PlayFirstStage();
  Frames(1);
  EXPECT_FALSE(hero->ai());
  EXPECT_EQ(rig_->target.Get(), hero->transform());
  ASSERT_TRUE(RunUntil([&] { return StateOf("stage/come") == State::completed; }, 6));
  if (terminus) {
    EXPECT_LT(Distance(hero, "stage/come"), 0.5f);
    EXPECT_TRUE(hero->ai());
    EXPECT_EQ(rig_->target.Get(), Object("stage/come")->transform());
  } else {
    EXPECT_GT(Distance(hero, "stage/come"), 0.5f);
    EXPECT_LT(Distance(hero, "stage/come"), 1);
    EXPECT_FALSE(hero->ai()) << "the next node takes over the walk";
    EXPECT_TRUE(hero->isMoving());
  }
}

INSTANTIATE_TEST_SUITE_P(Terminus, ComeHereWalk, ::testing::Bool(),
                         [](const auto& info) -> std::string { return info.param ? "Terminus" : "Pass"; });

// Run without a hero, then with one, then with a revived one. The node must neither fail nor
// complete while nobody is there, and must start the walk again for a new hero.
TEST_F(HeroNodes, ComeHereWaitsForAHeroAndWalksTheRevivedOneAfterAMoment) {
  BuildMap(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "come", "position": [0, 0, 8], "components": [{"type": "BehaviorWorkflow.ComeHere"}]}]}]})");
  PlayFirstStage();
  Seconds(1);
  EXPECT_EQ(StateOf("stage/come"), State::running);

  Hero({0, 0, 0});
  Seconds(1);
  Player* revived = DieAndRevive();
  // Checked without running a frame: resuming the stage already points the camera at the new hero,
  // because the old target was destroyed with the old hero.
  EXPECT_EQ(rig_->target.Get(), revived->transform());
  // The hero still stands after 1.9 s, so the pause before the walk is at least that long. The
  // limit of 6 s below has to cover the rest of the pause as well as the walk.
  Seconds(1.9f);
  EXPECT_FALSE(revived->isMoving()) << "the revived hero gets a moment before the walk";
  ASSERT_TRUE(RunUntil([&] { return StateOf("stage/come") == State::completed; }, 6));
  EXPECT_LT(Distance(revived, "stage/come"), 0.5f);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0) << ErrorLines();
}

// A turret stage: the turret, a node entered on the walk, and the stage
// entered on sitting down (a wait of half a second below a node done at
// once); both hang below the turret node, so nothing else enters them first.
std::string TurretMap(bool hasEnemy) {
  return std::string(R"({"children": [
    {"name": "turret", "template": "Entities/MapElement/Interactive/battery001", "position": [0, 0, 6]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "battery", "components": [{"type": "BehaviorWorkflow.Battery", "fields": {
        "target": {"ref": "turret", "type": "InteractiveBattery"}, "hasEnemy": )") +
         (hasEnemy ? "true" : "false") + R"(,
        "onMoveToBattery": {"ref": "stage/battery/walk", "type": "BehaviorWorkflow.Dependency"},
        "onEnterBattery": {"ref": "stage/battery/seated", "type": "BehaviorWorkflow.Dependency"}}}],
       "children": [
        {"name": "walk", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0}}]},
        {"name": "seated", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0}}],
         "children": [{"name": "shoot", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0.5}}]}]}]}]}]})";
}

// The turret node goes through its states in order: it waits while the gunner holds the seat,
// walks the hero up, waits for the answer to the upgrade offer, seats him, and ends when
// everything below onEnterBattery is done.
TEST_F(HeroNodes, ATurretWithAGunnerWaitsThenTheHeroWalksUpDeclinesAndSitsUntilTheStageEnds) {
  BuildMap(TurretMap(true));
  auto* turret = On<InteractiveBattery>("turret");
  auto* battery = On<BehaviorWorkflow::Battery>("stage/battery");
  ASSERT_FALSE(turret->playerCanSit()) << "set up with its enemy gunner";
  // The hero starts 8 units from the turret, too far to sit down without walking.
  Player* hero = Hero({0, 0, -2});
  PlayFirstStage();
  Seconds(1);
  EXPECT_EQ(battery->mCurrentState, BehaviorWorkflow::Battery::State::wait);
  EXPECT_FALSE(hero->isMoving());

  // A single point of damage is enough here to free the seat, and the walk starts within two
  // frames.
  turret->BeAttack(1);
  Frames(2);
  EXPECT_EQ(battery->mCurrentState, BehaviorWorkflow::Battery::State::moving);
  // The node behind onMoveToBattery enters when the hero sets off, not when he arrives.
  EXPECT_EQ(StateOf("stage/battery/walk"), State::completed);
  ASSERT_TRUE(RunUntil([&] { return OpenPanel<BatteryUpgradePanel>() != nullptr; }, 5));
  EXPECT_LT(Distance(hero, "turret"), 1.25f);
  EXPECT_FALSE(hero->isMoving());
  // The offer has no time limit that would answer for the player: after 2.5 s the node is still
  // waiting.
  Seconds(2.5f);
  EXPECT_EQ(battery->mCurrentState, BehaviorWorkflow::Battery::State::upgradeWaiting);
  Tap(OpenPanel<BatteryUpgradePanel>()->ccnothanks());
  Frames(1);
  EXPECT_EQ(hero->parentBattery(), turret) << "the authored turret is kept";
  EXPECT_EQ(rig_->target.Get(), turret->vertical());
  EXPECT_EQ(StateOf("stage/battery/seated"), State::completed);
  EXPECT_EQ(StateOf("stage/battery"), State::running) << "until the turret stage is over";

  // The half-second wait below `seated` is over now, and with it the turret stage. The hero must
  // then be free again, with his AI on, the turret hidden and the camera off its moving part.
  Seconds(0.6f);
  EXPECT_EQ(StateOf("stage/battery"), State::completed);
  EXPECT_EQ(hero->parentBattery(), nullptr);
  EXPECT_TRUE(hero->ai());
  EXPECT_FALSE(turret->gameObject()->activeSelf());
  EXPECT_EQ(rig_->target.Get(), turret->transform());
  // Emptied so that the shots and steps from before cannot be mistaken for the landing sound.
  GameManager::sAudioSourceCache.clear();
  Seconds(0.25f);
  EXPECT_TRUE(PlayedAt(hero->transform()->position())) << "the hero lands";
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0) << ErrorLines();
}

// From z = 5 the turret at z = 6 is 1 unit away, which is close enough for the offer to open at
// once. The walk node therefore stays `ready`, since nothing enters it when no walk takes place.
TEST_F(HeroNodes, AHeroBesideAFreeTurretTakesTheUpgradeWithoutWalking) {
  BuildMap(TurretMap(false));
  auto* old = On<InteractiveBattery>("turret");
  Player* hero = Hero({0, 0, 5});
  PlayFirstStage();
  Frames(3);
  BatteryUpgradePanel* offer = OpenPanel<BatteryUpgradePanel>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(StateOf("stage/battery/walk"), State::ready) << "no walk, so nothing entered for it";
  Seconds(2.5f);
  Tap(offer->ccgetfree());
  // The better turret is given only after the video has been watched to its end, which the
  // argument stands for.
  EndVideo(true);
  auto* battery = On<BehaviorWorkflow::Battery>("stage/battery");
  // Taking the upgrade changes the node's own target to the new turret. It hangs below the node
  // and stands where the old one stood, while the old one is only switched off. Code that needs
  // the current turret has to read it from the node.
  InteractiveBattery* better = battery->target.Get();
  ASSERT_NE(better, old);
  EXPECT_EQ(better->transform()->parent(), battery->transform());
  EXPECT_EQ(better->transform()->position(), old->transform()->position());
  EXPECT_TRUE(better->playerCanSit()) << "the upgraded turret has no enemy gunner";
  EXPECT_FALSE(old->gameObject()->activeSelf());
  EXPECT_EQ(hero->parentBattery(), better);
}

// The stage is what hangs below onEnterBattery: without anything there the
// hero gets up in the update that seated it.
TEST_F(HeroNodes, AnEmptyTurretStageEndsInTheUpdateTheHeroSitsDown) {
  BuildMap(R"({"children": [
    {"name": "turret", "template": "Entities/MapElement/Interactive/battery001", "position": [0, 0, 6]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "battery", "components": [{"type": "BehaviorWorkflow.Battery", "fields": {
        "target": {"ref": "turret", "type": "InteractiveBattery"}, "hasEnemy": false,
        "onEnterBattery": {"ref": "stage/battery/seated", "type": "BehaviorWorkflow.Dependency"}}}],
       "children": [{"name": "seated", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 5}}]}]}]}]})");
  Player* hero = Hero({0, 0, 5});
  // The hero is up again by the time the test can look, so parentBattery cannot tell sitting down
  // and getting up from never having sat. Counting the event shows that he was seated once.
  int seatings = 0;
  hero->onEnterBattery.Add(this, [&] { ++seatings; });
  PlayFirstStage();
  Frames(3);
  Seconds(2.5f);
  Tap(OpenPanel<BatteryUpgradePanel>()->ccnothanks());
  // No frame is run after the tap. Although `seated` itself waits 5 s, nothing hangs below it, so
  // the stage is already over.
  EXPECT_EQ(seatings, 1);
  EXPECT_EQ(StateOf("stage/battery"), State::completed);
  EXPECT_EQ(hero->parentBattery(), nullptr);
}

// The hero dies on the turret while its stage is running. The new one must be put back on the seat
// within a frame, without a second offer, and the wait that was running must go on.
TEST_F(HeroNodes, ARevivedHeroIsSeatedAgainWithoutEnteringTheTurretStageTwice) {
  BuildMap(TurretMap(false));
  Hero({0, 0, 5});
  PlayFirstStage();
  Frames(3);
  Seconds(2.5f);
  Tap(OpenPanel<BatteryUpgradePanel>()->ccnothanks());
  Frames(1);
  auto* turret = On<InteractiveBattery>("turret");
  Player* revived = DieAndRevive();
  Frames(1);
  EXPECT_EQ(revived->parentBattery(), turret);
  EXPECT_EQ(StateOf("stage/battery/seated/shoot"), State::running);
  Seconds(0.6f);
  EXPECT_EQ(StateOf("stage/battery"), State::completed);
  EXPECT_EQ(revived->parentBattery(), nullptr);
}

std::string MechaMap() {
  // The mecha is a bare object with a child and has no player component in the map; the test finds
  // a PlayerMecha on it after boarding. `ride` lasts 1 s and `leave` stands at x = 3, away from
  // the mecha, so the place of the new hero can be told from it.
  return R"({"children": [
    {"name": "mecha", "position": [0, 0, 6], "children": [{"name": "player"}]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "board", "components": [{"type": "BehaviorWorkflow.EnterMecha", "fields": {"target": {"ref": "mecha"}}}],
       "children": [{"name": "ride", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1}}],
         "children": [{"name": "leave", "position": [3, 0, 0], "components": [{"type": "BehaviorWorkflow.LeaveMecha"}]}]}]}]}]})";
}

// On boarding, the mecha becomes the current player and the old hero is attached to it as the
// pilot. On leaving, the node does not create the new hero itself but asks for one through
// onCreatePlayer, which this test only records.
TEST_F(HeroNodes, TheHeroWalksToTheMechaBoardsItAndLeavesItForANewHeroAtTheNode) {
  BuildMap(MechaMap());
  std::vector<std::pair<engine::Transform*, bool>> asked;
  BehaviorWorkflow::LeaveMecha::onCreatePlayer.Add(
      this, [&](engine::Transform* at, bool now) { asked.push_back({at, now}); });
  GameObject* model = Object("mecha");
  Player* hero = Hero({0, 0, 0});
  PlayFirstStage();
  ASSERT_TRUE(RunUntil([&] { return OpenPanel<MechaConfirmPanel>() != nullptr; }, 5));
  EXPECT_LT(Distance(hero, "mecha"), 1.25f);
  Seconds(2.5f);
  Tap(OpenPanel<MechaConfirmPanel>()->ccnoadsGet());  // the installation's first ride is free
  Frames(1);
  auto* mecha = model->GetComponent<PlayerMecha>();

  ASSERT_NE(mecha, nullptr);
  EXPECT_EQ(Player::active(), mecha);
  EXPECT_TRUE(mecha->ai());
  EXPECT_EQ(rig_->target.Get(), mecha->transform());
  EXPECT_EQ(hero->transform()->parent(), mecha->playerMountPoint()) << "the hero is seated as the pilot";
  // No hero may be asked for while the ride is on; the request belongs to the leaving node.
  EXPECT_TRUE(asked.empty());

  Seconds(1.1f);
  EXPECT_EQ(StateOf("stage/board/ride/leave"), State::completed);
  EXPECT_NE(Player::active(), mecha) << "the mecha stays behind";
  // One request, with the node's own transform as the place and true as the second argument.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, Object("stage/board/ride/leave")->transform());
  EXPECT_TRUE(asked[0].second);
}

TEST_F(HeroNodes, ADeclinedMechaLeavesTheHeroStoppedOnFootAndLeavingAsksForNoHero) {
  // Marks the free first ride as used, so the panel comes up with an offer that can be declined.
  MechaConfirmPanel::SetNoadsGetTimes(1);
  BuildMap(MechaMap());
  int asked = 0;
  BehaviorWorkflow::LeaveMecha::onCreatePlayer.Add(this, [&](engine::Transform*, bool) { ++asked; });
  Player* hero = Hero({0, 0, 0});
  PlayFirstStage();
  ASSERT_TRUE(RunUntil([&] { return OpenPanel<MechaConfirmPanel>() != nullptr; }, 5));
  Seconds(2.5f);
  Tap(OpenPanel<MechaConfirmPanel>()->ccnothanks());
  Frames(1);
  EXPECT_EQ(Player::active(), hero);
  // The boarding node completes after a refusal but does not give the AI back. The hero stands
  // still until another node or the level moves him.
  EXPECT_FALSE(hero->ai());
  EXPECT_FALSE(hero->isMoving());
  EXPECT_EQ(StateOf("stage/board"), State::completed);
  Seconds(1.1f);
  EXPECT_EQ(StateOf("stage/board/ride/leave"), State::completed);
  // The leaving node completes without asking, because the hero never got into a mecha. Asking
  // anyway would put a second hero beside the first.
  EXPECT_EQ(asked, 0);
}

// The hero is attached to the platform and travels as its child. `aboard` waits 100 s, longer than
// the whole test, so it can be seen to have entered and to stay running through the death; the
// ride itself completes without waiting for it.
TEST_F(HeroNodes, TheHeroRidesThePlatformToItsEndAndARevivedHeroIsPutBackOn) {
  BuildMap(R"({"children": [
    {"name": "platform", "template": "Entities/MapElement/Interactive/MovementPlatform", "position": [0, 0, 4]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "ride", "components": [{"type": "BehaviorWorkflow.MovementPlatform", "fields": {
        "target": {"ref": "platform", "type": "InteractiveMovementPlatform"},
        "onReached": {"ref": "stage/ride/aboard", "type": "BehaviorWorkflow.Dependency"}}}],
       "children": [{"name": "aboard", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 100}}]}]}]}]})");
  auto* platform = On<InteractiveMovementPlatform>("platform");
  Player* hero = Hero({0, 0, 0});
  PlayFirstStage();
  ASSERT_TRUE(RunUntil([&] { return hero->transform()->parent() == platform->transform(); }, 5));
  // The agent is switched off while the platform carries the hero, since an agent would hold him
  // to the navigation mesh.
  EXPECT_FALSE(hero->agent()->enabled());
  EXPECT_EQ(platform->state(), InteractiveMovementPlatform::State::fallback);
  EXPECT_EQ(StateOf("stage/ride/aboard"), State::running);

  Player* revived = DieAndRevive();
  Frames(1);
  EXPECT_EQ(revived->transform()->parent(), platform->transform());
  EXPECT_EQ(StateOf("stage/ride/aboard"), State::running) << "entered once";

  // The platform is hit on every step to drive it to its end, with 20 s as the limit so that a
  // platform that does not arrive fails the test.
  const bool reached = RunUntil([&] {
    platform->BeAttack(1);
    return platform->state() == InteractiveMovementPlatform::State::reached;
  }, 20);
  ASSERT_TRUE(reached);
  Frames(1);
  EXPECT_EQ(StateOf("stage/ride"), State::completed);
  // At the end the ride undoes what boarding did: the hero is detached, his agent and AI are on
  // again, and the camera stays with the platform.
  EXPECT_EQ(revived->transform()->parent(), nullptr);
  EXPECT_TRUE(revived->agent()->enabled());
  EXPECT_TRUE(revived->ai());
  EXPECT_EQ(rig_->target.Get(), platform->transform());
  // The platform started at z = 4, so a hero beyond 20 was carried at least 16 units.
  EXPECT_GT(revived->transform()->position().z, 20) << "carried along";
}

std::string SpringBoardMap() {
  return R"({"children": [
    {"name": "board", "template": "Entities/MapElement/Interactive/SpringBoard", "position": [0, 0, 5]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "jump", "components": [{"type": "BehaviorWorkflow.SpringBoard", "fields": {"target": {"ref": "board"}}}]}]}]})";
}

// The flight starts at floor height, so a search for ground on the way up would end it at once.
// The full flight time and the height of the peak show that it begins only once the hero is
// falling.
TEST_F(HeroNodes, ASpringBoardFlightLooksForGroundOnlyWhileFallingAndEndsOnTheLandingPoint) {
  BuildMap(SpringBoardMap());
  auto* jump = On<BehaviorWorkflow::SpringBoard>("stage/jump");
  Player* hero = Hero({0, 0, 0});
  PlayFirstStage();
  ASSERT_TRUE(RunUntil([&] { return jump->mState == BehaviorWorkflow::SpringBoard::State::flying; }, 5));
  // The hero is moved exactly onto the board before the jump, wherever his walk ended. The flight
  // thus starts from the same point each time, and its landing point can be worked out.
  EXPECT_EQ(hero->transform()->position(), Object("board")->transform()->position());
  EXPECT_FALSE(hero->agent()->enabled());
  ASSERT_TRUE(jump->mLastSpringtrialEffect);
  EXPECT_EQ(jump->mLastSpringtrialEffect->transform()->parent()->name(), "Bip001 Spine");
  EXPECT_TRUE(On<engine::Animator>("board")->GetCurrentAnimatorStateInfo(0).IsName("active"));

  float flight = 0, peak = 0;
  // The loop follows the flight frame by frame to find the highest point, and gives up after 5 s
  // so that a hero who finds no ground cannot hang the test.
  while (jump->mState == BehaviorWorkflow::SpringBoard::State::flying && flight < 5) {
    Frames(1);
    flight += kDt;
    peak = std::max(peak, hero->transform()->position().y);
  }
  // Up at 12 against 9.8: about 1.22 s up and as long down to the floor.
  EXPECT_NEAR(flight, 2.45f, 0.05f);
  // The height of a throw is the square of its speed over twice the gravity: 144 / 19.6 is about
  // 7.35 units.
  EXPECT_NEAR(peak, 12 * 12 / (2 * 9.8f), 0.2f);
  EXPECT_NEAR(hero->transform()->position().y, 0, 0.01f);
  // Kept in a Ref of its own, so that the test can still ask whether the trail exists after the
  // node has finished with it.
  const engine::Ref<GameObject> trail = jump->mLastSpringtrialEffect;
  ASSERT_TRUE(RunUntil([&] { return StateOf("stage/jump") == State::completed; }, 3));
  // The hero moves forward at 3 units a second from the board at z = 5, for 2.45 s of flight and
  // 0.2 s after touching down: 5 + 3 * 2.65 = 12.95.
  EXPECT_NEAR(hero->transform()->position().z, 5 + 3 * (2.45f + 0.2f), 0.2f);
  EXPECT_TRUE(hero->agent()->enabled());
  EXPECT_TRUE(hero->ai());
  // The landing point is an object that the node creates below itself. The camera is left on it
  // when the jump is over.
  GameObject* endPoint = GameObject::Find("__SpringBoard__EndPoint__");
  ASSERT_NE(endPoint, nullptr);
  EXPECT_EQ(endPoint->transform()->parent(), jump->transform());
  EXPECT_EQ(rig_->target.Get(), endPoint->transform());
  Frames(1);
  EXPECT_FALSE(trail);
}

TEST_F(HeroNodes, ARevivedHeroStartsTheJumpAgainFromTheGroundBelowWithTheAuthoredFlight) {
  BuildMap(SpringBoardMap());
  auto* jump = On<BehaviorWorkflow::SpringBoard>("stage/jump");
  Hero({0, 0, 0});
  PlayFirstStage();
  ASSERT_TRUE(RunUntil([&] { return jump->mState == BehaviorWorkflow::SpringBoard::State::flying; }, 5));
  // After 0.8 s the hero is at about 12 * 0.8 - 4.9 * 0.64 = 6.5 units, well above the floor, and
  // his speed has dropped to about 4.2.
  Seconds(0.8f);
  ASSERT_GT(Player::active()->transform()->position().y, 3);
  EXPECT_LT(jump->jumpVelocity, 12);

  Player* revived = DieAndRevive();
  EXPECT_EQ(jump->mState, BehaviorWorkflow::SpringBoard::State::walking);
  // The flight counts jumpVelocity down in the node's own field. A restart must put the authored
  // 12 back, or the second jump would begin with the speed left from the first and fall short.
  EXPECT_EQ(jump->jumpVelocity, 12);
  EXPECT_EQ(jump->mLandingDuration, 0);
  // The revived hero is created where the old one died, in mid-air. The node has to set him down
  // on the mesh before he can walk to the board again.
  EXPECT_NEAR(revived->transform()->position().y, 0, 0.1f) << "put down on the navigation mesh, not in mid-air";
  EXPECT_TRUE(revived->isMoving());
  ASSERT_TRUE(RunUntil([&] { return StateOf("stage/jump") == State::completed; }, 8));
  EXPECT_NEAR(revived->transform()->position().y, 0, 0.1f);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0) << ErrorLines();
}

// The shipped hero's model and animator states carry it through a whole
// jump and a whole turret stage.
TEST_F(HeroNodes, TheShippedHeroJumpsAndSitsThroughToTheEnd) {
  BuildMap(R"({"children": [
    {"name": "board", "template": "Entities/MapElement/Interactive/SpringBoard", "position": [0, 0, 5]},
    {"name": "turret", "template": "Entities/MapElement/Interactive/battery001", "position": [0, 0, 16]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "jump", "components": [{"type": "BehaviorWorkflow.SpringBoard", "fields": {"target": {"ref": "board"}}}],
       "children": [{"name": "battery", "components": [{"type": "BehaviorWorkflow.Battery", "fields": {
         "target": {"ref": "turret", "type": "InteractiveBattery"}, "hasEnemy": false,
         "onEnterBattery": {"ref": "stage/jump/battery/seated", "type": "BehaviorWorkflow.Dependency"}}}],
        "children": [{"name": "seated", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0}}],
          "children": [{"name": "shoot", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1}}]}]}]}]}]}]})");
  // Made by its own factory and not by Hero(), so it brings its own model and animator states in
  // place of the small controller above. A state or bone that the nodes need and the model lacks
  // would show up here.
  PlayerDoll* hero = PlayerDoll::Create(nullptr, {1, 0, 0, 1}, 3, 2, 6);
  ASSERT_NE(hero, nullptr);
  PlayFirstStage();
  // The jump ends near z = 13 and the turret stands at 16, so the next node starts with a short
  // walk. This also checks that the hero can walk again after a landing.
  ASSERT_TRUE(RunUntil([&] { return StateOf("stage/jump") == State::completed; }, 8));
  EXPECT_NEAR(hero->transform()->position().y, 0, 0.1f);
  ASSERT_TRUE(RunUntil([&] { return OpenPanel<BatteryUpgradePanel>() != nullptr; }, 5));
  Seconds(2.5f);
  Tap(OpenPanel<BatteryUpgradePanel>()->ccnothanks());
  Frames(1);
  EXPECT_EQ(hero->parentBattery(), On<InteractiveBattery>("turret"));
  ASSERT_TRUE(RunUntil([&] { return StateOf("stage/jump/battery") == State::completed; }, 2));
  EXPECT_EQ(hero->parentBattery(), nullptr);
  EXPECT_TRUE(hero->ai());
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0) << ErrorLines();
}

// The parameter is the component type of a node that is placed in the map without any fields.
class UnwiredHeroNode : public HeroNodes, public ::testing::WithParamInterface<const char*> {};

// A map missing what a node acts on must not hold the level up forever.
TEST_P(UnwiredHeroNode, CompletesWithAnErrorNamingIt) {
  BuildMap(std::string(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "unwired", "components": [{"type": ")") + GetParam() + R"("}]}]}]})");
  // A hero is present, so the error can only be about the missing target, and the checks below can
  // show that he was left alone: neither attached to anything nor set walking.
  Player* hero = Hero({0, 0, 0});
  PlayFirstStage();
  Frames(2);
  EXPECT_EQ(StateOf("stage/unwired"), State::completed);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 1) << ErrorLines();
  // The message must hold the object's name in quotes, so that whoever edits the map can find the
  // node.
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "'unwired'"));
  EXPECT_EQ(hero->transform()->parent(), nullptr);
  EXPECT_FALSE(hero->isMoving());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnwiredHeroNode,
                         ::testing::Values("BehaviorWorkflow.Battery", "BehaviorWorkflow.EnterMecha",
                                           "BehaviorWorkflow.MovementPlatform", "BehaviorWorkflow.SpringBoard"),
                         [](const auto& info) -> std::string {
                           // Cuts off the common prefix because GoogleTest does not allow a dot in
                           // a case name; BehaviorWorkflow.Battery becomes Battery.
                           return std::string(info.param).substr(std::string("BehaviorWorkflow.").size());
                         });

}  // namespace workflowtest
