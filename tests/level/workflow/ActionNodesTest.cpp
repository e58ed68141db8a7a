// The action nodes that change the world or the screen, played in level
// maps written as data, frame by frame as a level runs them.
#include <string>

#include "combat/InteractiveSwitchTrigger.h"
#include "combat/Obstacle.h"
#include "combat/TargetFollowing.h"
#include "data/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "level/ArrowTip.h"
#include "level/TalkTips.h"
#include "level/TaskTips.h"
#include "level/workflow/ObstacleSpawn.h"
#include "shell/SampleSound2D.h"
#include "shell/Sound2D.h"
#include "support/EntityKinds.h"
#include "tests/level/workflow/ScriptMapTest.h"

namespace workflowtest {
using BehaviorWorkflow::State;
using engine::GameObject;
using engine::Ref;

// A switch prop that only keeps its state, so a test can flip it.
class TestSwitch final : public InteractiveSwitchTrigger {
 public:
  void SetState(State value) override { mState = value; }
};
// The map data names this type as a string, both as a component and as the type of a reference, so
// it has to be registered under that name and with its base. The loader can then build it and hand
// it to a node that wants an InteractiveSwitchTrigger.
ENGINE_REGISTER_CLASS(TestSwitch, InteractiveSwitchTrigger) {}

using ActionNodes = ScriptMapTest;

// `active` is the value written into the node's field. `shownBeforeEntry` is what the object must
// show from load until the node enters, which is the opposite: a node that will show its object
// keeps it hidden until then.
struct ActiveCase {
  bool active;
  bool shownBeforeEntry;
};

class ActiveNode : public ScriptMapTest, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(ActiveNode, ItsObjectIsTheOppositeFromLoadUntilItEnters) {
  const ActiveCase c = GetParam();
  BuildMap(std::string(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}],
    "children": [{"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0.5}}],
      "children": [{"name": "door", "components": [{"type": "BehaviorWorkflow.Active", "fields": {"active": )") +
           (c.active ? "true" : "false") + R"(}}], "children": [{"name": "panel"}]}]}]}]})");
  GameObject* door = Object("stage/wait/door");
  // Checked before the stage plays, because the opposite state must already be in place at load.
  // Setting it later would let the door show wrongly for the first frames.
  EXPECT_EQ(door->activeSelf(), c.shownBeforeEntry);
  PlayFirstStage();
  Seconds(0.25f);
  EXPECT_EQ(door->activeSelf(), c.shownBeforeEntry);
  Seconds(0.5f);
  EXPECT_EQ(StateOf("stage/wait/door"), State::completed);
  EXPECT_EQ(door->activeSelf(), c.active);
  // The panel has no setting of its own, so its activity in the hierarchy follows the door. This
  // shows that what hangs below the node is switched along with it.
  EXPECT_EQ(Object("stage/wait/door/panel")->activeInHierarchy(), c.active);
}

// The generator turns each case into a word because GoogleTest accepts only letters, digits and
// underscores in the names of parameterised cases.
INSTANTIATE_TEST_SUITE_P(Cases, ActiveNode, ::testing::Values(ActiveCase{true, false}, ActiveCase{false, true}),
                         [](const auto& info) -> std::string { return info.param.active ? "Active" : "Inactive"; });

// Both waits enter together. The first update takes 1/64 s off each: the zero wait drops to -1/64
// and ends, while the one-second wait needs 65 updates, since it ends below 0 and not at 0. A step
// of 1/64 is exact in binary, so these counts do not drift.
TEST_F(ActionNodes, WaitCountsDownItsSecondsAndZeroEndsOnTheFirstUpdate) {
  BuildMap(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "none", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0}}]},
    {"name": "second", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1}}]}]}]})");
  PlayFirstStage();
  Frames(1);
  EXPECT_EQ(StateOf("stage/none"), State::completed);
  Frames(63);  // 64 updates of 1/64 s leave exactly 0, which is not below 0
  EXPECT_EQ(StateOf("stage/second"), State::running);
  Frames(1);
  EXPECT_EQ(StateOf("stage/second"), State::completed);
}

// Kinds with nothing to act on do nothing and complete, so a chain of them
// runs through in one frame; a speed change waits for a hero.
TEST_F(ActionNodes, KindsWithNothingToActOnCompleteAtOnceAndSpeedWaitsForAHero) {
  // The three nodes hang one below the other, and each enters when the one above completes. The
  // camera node being done after one frame therefore proves that all three passed within it. The
  // speed node is a sibling, so its waiting does not hold the chain up.
  BuildMap(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "sound", "components": [{"type": "BehaviorWorkflow.SoundPlay", "fields": {"playMode": "stop", "soundType": "background"}}],
     "children": [{"name": "tweens", "components": [{"type": "BehaviorWorkflow.KinetraPlay"}],
       "children": [{"name": "camera", "components": [{"type": "BehaviorWorkflow.FollowCameraAdjust"}]}]}]},
    {"name": "speed", "components": [{"type": "BehaviorWorkflow.PlayerSpeed", "fields": {"speed": 5}}]}]}]})");
  PlayFirstStage();
  Frames(1);
  EXPECT_EQ(StateOf("stage/sound/tweens/camera"), State::completed);
  Frames(3);
  EXPECT_EQ(StateOf("stage/speed"), State::running);

  // The hero arrives only now, after four frames of waiting. The node has to look for the current
  // hero on each update and not just on entry, or it would never see this one.
  GameObject* heroObject = GameObject::Create("hero");
  auto* agent = heroObject->AddComponent<engine::NavMeshAgent>();
  Player::SetActive(heroObject->AddComponent<testsupport::PlainPlayer>());
  Frames(1);
  EXPECT_EQ(StateOf("stage/speed"), State::completed);
  EXPECT_EQ(agent->speed, 5);
  // The stage gets one more frame to notice that its last open node is done.
  Frames(1);
  EXPECT_EQ(StateOf("stage"), State::completed);
  // Waiting for a hero and finding nothing to act on are normal in a level, so neither may be
  // logged as an error.
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ActionNodes, SoundPlayStartsAndStopsEffectsAndMusic) {
  // Effect and music start together on the first frame. The wait hangs below the music node, so
  // 0.1 s after the start both stop nodes enter at once, each naming its sound by the key it was
  // started with.
  BuildMap(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "effect", "components": [{"type": "BehaviorWorkflow.SoundPlay", "fields": {"soundKey": "1035"}}]},
    {"name": "music", "components": [{"type": "BehaviorWorkflow.SoundPlay", "fields": {"soundKey": "2002", "soundType": "background"}}],
     "children": [{"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0.1}}],
       "children": [
         {"name": "stopEffect", "components": [{"type": "BehaviorWorkflow.SoundPlay", "fields": {"soundKey": "1035", "playMode": "stop"}}]},
         {"name": "stopMusic", "components": [{"type": "BehaviorWorkflow.SoundPlay", "fields": {"soundKey": "2002", "playMode": "stop", "soundType": "background"}}]}]}]}]}]})");
  GameObject* player = GameObject::Find("GameApplication");
  PlayFirstStage();
  Frames(1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1035"));
  Ref<engine::AudioSource> music;
  // The looping source is taken for the music. Holding it in a Ref lets the test see later that
  // the source was removed, which a plain pointer could not tell.
  for (engine::AudioSource* s : player->GetComponents<engine::AudioSource>())
    if (s->loop) music = s;
  ASSERT_TRUE(music);
  Seconds(0.05f);
  EXPECT_GT(music->volume, 0);  // fading in
  // About 0.17 s have now passed since the start, so the 0.1 s wait is over and both stop nodes
  // have run.
  Seconds(0.1f);
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1035"));
  EXPECT_FALSE(music) << "the music stops and is removed";
}

// `relative` is written into all three of the node's flags at once. The other fields are the pose
// expected on the rig afterwards, not the values given to the node.
struct CameraCase {
  bool relative;
  engine::Vector3 following;
  float baseYawX, baseYawY;
};

class FollowCameraAdjustNode : public ScriptMapTest, public ::testing::WithParamInterface<CameraCase> {};

// The rig starts at {0, 4, -6} with yaws 10 and 20, and the node carries {1, 2, 3}, 5 and -5.
// Relative adds them up to {1, 6, -3}, 15 and 15; absolute simply replaces the old pose with the
// node's values.
TEST_P(FollowCameraAdjustNode, SetsOrAddsTheRigPoseAndGlidesThere) {
  const CameraCase c = GetParam();
  GameObject* rigObject = GameObject::Create("rig");
  auto* rig = rigObject->AddComponent<TargetFollowing>();
  rig->following = {0, 4, -6};
  rig->baseYawX = 10;
  rig->baseYawY = 20;
  GameObject* camera = GameObject::Create("camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetParent(rigObject->transform());
  camera->AddComponent<engine::Camera>();
  const std::string relative = c.relative ? "true" : "false";
  BuildMap(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "camera", "components": [{"type": "BehaviorWorkflow.FollowCameraAdjust", "fields": {
      "coordinate": "world", "following": [1, 2, 3], "baseYawX": 5, "baseYawY": -5, "duration": 1,
      "isRelativeFollowing": )" + relative + R"(, "isRelativeBaseYawX": )" + relative +
           R"(, "isRelativeBaseYawY": )" + relative + "}}]}]}]}");
  PlayFirstStage();
  Frames(1);
  // The node is done after one frame although its duration is 1 s. The pose is set at once and
  // only the smoothness takes that second to return, so the level goes on while the camera is
  // still gliding.
  EXPECT_EQ(StateOf("stage/camera"), State::completed);
  EXPECT_EQ(rig->coordinate, TargetFollowing::Coordinate::world);
  EXPECT_EQ(rig->following, c.following);
  EXPECT_FLOAT_EQ(rig->baseYawX, c.baseYawX);
  EXPECT_FLOAT_EQ(rig->baseYawY, c.baseYawY);
  EXPECT_LT(rig->smoothness, 32);  // ramping back up from 0
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(rig->smoothness, 32);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowCameraAdjustNode,
                         ::testing::Values(CameraCase{true, {1, 6, -3}, 15, 15}, CameraCase{false, {1, 2, 3}, 5, -5}),
                         [](const auto& info) -> std::string { return info.param.relative ? "Relative" : "Absolute"; });

// The fan and its blade have autoPlay off and must be started by the node, while the wheel plays
// from load and must be stopped. The blade's object is inactive, so a search that skips inactive
// children would miss it.
TEST_F(ActionNodes, KinetraPlayPlaysOrKillsTheTweensOnItsTarget) {
  BuildMap(R"({"children": [
    {"name": "fan", "components": [{"type": "TweenAnimation", "fields": {"animationType": "LocalRotate", "endValue": [0, 360, 0], "isRelative": true, "loops": -1, "autoPlay": false}}],
     "children": [{"name": "blade", "active": false, "components": [{"type": "TweenAnimation", "fields": {"animationType": "Scale", "endValue": [2, 2, 2], "autoPlay": false}}]}]},
    {"name": "wheel", "components": [{"type": "TweenAnimation", "fields": {"animationType": "LocalRotate", "endValue": [0, 0, 360], "isRelative": true, "loops": -1}}]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "playAll", "components": [{"type": "BehaviorWorkflow.KinetraPlay", "fields": {"target": {"ref": "fan"}}}]},
      {"name": "stopOwn", "components": [{"type": "BehaviorWorkflow.KinetraPlay", "fields": {"target": {"ref": "wheel"}, "mode": "stop", "withChildren": false}}]}]}]})");
  auto* fan = On<engine::TweenAnimation>("fan");
  auto* blade = On<engine::TweenAnimation>("fan/blade");
  auto* wheel = On<engine::TweenAnimation>("wheel");
  // These two checks fix the starting point. Without them the later ones could pass although the
  // nodes had changed nothing.
  EXPECT_FALSE(fan->isPlaying());
  EXPECT_TRUE(wheel->isPlaying());
  PlayFirstStage();
  Frames(1);
  EXPECT_TRUE(fan->isPlaying());
  EXPECT_TRUE(blade->isPlaying()) << "inactive descendants are played too";
  EXPECT_FALSE(wheel->isPlaying());
  // The wheel's tween loops for ever, so a rotation that stays the same for a quarter of a second
  // means that nothing drives it any more, not that it came to its end.
  const engine::Quaternion stopped = Object("wheel")->transform()->localRotation();
  Seconds(0.25f);
  EXPECT_EQ(Object("wheel")->transform()->localRotation(), stopped);
  EXPECT_NE(Object("fan")->transform()->localRotation(), engine::IdentityRotation());
}

TEST_F(ActionNodes, ObstaclesStandFromLoadAndTheNodeEndsOnceTheyAreGone) {
  BuildMap(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1}}]},
    {"name": "later", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1}}], "children": [
      {"name": "fence", "components": [{"type": "BehaviorWorkflow.ObstacleSpawn"}]}]}]}]})");
  auto* fence = On<BehaviorWorkflow::ObstacleSpawn>("stage/later/fence");
  // The node has no fields in the map, so the three boards are what it builds by default.
  ASSERT_EQ(fence->mObstacles.size(), 3u);  // three boards, standing before the stage plays
  for (const Ref<Obstacle>& piece : fence->mObstacles) {
    // Each piece hangs two levels below the node, with a parent of its own in between.
    EXPECT_EQ(piece->transform()->parent()->parent(), fence->transform());
    piece->BeAttack(1000);
  }
  // The destroyed boards leave the node's list within one frame, although the stage has not
  // started. The list is thus kept up to date before the node has entered.
  Frames(1);
  EXPECT_TRUE(fence->mObstacles.empty());
  PlayFirstStage();
  // The node enters after the wait of 1 s and finds its list empty, so it completes straight away.
  // Entering must not put up new boards, or it would still be running here.
  Seconds(1.1f);
  EXPECT_EQ(StateOf("stage/later/fence"), State::completed);
}

class ObstacleClear : public ScriptMapTest, public ::testing::WithParamInterface<bool> {};

// The wait interrupts the fence after 0.5 s while two of its three boards still stand. Both
// settings clear the node and empty its list; they differ in whether the boards left standing are
// destroyed.
TEST_P(ObstacleClear, ClearingDestroysThePiecesLeftOnlyWithAutoDestroy) {
  const bool autoDestroy = GetParam();
  BuildMap(std::string(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 0.5}}]},
    {"name": "fence", "components": [{"type": "BehaviorWorkflow.ObstacleSpawn", "fields": {
      "interrupts": [{"ref": "stage/wait", "type": "BehaviorWorkflow.Wait"}], "autoDestroy": )") +
           (autoDestroy ? "true" : "false") + "}}]}]}]}");
  auto* fence = On<BehaviorWorkflow::ObstacleSpawn>("stage/fence");
  // A copy is needed because clearing empties the node's own list. The Refs in the copy then tell
  // for each board whether it still exists.
  const std::vector<Ref<Obstacle>> pieces = fence->mObstacles;
  pieces[0]->BeAttack(1000);
  PlayFirstStage();
  Seconds(0.75f);
  EXPECT_EQ(StateOf("stage/fence"), State::cleared);
  // A cleared node counts as finished for its stage, just as a completed one does; otherwise an
  // interrupted fence would block the level.
  EXPECT_EQ(StateOf("stage"), State::completed);
  EXPECT_TRUE(fence->mObstacles.empty());
  EXPECT_FALSE(pieces[0]);
  // The loop starts at 1 because board 0 was shot down before the stage began and is gone in both
  // cases.
  for (size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(static_cast<bool>(pieces[i]), !autoDestroy);
}

INSTANTIATE_TEST_SUITE_P(AutoDestroy, ObstacleClear, ::testing::Bool(),
                         [](const auto& info) -> std::string { return info.param ? "AutoDestroy" : "Kept"; });

// The wired node wakes its switch and then waits for somebody else to make it active, here the
// test itself. The unwired node could wait for ever, so it logs one error and completes.
TEST_F(ActionNodes, SwitchTriggerWakesItsSwitchAndEndsWhenItIsActive) {
  BuildMap(R"({"children": [
    {"name": "switch", "components": [{"type": "TestSwitch"}]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "lever", "components": [{"type": "BehaviorWorkflow.SwitchTrigger", "fields": {"target": {"ref": "switch", "type": "TestSwitch"}}}]},
      {"name": "unwired", "components": [{"type": "BehaviorWorkflow.SwitchTrigger"}]}]}]})");
  auto* lever = On<TestSwitch>("switch");
  EXPECT_EQ(lever->state(), InteractiveSwitchTrigger::State::idle);
  PlayFirstStage();
  Frames(3);
  EXPECT_EQ(lever->state(), InteractiveSwitchTrigger::State::wake);
  EXPECT_EQ(StateOf("stage/lever"), State::running);
  EXPECT_EQ(StateOf("stage/unwired"), State::completed) << "a switch node without its switch lets the level go on";
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 1) << ErrorLines();
  lever->SetState(InteractiveSwitchTrigger::State::active);
  Frames(1);
  EXPECT_EQ(StateOf("stage/lever"), State::completed);
}

// The board gets no position and the node stands at (3, 0, 4), so the place of the sound tells
// which of the two it was played from.
TEST_F(ActionNodes, AnimationObjectEndsWhenTheActiveStateHasPlayedThrough) {
  BuildMap(R"({"children": [
    {"name": "board", "template": "Entities/MapElement/Interactive/SpringBoard"},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "spring", "position": [3, 0, 4], "components": [{"type": "BehaviorWorkflow.AnimationObject", "fields": {
        "target": {"ref": "board", "type": "Animator"}, "soundKey": "1035"}}]}]}]})");
  // The cache is emptied first, so that the last source in it can only come from the sound this
  // node plays.
  GameManager::sAudioSourceCache.clear();
  PlayFirstStage();
  Frames(1);
  ASSERT_FALSE(GameManager::sAudioSourceCache.empty());
  EXPECT_EQ(GameManager::sAudioSourceCache.back()->transform()->position(), engine::Vector3(3, 0, 4));
  EXPECT_TRUE(On<engine::Animator>("board")->GetCurrentAnimatorStateInfo(0).IsName("active"));
  // The node still runs at about 0.4 s and is done by about 0.57 s, so the end of the board's
  // active state must fall between the two checks.
  Seconds(0.4f);
  EXPECT_EQ(StateOf("stage/spring"), State::running);
  Seconds(0.15f);
  EXPECT_EQ(StateOf("stage/spring"), State::completed);
}

// Two lines of 2 s and 3 s under a stage that may clear the talk early.
std::string TalkMap(float clearAfter) {
  // std::to_string writes a float with six decimals, such as 100.000000, which is still a valid
  // number in the map data.
  return R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "enough", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": )" +
         std::to_string(clearAfter) + R"(}}]},
    {"name": "talk", "components": [{"type": "BehaviorWorkflow.Talk", "fields": {
      "interrupts": [{"ref": "stage/enough", "type": "BehaviorWorkflow.Wait"}],
      "informations": [{"icon": "head_1", "playerEmoji": "emoji_1", "duration": 2, "stringID": "@1101"},
                       {"icon": "head_2", "playerEmoji": "", "duration": 3, "stringID": "@1102"}]}}]}]}]})";
}

TEST_F(ActionNodes, TalkQueuesEveryLineAtOnceAndLastsAsLongAsTheyDo) {
  // With 100 s the interrupt lies far beyond the 5 s of talk, so the talk ends by itself.
  BuildMap(TalkMap(100));
  PlayFirstStage();
  Frames(1);
  TalkTips* box = TalkTips::sLastTips.Get();
  ASSERT_NE(box, nullptr);
  // The box keeps four lists that belong together by index. A line without an emoji must still add
  // an empty entry, or later emojis would move to the wrong line.
  EXPECT_EQ(box->mStrings, (std::vector<std::string>{GameManager::GetText("@1101"), GameManager::GetText("@1102")}));
  EXPECT_EQ(box->mIcons, (std::vector<std::string>{"head_1", "head_2"}));
  EXPECT_EQ(box->mEmojis, (std::vector<std::string>{"emoji_1", ""}));
  EXPECT_EQ(box->mDurations, (std::vector<float>{2, 3}));
  // The durations add up to 2 + 3 = 5 s. The node is still running just before that and completed
  // just after it.
  Seconds(4.9f);
  EXPECT_EQ(StateOf("stage/talk"), State::running);
  Seconds(0.2f);
  EXPECT_EQ(StateOf("stage/talk"), State::completed);
}

TEST_F(ActionNodes, ATalkClearedEarlyFadesTheTalkBoxOut) {
  BuildMap(TalkMap(1));
  PlayFirstStage();
  Seconds(0.5f);
  const Ref<TalkTips> box = TalkTips::sLastTips;
  ASSERT_TRUE(box);
  // At 1.5 s the clearing at 1 s lies half a second back, which is time enough for the fade. The
  // lines themselves would have kept the box until 5 s.
  Seconds(1);
  EXPECT_EQ(StateOf("stage/talk"), State::cleared);
  EXPECT_FALSE(box) << "gone after its fade, before its lines ran out";
}

// The arrow comes some time after the task's banner. A task cleared after 1 s is over before that,
// while one cleared after 3 s has shown it.
struct TaskCase {
  float clearAfter;
  bool arrowShown;
};

class TaskNode : public ScriptMapTest, public ::testing::WithParamInterface<TaskCase> {};

TEST_P(TaskNode, ATaskEndsOnlyWhenClearedAndTakesItsBannerAndArrowAlong) {
  const TaskCase c = GetParam();
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  GameObject::Create("arrows")->transform()->SetParent(camera->transform(), false);
  BuildMap(R"({"children": [
    {"name": "gate", "position": [0, 0, 10]},
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "done", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": )" +
           std::to_string(c.clearAfter) + R"(}}]},
      {"name": "task", "components": [{"type": "BehaviorWorkflow.Task", "fields": {"icon": "task_1", "stringID": "@1101",
        "arrowTarget": {"ref": "gate", "type": "Transform"},
        "interrupts": [{"ref": "stage/done", "type": "BehaviorWorkflow.Wait"}]}}]}]}]})");
  PlayFirstStage();
  Frames(1);
  ASSERT_TRUE(TaskTips::sLastTips);
  EXPECT_FALSE(ArrowTip::sLastArrowTip);
  bool arrowSeen = false;
  // The condition is also used to watch every step, because the arrow may appear at any moment
  // before the clearing. The limit leaves one second to spare, so a task that is never cleared
  // fails the test and does not hang it.
  const bool cleared = RunUntil([&] {
    if (ArrowTip* arrow = ArrowTip::sLastArrowTip.Get()) {
      arrowSeen = true;
      EXPECT_EQ(arrow->target.Get(), Object("gate")->transform());
    }
    return StateOf("stage/task") == State::cleared;
  }, c.clearAfter + 1);
  ASSERT_TRUE(cleared) << "a task never completes by itself";
  EXPECT_EQ(arrowSeen, c.arrowShown);
  EXPECT_FALSE(TaskTips::sLastTips) << "the banner is ticked off";
  // Three more seconds let a shown arrow leave. In the 1 s case they also run past the moment when
  // the arrow would have come, which proves that the pending one was dropped.
  Seconds(3);
  EXPECT_FALSE(ArrowTip::sLastArrowTip) << "no arrow after the task is done";
}

INSTANTIATE_TEST_SUITE_P(ClearedBeforeOrAfterTheArrow, TaskNode,
                         ::testing::Values(TaskCase{1, false}, TaskCase{3, true}), [](const auto& info) -> std::string {
                           return info.param.arrowShown ? "AfterTheArrow" : "BeforeTheArrow";
                         });

// The first task shows the banner and stays open. The second hangs below a 5 s wait that is
// interrupted after 1 s, so it is cleared without ever entering. Clearing it still completes the
// banner on show, which belongs to the first task: there is one current banner, not one for each
// task.
TEST_F(ActionNodes, ATaskClearedBeforeItEnteredStillTicksOffTheBannerOnShow) {
  BuildMap(R"({"children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
    {"name": "task", "components": [{"type": "BehaviorWorkflow.Task", "fields": {"icon": "task_1", "stringID": "@1101"}}]},
    {"name": "done", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1}}]},
    {"name": "next", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 5,
      "interrupts": [{"ref": "stage/done", "type": "BehaviorWorkflow.Wait"}]}}],
     "children": [{"name": "task", "components": [{"type": "BehaviorWorkflow.Task", "fields": {"icon": "task_2", "stringID": "@1102"}}]}]}]}]})");
  PlayFirstStage();
  Frames(1);
  ASSERT_TRUE(TaskTips::sLastTips);
  Seconds(1.1f);
  EXPECT_EQ(StateOf("stage/next/task"), State::cleared);
  EXPECT_EQ(StateOf("stage/task"), State::running);
  EXPECT_FALSE(TaskTips::sLastTips);
}

}  // namespace workflowtest
