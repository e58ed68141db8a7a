// The finger held on a running level fires the companion's weapon at its
// rate in game seconds, at every frame rate the game accepts: a frame rate
// whose frames do not divide the weapon's interval neither slows it down nor
// speeds it up.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "GameSceneFixture.h"
#include "combat/Follower.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/tables/AttributeType.h"
#include "engine/core/Time.h"

namespace {

class GameSceneFireRate : public GameSceneFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Shots fired while the finger is held in the middle of the screen, and
  // the game seconds they were counted over: from `settle` seconds after it
  // went down (the aim blends in first) for `seconds` more, in frames of 1/fps.
  std::pair<int, float> ShotsHeld(float settle, float seconds) {
    const int fps = GetParam();
    const float dt = 1.0f / static_cast<float>(fps);
    int shots = 0;
    bool counting = false;
    Follower::active()->onAttack.Add(this, [&](float) { shots += counting ? 1 : 0; });
    const engine::Vector2 centre{540, 960};
    engine::Input::PressAt(centre);
    for (int i = static_cast<int>(settle * static_cast<float>(fps)); i > 0; --i) engine().Step(dt);
    counting = true;
    const float from = engine::Time::time();
    for (int i = static_cast<int>(seconds * static_cast<float>(fps)); i > 0; --i) engine().Step(dt);
    const float counted = engine::Time::time() - from;
    counting = false;
    engine::Input::ReleaseAt(centre);
    engine().Step(dt);
    Follower::active()->onAttack.Remove(this);
    return {shots, counted};
  }
};

TEST_P(GameSceneFireRate, EachWeaponFiresAtItsRateInGameSeconds) {
  constexpr float kSettle = 1;
  constexpr float kHeld = 3;
  ShopManagerPrimaryWeapon* primary = ShopManagerPrimaryWeapon::Instance();
  int checked = 0;
  for (const auto& weapon : primary->datas()) {
    if (weapon->template_()->type == PrimaryWeaponType::water_gun) continue;  // the jet has its own rate
    weapon->Get("test");
    primary->SetSelected(weapon.get());
    Reload();
    TapScreen();
    Follower* companion = Follower::active();
    ASSERT_NE(companion, nullptr);
    ASSERT_EQ(companion->template_(), weapon->template_());
    const float rate = companion->attributeSet()->Item(AttributeType::atk_hz)->value();
    const auto [shots, seconds] = ShotsHeld(kSettle, kHeld);
    EXPECT_GT(seconds, kHeld / 2) << "the level kept running";
    // The shots of a window start and end anywhere in the rhythm: one more or fewer.
    EXPECT_NEAR(shots, rate * seconds, 1) << weapon->template_()->key << " at " << rate << " shots a second, "
                                          << GetParam() << " fps";
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

// Rates whose frames divide a weapon's interval, and rates whose frames fall
// across it (17, 19 and 20 fps against a Gatling's twelfth of a second).
INSTANTIATE_TEST_SUITE_P(FrameRates, GameSceneFireRate,
                         ::testing::Values(10, 12, 15, 17, 19, 20, 23, 25, 30, 53, 60, 113, 120, 240),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace
