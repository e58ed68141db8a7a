// The coin and gem bar: one at a time, its counts following every balance
// write in short form, shown or hidden without losing them, and gone with
// its scene so that flights to it are skipped.
#include <gtest/gtest.h>

#include <string>

#include "PanelFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "panels/TokenBox.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"

namespace {

using engine::GameObject;

// The helpers read the labels and the alpha the player would see, not the balances behind them.
// Bar() uses topLayer_, which leaves popupLayer_ free as a second parent.
class TokenBoxTest : public PanelFixture {
 protected:
  TokenBox* Bar() { return TokenBox::Create(topLayer_->transform()); }
  static std::string Coins(TokenBox* bar) { return bar->cccoinCount_Text()->text(); }
  static std::string Gems(TokenBox* bar) { return bar->ccgemCount_Text()->text(); }
  static float Alpha(TokenBox* bar) { return bar->ccTokenBox_CanvasGroup()->alpha(); }
};

// The balances are set before the bar exists, so the first values come from its creation and the
// later ones from balance changes. No frame runs in between: a label has to be right as soon as
// the setter returns.
TEST_F(TokenBoxTest, ShowsTheBalancesAtOnceAndEveryWriteInShortForm) {
  GameManager::SetCoin(1250);
  GameManager::SetGem(7);
  TokenBox* bar = Bar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(TokenBox::instance.Get(), bar);
  EXPECT_EQ(Coins(bar), "1.25K");
  EXPECT_EQ(Gems(bar), "7");
  // 999 is the last value written in full, and 1000 shows no empty decimals. The row ends on 0 so
  // that the coins added after the loop start from nothing.
  const struct {
    int balance;
    const char* shown;
  } cases[] = {{999, "999"}, {1000, "1K"}, {1250, "1.25K"}, {2000000, "2M"}, {0, "0"}};
  for (const auto& c : cases) {
    GameManager::SetCoin(c.balance);
    GameManager::SetGem(c.balance);
    EXPECT_EQ(Coins(bar), c.shown);
    EXPECT_EQ(Gems(bar), c.shown);
  }
  GameManager::AddCoin(5, "test");
  EXPECT_EQ(Coins(bar), "5");
  EXPECT_EQ(Gems(bar), "0");
}

// The other parent passed to the second call is ignored. The child counts show that no second bar
// was built under either layer.
TEST_F(TokenBoxTest, ASecondCreateReturnsTheLiveBarUnderItsOldParent) {
  TokenBox* bar = Bar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(TokenBox::Create(popupLayer_->transform()), bar);
  EXPECT_EQ(bar->transform()->parent(), topLayer_->transform());
  EXPECT_EQ(popupLayer_->transform()->childCount(), 0);
  EXPECT_EQ(topLayer_->transform()->childCount(), 1);
}

// Hiding only takes the alpha to 0; the labels go on following the balance, so showing the bar
// again needs no refresh.
TEST_F(TokenBoxTest, AHiddenBarKeepsCountingAndShowsTheCurrentValues) {
  TokenBox* bar = Bar();
  ASSERT_TRUE(bar);
  bar->Hide();
  EXPECT_EQ(Alpha(bar), 0);
  GameManager::SetGem(3400);
  EXPECT_EQ(Gems(bar), "3.4K");
  // The layout's animations call it by name.
  bar->gameObject()->SendMessage("Show");
  EXPECT_EQ(Alpha(bar), 1);
  EXPECT_EQ(Gems(bar), "3.4K");
}

TEST_F(TokenBoxTest, GoneWithItsSceneTheFlightsAreSkippedAndANewBarTakesOver) {
  TokenBox* bar = Bar();
  ASSERT_TRUE(bar);
  // Placed on the canvas rather than in topLayer_, so the start point of the flights outlives the
  // bar.
  GameObject* from = TovUtils::CreateGameObject("from", canvas_->transform());
  engine::Destroy(topLayer_.Get());
  // Destroy() takes effect with the frame; only then is the instance reference empty.
  Frames(1);
  EXPECT_FALSE(TokenBox::instance);
  GameManager::SetCoin(10);  // no handler of the old bar is left
  TokenBox::FlyCoinFrom(from->transform());
  TokenBox::FlyGemFrom(from->transform());
  // The sound is the sign of a flight: the same coin call plays 1001 further down, once a new bar
  // is there.
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1001"));
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1002"));
  EXPECT_EQ(Errors(), 0);

  TokenBox* next = TokenBox::Create(popupLayer_->transform());
  ASSERT_TRUE(next);
  EXPECT_EQ(TokenBox::instance.Get(), next);
  // The 10 coins were set while no bar existed, so the new one must have read the balance itself.
  EXPECT_EQ(Coins(next), "10");
  TokenBox::FlyCoinFrom(from->transform());
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1001"));
}

}  // namespace
