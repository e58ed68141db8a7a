// A scene reward as a level stages it: the model shows where the reward
// dropped, the particles fly to the hero (energy to the companion), and the
// row is paid once when they arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Follower.h"
#include "combat/ParticleSystemTarget.h"
#include "combat/Player.h"
#include "level/SceneRewardController.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Rows of every type, with and without a model, and effects that arrive fast.
class SceneRewardFixture : public testsupport::EngineTest {
 protected:
  // Set in the constructor so that it already holds when SetUp calls EngineTest::SetUp.
  SceneRewardFixture() { useScratchResources_ = true; }
  void SetUp() override {
    EngineTest::SetUp();
    // The particles come in one burst of 4 at time 0 and live 0.25 s. With start speed 0 and shape
    // radius 0 they have no motion or spread of their own.
    WriteResource("Effect/QEX/fly.json", R"({"components": [
      {"type": "ParticleSystem", "fields": {"duration": 0.1, "loop": false, "startLifetime": 0.25, "startSpeed": 0,
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 4}]}, "shape": {"radius": 0}}},
      {"type": "ParticleSystemTarget"}]})");
    WriteResource("Effect/QEX/plain.json", R"({"components": []})");
    WriteResource("Effect/QEX/appear.json", R"({"components": []})");
    WriteResource("Entities/Reward/box.json", R"({"name": "box"})");
    WriteResource("hero.json", R"({"name": "hero"})");
    WriteResource("Scenes/Empty.json", R"({"name": "Empty"})");
    WriteResource("Entities/Character/follower.json", R"({"name": "follower"})");
    // Fields are split by %^% and rows by %-%. The first four rows have an empty model and a time
    // of 0, so their flight starts at once. The lostModel row names a model that SetUp does not
    // write, and noPull uses the plain effect, which has no components.
    WriteResource("SceneRewardTemplate.txt",
        "coin%^%coin%^%%^%0%^%%^%fly%^%%^%10%-%\n"
        "gem%^%gem%^%%^%0%^%%^%fly%^%%^%2%-%\n"
        "energy%^%energy%^%%^%0%^%%^%fly%^%%^%25%-%\n"
        "hp%^%hp%^%%^%0%^%%^%fly%^%%^%20%-%\n"
        "shown%^%coin%^%Entities/Reward/box%^%0.5%^%appear%^%fly%^%%^%10%-%\n"
        "lostModel%^%coin%^%Entities/Reward/none%^%0.5%^%appear%^%fly%^%%^%10%-%\n"
        "noPull%^%coin%^%%^%0%^%%^%plain%^%%^%10");
  }
  // Tests that need a taker call this before Drop. The test for a missing taker leaves it out, so
  // that no hero exists.
  void MakeHeroAndCompanion() {
    hero_ = Player::Create<testsupport::PlainPlayer>("hero", nullptr, {1, 1, 1, 1}, 5, 1, 3);
    companion_ = Follower::Create(nullptr, {1, 1, 1, 1});
    ASSERT_TRUE(hero_ && companion_);
  }
  SceneRewardController* Drop(const std::string& key, Vector3 at = {1, 0, 2}) {
    // Each payment appends its row, so the size of paid_ is the number of payments and its content
    // shows which row was paid.
    return SceneRewardController::Create(SceneRewardTemplate::Tem(key), at, {0, 1, 0},
                                         [this](const RowRef<SceneRewardTemplate>& row) { paid_.push_back(row); });
  }
  // Returns the flight only when exactly one root object carries the component. None and several
  // both give null, so a true result also proves that no second flight was started.
  static ParticleSystemTarget* Flight() {
    std::vector<ParticleSystemTarget*> pulls;
    for (GameObject* root : engine::SceneManager::GetActiveScene()->rootObjects())
      if (auto* pull = root->GetComponent<ParticleSystemTarget>()) pulls.push_back(pull);
    return pulls.size() == 1 ? pulls.front() : nullptr;
  }
  static GameObject* Named(const std::string& name) { return GameObject::Find(name); }

  engine::Ref<Player> hero_;
  engine::Ref<Follower> companion_;
  std::vector<RowRef<SceneRewardTemplate>> paid_;
};

TEST_F(SceneRewardFixture, EachTypeFliesToItsTakerAndIsPaidOnceOnArrival) {
  MakeHeroAndCompanion();
  for (const std::string key : {"coin", "gem", "energy", "hp"}) {
    SCOPED_TRACE(key);
    // The rounds share paid_, so a row left from the coin round would otherwise count against the
    // gem round.
    paid_.clear();
    // Held as a Ref because the controller is destroyed during the loop: the check below expects
    // the Ref to read false once that has happened.
    const engine::Ref<SceneRewardController> controller = Drop(key);
    ParticleSystemTarget* flight = Flight();
    ASSERT_TRUE(flight) << "without a model the flight starts at once";
    EXPECT_EQ(flight->transform()->position(), Vector3(1, 0, 2));
    EXPECT_NEAR(glm::distance(flight->transform()->forward(), Vector3(0, 1, 0)), 0, 1e-5f);
    EXPECT_EQ(flight->Offset, Vector3(0, 0.5f, 0));
    // The energy row alone goes to the companion; the other three types go to the hero.
    EXPECT_EQ(flight->Target.Get(), key == "energy" ? companion_->transform() : hero_->transform());
    // The two waits bracket the arrival: it must come after frame 8 and no later than frame 28.
    Frames(8);
    EXPECT_TRUE(paid_.empty()) << "paid only when the particles arrive";
    Frames(20);
    ASSERT_EQ(paid_.size(), 1u);
    EXPECT_EQ(paid_[0], SceneRewardTemplate::Tem(key)) << "the row passed to Create";
    EXPECT_FALSE(controller);
    EXPECT_FALSE(Named(SceneRewardController::kObjectName));
    // Time for a second payment to show up, if the arrival were handled twice.
    Frames(20);
    EXPECT_EQ(paid_.size(), 1u);
  }
}

TEST_F(SceneRewardFixture, AModelSpinsAndBobsForItsTimeThenTheFlightLeavesFromWhereItIs) {
  MakeHeroAndCompanion();
  Drop("shown", {0, 1, 0});
  GameObject* model = Named("box");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->transform()->position(), Vector3(0, 1, 0));
  EXPECT_EQ(model->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_FALSE(Flight());
  Frames(31);  // just short of 0.5 s
  EXPECT_NEAR(model->transform()->localScale().x, 1, 1e-5f) << "popped in within 0.6 s at most";
  // Copied by value, because the model is gone by the time the flight has been checked.
  const Vector3 last = model->transform()->position();
  EXPECT_GT(last.y, 1.1f) << "bobbing up";
  EXPECT_FALSE(Flight());
  // This frame, the 32nd, passes the row's 0.5 s. The flight must start at the height the model
  // had reached, above 1.1, and not at the drop height of 1.
  Frames(1);
  ParticleSystemTarget* flight = Flight();
  ASSERT_TRUE(flight);
  EXPECT_NEAR(flight->transform()->position().y, last.y, 0.02f);
  // The model is looked for one frame after the flight was seen, so it may still exist in the
  // frame in which the flight starts.
  Frames(1);
  EXPECT_FALSE(Named("box")) << "the model goes when the flight starts";
  Frames(30);
  EXPECT_EQ(paid_.size(), 1u);
}

TEST_F(SceneRewardFixture, WithoutATakerOrWithBrokenLooksTheRewardIsStillPaid) {
  // No hero: the flight has no target and completes at once.
  Drop("coin");
  Frames(2);
  EXPECT_EQ(paid_.size(), 1u);
  // A model that is missing, or a flight effect without its particle target.
  engine::LogCapture capture;
  // Both rows must log an error that contains their own key, so the first row's message cannot
  // satisfy the check for the second.
  for (const std::string key : {"lostModel", "noPull"}) {
    SCOPED_TRACE(key);
    paid_.clear();
    Drop(key);
    // Two frames are far fewer than lostModel's 0.5 s, so a missing model also drops the wait for
    // it.
    Frames(2);
    EXPECT_EQ(paid_.size(), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, key));
  }
  Frames(1);
  EXPECT_FALSE(Named(SceneRewardController::kObjectName));
}

TEST_F(SceneRewardFixture, ALevelThatEndsBeforeTheFlightArrivesPaysNothing) {
  MakeHeroAndCompanion();
  Drop("shown");
  // The scene changes before a single frame has run. The 60 frames after it cover the 32 of the
  // model and the up to 28 of a flight.
  engine::SceneManager::LoadScene("Empty");
  Frames(60);
  EXPECT_TRUE(paid_.empty());
}

// Does not ask for scratch resources, so the rows and effects are the shipped ones.
class ShippedSceneRewards : public testsupport::EngineTest {};

TEST_F(ShippedSceneRewards, EveryRowNamesItsModelAndEffectsAndItsFlightHasATarget) {
  for (const auto& row : SceneRewardTemplate::Dic()) {
    SCOPED_TRACE(row->key);
    // A row with no model time may leave its model and appear effect empty, but the flight below
    // is required of each row.
    if (row->modalDuration > 0) {
      EXPECT_TRUE(engine::Resources::Load<engine::Template>(row->modal));
      EXPECT_TRUE(engine::Resources::Load<engine::Template>("Effect/QEX/" + row->appearEffect));
    }
    GameObject* flight = engine::Instantiate("Effect/QEX/" + row->effect);
    ASSERT_TRUE(flight);
    EXPECT_TRUE(flight->GetComponent<ParticleSystemTarget>());
  }
}

}  // namespace
