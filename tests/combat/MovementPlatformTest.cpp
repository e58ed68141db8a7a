/*
 * Hits a moving platform through BeAttack and follows its travel along z over time. Active must be
 * called first, because an idle platform ignores hits. A hit then puts it in advance for a second,
 * after which fallback pulls it back towards its start unless further hits carry it to the end
 * point, where it stays as reached.
 */
#include "combat/InteractiveMovementPlatform.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "shell/TovUtils.h"
#include "support/EngineTest.h"

using engine::Vector3;
using State = InteractiveMovementPlatform::State;

namespace {

class MovementPlatformTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Under a spot of the map, so its line starts there when it is made.
    engine::GameObject* spot = engine::GameObject::Create("spot");
    spot->transform()->SetPosition({5, 0, 0});
    platform_ = TovUtils::Instantiate("Entities/MapElement/Interactive/MovementPlatform", spot->transform())
                    ->GetComponent<InteractiveMovementPlatform>();
  }

  // The platform starts at z 0, so its z is also the distance travelled.
  float Along() const { return platform_->transform()->position().z; }

  InteractiveMovementPlatform* platform_ = nullptr;
};

TEST_F(MovementPlatformTest, OneHitPushesItForASecondAndThePullBringsItBackToRest) {
  EXPECT_EQ(platform_->mLength, 20);
  EXPECT_EQ(platform_->mEndPoint, Vector3(5, 0, 20));
  platform_->BeAttack(1);  // idle: the script has not carried the hero on
  Seconds(0.5f);
  EXPECT_EQ(platform_->state(), State::idle);
  EXPECT_EQ(Along(), 0);

  platform_->Active();
  platform_->BeAttack(1);
  EXPECT_EQ(platform_->state(), State::advance);
  EXPECT_TRUE(platform_->mFlabellumEffect->activeSelf());
  Seconds(1);
  // A push of 10 per second squared gives a speed of 10 and a distance of 5 after one second. An
  // equal pull then needs another second to stop it, 5 units further on.
  EXPECT_NEAR(Along(), 5, 0.2f);
  EXPECT_NEAR(platform_->mSpeed, 10, 0.2f);
  // Four frames of 1/64 s, enough to step past the end of the push.
  Seconds(0.0625f);
  EXPECT_EQ(platform_->state(), State::fallback);
  EXPECT_FALSE(platform_->mFlabellumEffect->activeSelf());
  Seconds(0.9375f);
  EXPECT_NEAR(Along(), 10, 0.5f);  // the peak, give or take the frames
  Seconds(2);
  EXPECT_EQ(Along(), 0);
  EXPECT_EQ(platform_->mSpeed, 0);
  // Back at rest it stays in fallback and does not return to idle.
  EXPECT_EQ(platform_->state(), State::fallback);
}

TEST_F(MovementPlatformTest, EnoughHitsBringItToTheEndWhereItStays) {
  ASSERT_TRUE(platform_->mDottedLine);
  const auto& points = platform_->mDottedLine->positions();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1] - points[0], Vector3(0, 0, 20));
  platform_->Active();
  // Hits every half second come before the one-second push runs out. The limit of 12 turns a
  // platform that never arrives into a failed check, not an endless loop.
  for (int i = 0; i < 12 && platform_->state() != State::reached; ++i) {
    platform_->BeAttack(1);
    Seconds(0.5f);
  }
  EXPECT_EQ(platform_->state(), State::reached);
  EXPECT_EQ(platform_->transform()->position(), Vector3(5, 0, 20));
  // The line goes only once a frame has run after the arrival.
  Frames(1);
  EXPECT_FALSE(platform_->mDottedLine);
  platform_->BeAttack(1);
  Seconds(3);
  EXPECT_EQ(platform_->state(), State::reached);
  EXPECT_EQ(Along(), 20);
}

// Each number is read as the nearest bound: pushes that outlast the gap
// between shots, fast enough to get there.
TEST_F(MovementPlatformTest, SteadyFireFromTheSlowestGunCarriesAPlatformOfHostileNumbersToItsEnd) {
  const auto source = engine::Template::Parse("Maps/test", R"({
    "template": "Entities/MapElement/Interactive/MovementPlatform",
    "overrides": {".": {"InteractiveMovementPlatform": {
      "hitAcc": -1e308, "hitAccDuration": -1e308, "platformFallbackAcc": -1e308, "maxSpeed": -1e308}}}})");
  ASSERT_TRUE(source);
  auto* platform = engine::Instantiate(*source)->GetComponent<InteractiveMovementPlatform>();
  platform->Active();
  // The slowest gun fires 1.5 shots a second.
  for (int shot = 0; shot < 60 && platform->state() != State::reached; ++shot) {
    platform->BeAttack(1);
    Seconds(1 / 1.5f);
  }
  EXPECT_EQ(platform->state(), State::reached);
  EXPECT_EQ(platform->transform()->position(), Vector3(0, 0, 20));
}

}  // namespace
