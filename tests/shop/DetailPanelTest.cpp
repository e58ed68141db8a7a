// The weapon detail card: two attribute lines for weapons, three for skills,
// each with its base and talent bonus; opened on the root canvas and closed
// by its button.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/ui/RectTransform.h"
#include "shell/PopupPanel.h"
#include "shop/DetailPanel.h"

namespace {

// Opens the card for real shop weapons and compares its texts whole, so wording, number format and
// bonus markup are all pinned. Open creates the card through the static call and then searches the
// canvas for it, which makes a null result mean that nothing opened. Bonus builds the expected
// suffix that follows a line's total. The weapons and the talent units come from the shared shop
// fixture.
class Detail : public ShopFixture {
 protected:
  DetailPanel* Open(ShopData& weapon) {
    DetailPanel::Create(weapon);
    return Panel();
  }
  DetailPanel* Panel() const { return canvas_->GetComponentInChildren<DetailPanel>(); }
  // The line shows the total first and this split after it: an attack of 8 made of base 6 and
  // talent 2 is "Attack: 8" followed by Bonus("6", "2").
  static std::string Bonus(const std::string& base, const std::string& bonus) {
    return " (" + base + "+<b><color=#00AF00FF>" + bonus + "</color></b>)";
  }
};

TEST_F(Detail, WeaponsShowAttackAndFireRateAndSkillsAddEnergyLines) {
  struct Case {
    ShopData& weapon;
    std::string title, line1, line2, line3;
  };
  const Case cases[] = {
      {Primary(1), "Weapon details", "Attack: 6" + Bonus("6", "0"), "Fire rate: 12/s" + Bonus("12", "0"), ""},
      {Secondary(0), "Weapon details", "Attack: 30" + Bonus("30", "0"), "Fire rate: 0.5/s" + Bonus("0.5", "0"), ""},
      {Skill(0), "Skill details", "Attack: 50" + Bonus("50", "0"), "Energy recovery: 5/s" + Bonus("5", "0"),
       "Energy per kill: 10" + Bonus("10", "0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon.key());
    DetailPanel* panel = Open(c.weapon);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->cctitle_Text()->text(), c.title);
    EXPECT_EQ(panel->ccattDesc1_Text()->text(), c.line1);
    EXPECT_EQ(panel->ccattDesc2_Text()->text(), c.line2);
    // An empty line3 stands for a hidden third line, so a weapon that showed it would fail here
    // even with no text in it.
    EXPECT_EQ(Shown(panel->ccattDesc3()), !c.line3.empty());
    if (!c.line3.empty()) {
      EXPECT_EQ(panel->ccattDesc3_Text()->text(), c.line3);
    }
    EXPECT_EQ(panel->ccdecsText_Text()->text(), c.weapon.description());
    // No frame runs between the cases and Panel returns a single match, so this card has to be
    // gone at once or the next case could read it.
    engine::DestroyImmediate(panel->gameObject());
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(Detail, TheTalentBonusIsSpelledOutBesideTheBase) {
  // The unit has to be added before the card opens, since the texts are read straight after
  // Create: 6 + 2 gives 8.
  Talent("503", 2);
  EXPECT_EQ(Open(Primary(1))->ccattDesc1_Text()->text(), "Attack: 8" + Bonus("6", "2"));
}

TEST_F(Detail, AWeaponWithoutItsSecondAttributeLeavesThatLineEmpty) {
  // The weapon's slots are replaced by attack alone, which leaves the fire rate without a source;
  // the card must still open, with one error counted.
  Primary(1).attributeSet().InitSlots({AttributeUnitTemplate::Tem("101")}, "6", "test values");
  DetailPanel* panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->ccattDesc1_Text()->text(), "Attack: 6" + Bonus("6", "0"));
  EXPECT_EQ(panel->ccattDesc2_Text()->text(), "");
  EXPECT_EQ(Errors(), 1);
}

TEST_F(Detail, ItOpensOnTheRootCanvasWithTheQualityAndIconAndClosesOnItsButton) {
  DetailPanel* panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->transform()->parent(), canvas_->transform());
  EXPECT_EQ(PopupPanel::sPopupCount, 1);
  EXPECT_EQ(panel->ccqualityBg_Image()->spriteName(), "shop_quality_bg1");
  EXPECT_EQ(panel->ccicon_Image()->spriteName(), "weapon_icon_gatlin");
  EXPECT_EQ(panel->ccicon()->rectTransform()->sizeDelta(), (engine::Vector2{128, 128})) << "native size";
  Seconds(0.6f);  // the frame's drop
  Tap(panel->ccclose());
  // The card is looked up afresh, because the old pointer may no longer be used once the button
  // has closed it.
  EXPECT_FALSE(Panel());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

}  // namespace
