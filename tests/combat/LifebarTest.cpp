/*
 * Drives the life bars of monsters and heroes directly through hits and heals, and reads back
 * their texts, fills, colours and positions. Bars are made under the "bars" object, itself a child
 * of the main camera, so the fixture builds that pair before any bar is created. Fades, slides and
 * floating numbers take time, so a test steps the clock between a hit and the check of its effect.
 * The last two tests cover a bar's life: it goes with its entity, and it is not made at all
 * without its parent.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "combat/MonsterLifebar.h"
#include "combat/PlayerLifebar.h"
#include "data/tables/LevelTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class LifebarTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera_ = camera->AddComponent<engine::Camera>();
    bars_ = GameObject::Create("bars")->transform();
    bars_->SetParent(camera->transform(), false);
    target_ = GameObject::Create("monster")->transform();
    target_->SetPosition({2, 0, 10});
  }

  // The damage numbers floating beside the bars.
  int Numbers() const {
    // Numbers are children of the same parent as the bars, so they are told apart by their name,
    // and those of several bars would be counted together.
    int count = 0;
    for (engine::Transform* child : bars_->children())
      if (child->name() == "deduct") ++count;
    return count;
  }

  engine::Camera* camera_ = nullptr;
  engine::Transform* bars_ = nullptr;
  engine::Transform* target_ = nullptr;
};

TEST_F(LifebarTest, AMonsterBarShowsFromTheFirstHitWithATrailingFillAndAFloatingNumber) {
  MonsterLifebar* bar = MonsterLifebar::Create(target_, {0, 1.35f, 0}, 100);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->transform()->parent(), bars_);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_EQ(bar->ccvalue_Text()->text(), "100");

  bar->BeAttack(30);
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  EXPECT_EQ(bar->ccvalue_Text()->text(), "70");
  EXPECT_FLOAT_EQ(bar->cctop_Image()->fillAmount(), 0.7f);
  EXPECT_EQ(Numbers(), 1);
  engine::Text* number = nullptr;
  for (engine::Transform* child : bars_->children())
    if (child->name() == "deduct") number = child->GetComponent<engine::Text>();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "-30");

  // The top fill drops to 0.7 at once while the bottom one slides there from 1.0. After 0.3 s it
  // is still between the two, and after 0.65 s it has arrived.
  Seconds(0.3f);
  const float sliding = bar->ccbottom_Image()->fillAmount();
  EXPECT_GT(sliding, 0.7f);
  EXPECT_LT(sliding, 1.0f);
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(bar->ccbottom_Image()->fillAmount(), 0.7f);
  EXPECT_EQ(Numbers(), 0);  // gone after half a second

  // At a constant depth in front of the camera, over the target on screen.
  const Vector3 onScreen = camera_->WorldToScreenPoint(bar->transform()->position());
  const Vector3 targetOnScreen = camera_->WorldToScreenPoint(target_->position() + Vector3(0, 1.35f, 0));
  EXPECT_NEAR(onScreen.x, targetOnScreen.x, 1e-2f);
  EXPECT_NEAR(onScreen.y, targetOnScreen.y, 1e-2f);
  // The z of a screen point is its depth. The target is 10 units away but the bar sits at 3.5 on
  // the same line of sight, so distance does not change its size on screen.
  EXPECT_NEAR(onScreen.z, 3.5f, 1e-3f);
}

TEST_F(LifebarTest, AnOverkillHidesTheMonsterBarWithoutANumberAndBigValuesAreShort) {
  MonsterLifebar* bar = MonsterLifebar::Create(target_, {0, 1, 0}, 1500);
  EXPECT_EQ(bar->ccvalue_Text()->text(), "1.5K");
  bar->BeAttack(100);
  EXPECT_EQ(Numbers(), 1);
  // The number from the first hit must fade before the overkill; otherwise it would still be
  // counted below.
  Seconds(1);
  // Only 1400 points are left, so 5000 would take them far below zero; they stop at 0 and the bar
  // hides.
  bar->BeAttack(5000);
  EXPECT_EQ(bar->mHP, 0);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_EQ(Numbers(), 0);
}

TEST_F(LifebarTest, HeroHeartsTurnWithTheHitPointsShownEvenForANegativeHeal) {
  PlayerLifebar* bar = PlayerLifebar::Create(target_, {0, 1.3f, 0}, 3);
  ASSERT_EQ(bar->mHearts.size(), 3u);
  // Spells the hearts in order as letters, W for a bright one and B for a dark one, judging by the
  // red channel alone.
  auto hearts = [bar] {
    std::string s;
    for (const auto& heart : bar->mHearts) s += heart->color().r > 0.5f ? 'W' : 'B';
    return s;
  };
  EXPECT_EQ(hearts(), "WWW");
  // Five damage on three points must stop at 0. Were -2 kept, the heal of one that follows would
  // still leave all hearts dark instead of lighting the first.
  bar->BeAttack(5);
  EXPECT_EQ(hearts(), "BBB");
  bar->Recover(1);
  EXPECT_EQ(hearts(), "WBB");
  bar->BeAttack(-1);  // a heal passed as negative damage
  EXPECT_EQ(hearts(), "WWB");
  // A negative heal takes points away, so 2 falls to 0; the heal of ten after it stops at the
  // maximum of 3.
  bar->Recover(-2);
  EXPECT_EQ(hearts(), "BBB");
  bar->Recover(10);
  EXPECT_EQ(hearts(), "WWW");
  EXPECT_EQ(bar->mHP, 3);
}

// Every hero a level row makes gets a bar of one or two rows of hearts, even
// to a heart, centred over the hero and within the bar's width.
TEST_F(LifebarTest, EveryShippedHerosHeartsLieInOneOrTwoEvenRowsCentredOverIt) {
  // A set, because levels may share a hit point value and each needs testing once.
  std::set<int32_t> shipped;
  for (const auto& level : LevelTemplate::Lis()) shipped.insert(level->playerHP);
  ASSERT_FALSE(shipped.empty());
  for (const int32_t hp : shipped) {
    SCOPED_TRACE(fmt::format("{} hit points", hp));
    PlayerLifebar* bar = PlayerLifebar::Create(target_, {0, 1.3f, 0}, hp);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->mHearts.size(), static_cast<size_t>(hp));
    Frames(1);
    const float halfBar = bar->GetComponent<engine::RectTransform>()->rect().width / 2;
    std::map<float, size_t> rows;  // hearts by height
    // The bounds start swapped, left at the right edge and right at the left edge, so that the
    // hearts pull them into place through min and max.
    float left = halfBar, right = -halfBar;
    for (const auto& heart : bar->mHearts) {
      ASSERT_TRUE(heart);
      const Vector3 at = heart->transform()->localPosition();
      const float half = heart->GetComponent<engine::RectTransform>()->rect().width / 2;
      // The height itself is the key, so hearts count as one row only if their y values are
      // exactly equal.
      ++rows[at.y];
      left = std::min(left, at.x - half);
      right = std::max(right, at.x + half);
    }
    ASSERT_LE(rows.size(), 2u);
    // With a single row both ends of the map are the same entry and the difference is 0. Seven
    // hearts may lie as 4 and 3, but 5 and 2 would fail.
    const auto [shortest, longest] = std::minmax(rows.begin()->second, rows.rbegin()->second);
    EXPECT_LE(longest - shortest, 1u) << "rows of uneven length";
    // The edges of a centred block mirror each other, such as -1.2 and 1.2, so their sum is 0.
    EXPECT_NEAR(left + right, 0, 0.01f) << "off centre";
    EXPECT_LE(right, halfBar) << "wider than the bar";
    engine::Destroy(bar->gameObject());
    Frames(1);
  }
}

TEST_F(LifebarTest, AnEmojiAskedForDuringTheHurtBubbleIsDropped) {
  PlayerLifebar* bar = PlayerLifebar::Create(target_, {0, 1.3f, 0}, 3);
  bar->ShowEmoji("emoji_happy");
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(bar->ccemoji_Image()->color().a, 1);

  bar->BeAttack(1);
  Seconds(0.5f);
  EXPECT_TRUE(bar->mIsHurtTips);
  EXPECT_FLOAT_EQ(bar->cchurtTips_CanvasGroup()->alpha(), 1);
  EXPECT_FLOAT_EQ(bar->ccemoji_Image()->color().a, 0);  // the hit hid it
  // Asked half a second after the hit, while the hurt bubble is up. The request changes nothing,
  // and a new one is needed once the bubble has gone.
  bar->ShowEmoji("emoji_happy");
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(bar->ccemoji_Image()->color().a, 0);

  Seconds(2.5f);
  EXPECT_FALSE(bar->mIsHurtTips);
  EXPECT_FLOAT_EQ(bar->cchurtTips_CanvasGroup()->alpha(), 0);
  bar->ShowEmoji("emoji_happy");
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(bar->ccemoji_Image()->color().a, 1);

  bar->Hide();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(bar->ccPlayerLifebar_CanvasGroup()->alpha(), 0);
  EXPECT_TRUE(bar->gameObject()->activeSelf());  // still placed and updated
}

TEST_F(LifebarTest, AnEntityForwardsItsHitsToItsBarAndTakesItAlongWhenDestroyed) {
  auto* entity = target_->gameObject()->AddComponent<testsupport::PlainEntity>();
  MonsterLifebar* bar = MonsterLifebar::Create(target_, {0, 1, 0}, 10);
  entity->SetLifebar(bar);
  entity->BeAttack(4);
  EXPECT_EQ(bar->mHP, 6);
  // The reference turns false once its bar is destroyed, whereas the plain pointer could no longer
  // be used to ask.
  const engine::Ref<MonsterLifebar> kept = bar;
  engine::Destroy(target_->gameObject());
  Frames(2);
  EXPECT_FALSE(kept);
}

TEST_F(LifebarTest, WithoutAPlaceUnderTheCameraNoBarIsMade) {
  // Removed at once rather than at the end of a frame, because Create runs on the next line and
  // must already find the parent gone.
  engine::DestroyImmediate(bars_->gameObject());
  EXPECT_EQ(MonsterLifebar::Create(target_, {0, 1, 0}, 10), nullptr);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 1);
}

}  // namespace
