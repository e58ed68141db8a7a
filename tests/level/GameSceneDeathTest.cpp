// The hero's death in a running level and what follows as a player lives it:
// the level waits under the revive popup, a revive makes a protected hero
// where the old one fell and the level goes on, declining starts the level
// again, and from the win on nothing can kill the hero.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "combat/Player.h"
#include "combat/PlayerDoll.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "engine/platform/NativeBridge.h"
#include "engine/render/Renderer.h"
#include "level/GameSceneContinue.h"
#include "shell/LoadingScene.h"
#include "shell/PopupPanel.h"
#include "shell/SampleSound2D.h"

namespace {

using BehaviorWorkflow::State;
using engine::Vector3;

// Flat ground with a stage holding a wait of the given length at each place.
std::string Map(const std::vector<std::pair<Vector3, float>>& stages) {
  // The ground box is 0.2 high and centred at -0.1, so its top lies at y = 0, where the stages
  // stand. It reaches from -10 to 30 in z, enough for the walk from z = 0 to z = 10.
  std::string json = R"({"name": "Level01",
    "components": [{"type": "NavMeshSurface", "fields": {"layerMask": 1, "settings": {"agentRadius": 0.4}}}],
    "children": [
      {"name": "ground", "position": [0, -0.1, 10],
       "components": [{"type": "BoxCollider", "fields": {"size": [30, 0.2, 40]}}]})";
  int index = 0;
  // Each stage brings its own leading comma. That is valid because the ground is always the first
  // child, even with no stages at all.
  for (const auto& [at, wait] : stages)
    json += R"(, {"name": "stage)" + std::to_string(index++) + R"(", "position": [)" + std::to_string(at.x) + "," +
            std::to_string(at.y) + "," + std::to_string(at.z) +
            R"(], "components": [{"type": "BehaviorWorkflow.KeyPoint"}],
       "children": [{"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait",
         "fields": {"waitingSeconds": )" + std::to_string(wait) + "}}]}]}";
  return json + "]}";
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

// Kill, Revive and Tap drive the running level through its own popup, while EndPlays and Param
// read back what was reported for each death.
class GameSceneDeath : public GameSceneFixture {
 protected:
  // The first stage ends after 3 s and leads to a walk of 10 units. The second waits 1000 s, so
  // the level cannot be won in the middle of a test.
  explicit GameSceneDeath(const std::vector<std::pair<Vector3, float>>& stages = {{{0, 0, 0}, 3}, {{0, 0, 10}, 1000}})
      : GameSceneFixture(Map(stages)) {}
  void SetUp() override {
    GameSceneFixture::SetUp();
    // The bridge is told that a video is available before the tap starts the level, so the paid
    // revive can be offered at any later death.
    native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true);
    TapScreen();
  }
  // A blow the hero cannot survive; its death opens the popup at once.
  GameSceneContinue* Kill() {
    // Null means that there was no hero or that no popup came up. The tests of the win and of the
    // missing popup expect exactly that.
    Player* hero = Player::active();
    if (!hero) return nullptr;
    hero->SetHp(1);
    hero->BeAttack(1);
    engine::GameObject* popup = Find("GameSceneContinue");
    return popup ? popup->GetComponent<GameSceneContinue>() : nullptr;
  }
  void Tap(engine::GameObject* button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(engine::Input::Click(button));
    Frames(1);
  }
  // The popup has popped in; the revive is tapped (and its video watched).
  void Revive(GameSceneContinue* popup) {
    Seconds(1);
    // Read before the tap, because using the free revive clears the flag and the answer would then
    // be wrong.
    const bool video = !GameSceneContinue::sFirstContinue();
    Tap(popup->ccrevive());
    if (!video) return;
    // The order matters: completion is reported before the video hides. A hide without a
    // completion counts as a failed video and revives nobody.
    for (const char* message : {"callback_didCompleteAdWithTag", "callback_didHideAdWithTag"}) {
      engine::NativeBridge::SendMessage(TovApplication::kObjectName, message, "");
      Frames(1);
    }
  }
  // A missing parameter comes back empty, so it fails the comparison with the expected value
  // instead of passing unnoticed.
  std::string Param(const Params& params, const std::string& key) const {
    for (const auto& [k, v] : params)
      if (k == key) return v;
    return "";
  }
  // One entry for each reported end of play, in order, so a second death adds a second value.
  std::vector<std::string> EndPlays(const std::string& key) const {
    std::vector<std::string> values;
    for (const Event& event : Events())
      if (event.name == "gt_end_play") values.push_back(Param(event.params, key));
    return values;
  }
};

TEST_F(GameSceneDeath, TheStageWaitsUnderThePopupAndAFreeReviveMakesAProtectedHeroThatPlaysOn) {
  Seconds(1);
  // Turns false once the fallen hero is destroyed, which is checked after the revive has put a new
  // one in its place.
  const engine::Ref<Player> dead = Player::active();
  ASSERT_TRUE(dead);
  const Vector3 fell = dead->transform()->position();
  const int uses = GameManager::playingPrimaryWeapon->currentLevelUseTimes();
  GameSceneContinue* popup = Kill();
  ASSERT_TRUE(popup) << ErrorLines();
  EXPECT_EQ(popup->transform()->parent(), scene()->ccPopupLayerTransform());
  EXPECT_EQ(popup->ccgoldRewardCount_Text()->text(), "0") << "no progress yet";
  EXPECT_EQ(Stage(0)->state(), State::pause);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1024"));
  EXPECT_EQ(GameManager::playingPrimaryWeapon->currentLevelUseTimes(), uses + 1);
  // Longer than the stage's 3 s wait, so without the pause the stage would have finished under the
  // popup.
  Seconds(5);
  EXPECT_EQ(Stage(0)->state(), State::pause) << "nothing in the stage advances";

  Revive(popup);
  Player* hero = Player::active();
  ASSERT_TRUE(hero);
  EXPECT_FALSE(dead);
  EXPECT_LT(Distance(hero->transform()->position(), fell), 0.05f);
  EXPECT_EQ(Stage(0)->state(), State::running);
  EXPECT_TRUE(hero->ai()) << "it guards the stage as the old one did";
  EXPECT_EQ(scene()->mContinueTimes, 1);
  EXPECT_EQ(Last("gt_revive"), WithCommon({{"play_type", "normal"}, {"method", "noads"}}));
  EXPECT_EQ(EndPlays("behavior"), std::vector<std::string>{"noads"});
  // The report carries the number of revives before this death, so it says 0 although
  // mContinueTimes is already 1.
  EXPECT_EQ(EndPlays("continueTimes"), std::vector<std::string>{"0"});
  EXPECT_EQ(EndPlays("result"), std::vector<std::string>{"fail"});

  const int hp = hero->hp();
  // Far more than a normal blow, so an unchanged hp can come only from the protection and not from
  // a weak hit.
  hero->BeAttack(1000);
  EXPECT_EQ(hero->hp(), hp) << "protected after the revive";
  Seconds(8);
  // The 3 s wait may have ended by now and the hero moved on, so the check is only that the stage
  // is no longer paused.
  EXPECT_NE(Stage(0)->state(), State::pause);
  hero->BeAttack(1);
  EXPECT_EQ(hero->hp(), hp - 1) << "and hit again 8 s later";
}

TEST_F(GameSceneDeath, ADeathOnTheWalkBetweenStagesWalksOnAfterTheRevive) {
  BehaviorWorkflow::Runtime* runtime = BehaviorWorkflow::Runtime::instance();
  // A z above 4 lies between the stages at 0 and 10, so the first wait is over. The first stage
  // stays active until the hero arrives at the second.
  ASSERT_TRUE(RunUntil([&] { return Player::active()->transform()->position().z > 4; }, 10));
  ASSERT_EQ(runtime->active.Get(), Stage(0)) << "still on the way";
  GameSceneContinue* popup = Kill();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->ccgoldRewardCount_Text()->text(), "30") << "half of the level's 60 coins";
  Seconds(3);
  Revive(popup);
  ASSERT_TRUE(Player::active());
  EXPECT_EQ(scene()->ccFollowCamera_TargetFollowing()->target.Get(), Player::active()->transform())
      << "the camera followed the dead hero and now follows the new one";
  // The new hero has to take over the walk by itself: nothing here sends it on, and the second
  // stage starts when it arrives.
  ASSERT_TRUE(RunUntil([&] { return runtime->active.Get() == Stage(1); }, 10)) << ErrorLines();
  EXPECT_LT(Distance(Player::active()->transform()->position(), Stage(1)->transform()->position()), 0.6f);
  EXPECT_EQ(Stage(1)->state(), State::running);
}

TEST_F(GameSceneDeath, AHeroThatDiesInTheAirComesBackOnTheGroundBelow) {
  Seconds(0.5f);
  Player* hero = Player::active();
  // The revive may not put the new hero at this height: y has to come down to the ground at 0
  // while x stays at 1.
  hero->transform()->SetPosition({1, 2.5f, 0});  // thrown up by a spring board
  GameSceneContinue* popup = Kill();
  ASSERT_TRUE(popup);
  Revive(popup);
  const Vector3 at = Player::active()->transform()->position();
  EXPECT_NEAR(at.y, 0, 0.2f);
  EXPECT_NEAR(at.x, 1, 0.05f);
}

TEST_F(GameSceneDeath, TwoRevivesReportTheRevivesBeforeEachDeath) {
  Seconds(0.5f);
  Revive(Kill());
  // Longer than the 8 s after which a revived hero can be hit again; a blow during the protection
  // would not open the popup.
  Seconds(9);  // the protection is over
  GameSceneContinue* popup = Kill();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->ccadsIcon()->activeSelf()) << "the second revive costs a video";
  Revive(popup);
  ASSERT_TRUE(Player::active());
  EXPECT_EQ(scene()->mContinueTimes, 2);
  EXPECT_EQ(EndPlays("continueTimes"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(EndPlays("behavior"), (std::vector<std::string>{"noads", "ads"}));
}

TEST_F(GameSceneDeath, AHeroThatBecomesTheCurrentOneAgainDiesOnce) {
  Seconds(0.5f);
  // Announces the same hero a second time. If its death were then handled twice, two popups would
  // open and the count would be 2.
  scene()->OnActivePlayerChanged();  // as when it comes back from the mecha
  ASSERT_TRUE(Kill());
  EXPECT_EQ(scene()->ccPopupLayer()->GetComponentsInChildren<GameSceneContinue>().size(), 1u);
  EXPECT_EQ(PopupPanel::sPopupCount, 1);
}

TEST_F(GameSceneDeath, DecliningStartsTheSameLevelAgain) {
  // The popup of the free revive has no working decline button, so the flag is cleared before the
  // death.
  GameSceneContinue::SetSFirstContinue(false);
  Seconds(0.5f);
  const int index = LevelManager::instance().levelIndex();
  GameSceneContinue* popup = Kill();
  ASSERT_TRUE(popup);
  Seconds(2.5f);
  Tap(popup->ccnothanks());
  EXPECT_EQ(EndPlays("behavior"), std::vector<std::string>{"nothanks"});
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
  EXPECT_EQ(LevelManager::instance().levelIndex(), index);
  // Declining is not a revive, so the count stays at 0.
  EXPECT_EQ(scene()->mContinueTimes, 0);
}

TEST_F(GameSceneDeath, WithoutItsPopupTheLevelStartsAgainRatherThanWaitForever) {
  // Removed before the death, so the popup cannot be built when the level asks for it. The level
  // must then load again instead of staying paused with nothing to tap.
  std::filesystem::remove(dataDir_ / "resources" / "UI" / "Prefabs" / "GameSceneContinue.json");
  Seconds(0.5f);
  EXPECT_EQ(Kill(), nullptr);
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
}

class GameSceneDeathAfterTheWin : public GameSceneDeath {
 protected:
  // One short stage, so leaving it wins the level after a quarter of a second.
  GameSceneDeathAfterTheWin() : GameSceneDeath({{{0, 0, 0}, 0.25f}}) {}
};

TEST_F(GameSceneDeathAfterTheWin, TheWinnerCannotBeKilledAndCheersInFullView) {
  bool won = false;
  // The win is caught through the stage's exit event, so the killing blow below falls after the
  // win but before the result screen.
  Stage(0)->onExit.Add(this, [&](BehaviorWorkflow::Trigger*) { won = true; });
  ASSERT_TRUE(RunUntil([&] { return won; }, 2));
  auto* hero = dynamic_cast<PlayerDoll*>(Player::active());
  ASSERT_TRUE(hero);
  EXPECT_EQ(Kill(), nullptr);
  // Kill has set the hp to 1 itself, so 1 here means that the blow took nothing.
  EXPECT_EQ(hero->hp(), 1);
  Seconds(1);
  // Sampled 1 s after the win: a renderer switched off would mean the hero blinks as after a
  // revive. Empty references are skipped.
  for (const engine::Ref<engine::Renderer>& renderer : hero->mRenderers)
    if (renderer) {
      EXPECT_TRUE(renderer->enabled()) << "no protection blinking";
    }
  EXPECT_TRUE(scene()->IsInvoking("OnDelayShowResult")) << "the result is still on its way";
  EXPECT_EQ(Find("GameSceneContinue"), nullptr);
}

}  // namespace
