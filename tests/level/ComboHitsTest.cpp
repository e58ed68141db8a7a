// The combo counter as the hit feedback drives it: counted hits within 3 s
// of each other add up on one counter, a pause in game time keeps it, and
// anything longer or the end of the scene starts again at 1.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "level/ComboHits.h"
#include "tests/level/HudFixture.h"

namespace {

class ComboHitsTest : public HudFixture {
 protected:
  void Hit() { ComboHits::Show(gamePage_->transform()); }
  static std::string Shown() { return ComboHits::comboHits->cccount_Text()->text(); }
  static float CountScale() { return ComboHits::comboHits->cccountTransform()->localScale().x; }
};

TEST_F(ComboHitsTest, HitsWithinThreeSecondsAddUpAndALongerGapStartsANewCounter) {
  Hit();
  ASSERT_TRUE(ComboHits::comboHits);
  const ComboHits* first = ComboHits::comboHits.Get();
  for (int i = 1; i < 10; ++i) {
    Seconds(2.9f);
    Hit();
  }
  EXPECT_EQ(ComboHits::comboHits.Get(), first);
  EXPECT_EQ(Shown(), "10");
  EXPECT_EQ(gamePage_->transform()->childCount(), 1);

  // Paused game time does not count toward the 3 s.
  engine::Time::SetTimeScale(0);
  Seconds(5);
  ASSERT_TRUE(ComboHits::comboHits);
  engine::Time::SetTimeScale(1);
  Seconds(3.05f);
  EXPECT_FALSE(ComboHits::comboHits);
  EXPECT_EQ(gamePage_->transform()->childCount(), 0);
  Hit();
  EXPECT_EQ(Shown(), "1");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ComboHitsTest, AHitDuringThePunchRestartsItFromItsLargestScale) {
  Hit();
  EXPECT_FLOAT_EQ(CountScale(), 1.5f);
  Frames(4);
  const float midway = CountScale();
  EXPECT_LT(midway, 1.5f);
  Hit();
  EXPECT_FLOAT_EQ(CountScale(), 1.5f);
  Frames(1);
  EXPECT_GT(CountScale(), midway);  // a fresh punch, not the old one going on
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(CountScale(), 1.0f);
  // The burst sits beside the number's centre at a fixed offset.
  engine::Text* count = ComboHits::comboHits->cccount_Text();
  EXPECT_FLOAT_EQ(ComboHits::comboHits->ccbg()->rectTransform()->anchoredPosition().x,
                  60 - 0.5f * count->preferredWidth());
}

TEST_F(ComboHitsTest, TheEndOfTheSceneLeavesNoCounterBehind) {
  Hit();
  Hit();
  engine::Destroy(gamePage_.Get());  // as a reload of the scene does
  Frames(1);
  EXPECT_FALSE(ComboHits::comboHits);
  engine::GameObject* page = engine::GameObject::CreateUI("GamePage");
  page->rectTransform()->SetParent(canvas_->transform(), false);
  ComboHits::Show(page->transform());
  EXPECT_EQ(Shown(), "1");
}

}  // namespace
