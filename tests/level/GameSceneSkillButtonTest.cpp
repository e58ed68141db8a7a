// The skill button as a player meets it: it fills over time and with kills,
// takes a tap only when full, runs the skill while the fill drains, then
// fills again from empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/UniqueSkill.h"
#include "data/AttributeSet.h"
#include "data/tables/SkillTemplate.h"
#include "engine/ui/RectTransform.h"
#include "level/GameSceneSkillButton.h"
#include "combat/GameSceneSkillSightRange.h"
#include "tests/level/HudFixture.h"

namespace {

using State = GameSceneSkillButton::State;

class SkillButtonTest : public HudFixture {
 protected:
  // The bombing skill with these energy values and a 4 s duration.
  GameSceneSkillButton* Make(float energyGet, float energyRecover) {
    set_ = std::make_unique<AttributeSet>();
    const SkillTemplate::Ptr row = SkillTemplate::Tem("3001");
    set_->InitSlots(row->attributeSetList,
                    "10,1,1,4," + engine::ToText(energyGet) + "," + engine::ToText(energyRecover) + ",0",
                    "test values");
    button_ = GameSceneSkillButton::Create(gamePage_->transform(), {0, 1, 0, 1}, row, set_.get());
    return button_;
  }
  // A finger on the button's face.
  void TapButton() { Tap(button_->ccbg()); }
  float Fill() const { return button_->ccvalue_Image()->fillAmount(); }
  bool SkillRunning() const { return button_->mUniqueSkill->IsInvoking("OnShoot"); }
  engine::Image* FrameImage() const { return button_->mUniqueSkill->sightRange()->ccframe_Image(); }

  std::unique_ptr<AttributeSet> set_;
  GameSceneSkillButton* button_ = nullptr;
};

TEST_F(SkillButtonTest, ItFillsOverTenSecondsGlowsOnceAndATapRunsTheSkillWhileTheFillDrains) {
  Make(25, 10);
  EXPECT_FALSE(FrameImage()->gameObject()->activeSelf());
  Frames(638);
  TapButton();  // the 639th frame; not full: the face takes no touch
  EXPECT_EQ(button_->state(), State::waiting);
  EXPECT_EQ(button_->skillCastTimes(), 0);
  EXPECT_EQ(Sounds("1014"), 0);
  Frames(1);  // 640 frames of 10 energy a second: full
  EXPECT_EQ(button_->state(), State::fullEnergy);
  EXPECT_EQ(Sounds("1014"), 1);
  EXPECT_EQ(native_->Count("TapticImpactMedium"), 1);
  Frames(64);
  EXPECT_EQ(Sounds("1014"), 1);

  TapButton();
  EXPECT_EQ(button_->state(), State::running);
  EXPECT_EQ(button_->skillCastTimes(), 1);
  EXPECT_EQ(Sounds("1015"), 1);
  EXPECT_TRUE(SkillRunning());
  Seconds(2);
  EXPECT_GT(Fill(), 0);
  EXPECT_LT(Fill(), 1);
  EXPECT_TRUE(FrameImage()->gameObject()->activeSelf());  // the skill's frame shows while it runs
  EXPECT_FLOAT_EQ(FrameImage()->color().a, 1);
  TapButton();  // running: no second cast
  EXPECT_EQ(button_->skillCastTimes(), 1);
  Seconds(2);
  EXPECT_EQ(button_->state(), State::waiting);
  EXPECT_FALSE(SkillRunning());
  EXPECT_LT(Fill(), 0.05f);  // filling again from empty
  Seconds(0.2f);
  EXPECT_FALSE(FrameImage()->gameObject()->activeSelf());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SkillButtonTest, EnergyCountsOnlyWhileFillingAndASurplusWaitsUntilTheSkillStarts) {
  Make(25, 0);
  button_->AddEnergy();
  button_->AddEnergy();
  EXPECT_FLOAT_EQ(button_->mCurrentEnergy, 50);
  EXPECT_TRUE(TovUtils::FindGameObjectByName(button_->ccroot(), "skill_increase"));
  button_->AddEnergy(100);
  EXPECT_EQ(button_->state(), State::waiting);
  Frames(1);  // the fill catches up
  EXPECT_EQ(button_->state(), State::fullEnergy);
  EXPECT_FLOAT_EQ(button_->mCurrentEnergy, 150);
  button_->AddEnergy(100);  // full: lost
  EXPECT_FLOAT_EQ(button_->mCurrentEnergy, 150);
  Seconds(1);
  EXPECT_FLOAT_EQ(button_->mCurrentEnergy, 150);
  TapButton();
  EXPECT_FLOAT_EQ(button_->mCurrentEnergy, 0);
  button_->AddEnergy(100);  // running: lost
  EXPECT_FLOAT_EQ(button_->mCurrentEnergy, 0);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SkillButtonTest, TheButtonSlidesInBesideItsFrameAndOutWhenHidden) {
  Make(25, 0);
  engine::RectTransform* body = button_->ccroot()->rectTransform();
  EXPECT_FLOAT_EQ(body->anchoredPosition().x, 300);
  // The frame lies under every other widget of the page and has the skill's size.
  auto* frame = gamePage_->transform()->GetChild(0)->gameObject()->GetComponent<GameSceneSkillSightRange>();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->ccframeTransform()->gameObject()->rectTransform()->sizeDelta(), engine::Vector2(520, 360));
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(body->anchoredPosition().x, 0);
  button_->Hide();
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(body->anchoredPosition().x, 300);
  button_->Show();
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(body->anchoredPosition().x, 0);
}

}  // namespace
