// The hero's life bar as the level table sizes it: any hit points the
// table gives draw a bar of at most PlayerLifebar::kMostHearts hearts that
// follows the hero's hits, with one heart per hit point below that.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "combat/Player.h"
#include "combat/PlayerLifebar.h"
#include "data/TableText.h"
#include "data/tables/LevelTemplate.h"

namespace {

class GameSceneHeroBar : public GameSceneFixture, public ::testing::WithParamInterface<int32_t> {
 protected:
  static constexpr size_t kPlayerHP = 10;  // the level row's column

  // The first level's hero gets the case's hit points.
  void EditTables() override {
    EditRow<LevelTemplate>("101", kPlayerHP, std::to_string(GetParam()));
  }
  static std::string Lit(const PlayerLifebar& bar) {
    std::string s;
    for (const auto& heart : bar.mHearts) s += heart && heart->color().r > 0.5f ? 'W' : 'B';
    return s;
  }
};

TEST_P(GameSceneHeroBar, DrawsABoundedBarThatFollowsTheHits) {
  const int32_t hp = GetParam();
  TapScreen();
  Player* hero = Player::active();
  ASSERT_TRUE(hero) << ErrorLines();
  ASSERT_EQ(hero->hp(), hp);
  auto* bar = dynamic_cast<PlayerLifebar*>(hero->lifebar());
  ASSERT_TRUE(bar);
  const size_t hearts = static_cast<size_t>(std::min(hp, PlayerLifebar::kMostHearts));
  ASSERT_EQ(bar->mHearts.size(), hearts);
  EXPECT_EQ(Lit(*bar), std::string(hearts, 'W'));

  // A hit of one point blackens the last heart only when each stands for one.
  hero->BeAttack(1);
  EXPECT_EQ(Lit(*bar), std::string(hearts - (hp == static_cast<int32_t>(hearts)), 'W') +
                           std::string(hp == static_cast<int32_t>(hearts), 'B'));
  // Down to a fifth of the hit points (rounded up), a fifth of the hearts stays lit.
  Seconds(1.5f);
  const int32_t left = hero->hp() - hp / 5 * 4;
  hero->BeAttack(hero->hp() - left);
  ASSERT_EQ(hero->hp(), left);
  const size_t lit = hearts == static_cast<size_t>(hp)
                         ? static_cast<size_t>(left)
                         : static_cast<size_t>((int64_t{left} * static_cast<int64_t>(hearts) + hp - 1) / hp);
  EXPECT_EQ(Lit(*bar), std::string(lit, 'W') + std::string(hearts - lit, 'B'));
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

// A shipped value (the last boss fight's), the bar's bound itself, just past it, and the most the level table takes.
INSTANTIATE_TEST_SUITE_P(HitPoints, GameSceneHeroBar,
                         ::testing::Values(27, PlayerLifebar::kMostHearts, PlayerLifebar::kMostHearts + 1,
                                           LevelTemplate::kMostPlayerHP));

}  // namespace
