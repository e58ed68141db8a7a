// The break-through display as each caller opens it: the snapshot from the
// pre-break row, the upgrade, the panel, the snapshot released. It shows the
// new row and the two main attributes before and after; its button closes it.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/ui/RectTransform.h"
#include "shell/PopupPanel.h"
#include "shop/WeaponBreakDisplayPanel.h"

namespace {

// Upgrades a weapon by one level and compares the six texts of the display with the values before
// and after. Rows carries those texts both as read from the panel and as expected. Break repeats
// the callers' sequence, and its order is binding: the snapshot has to be taken before the
// upgrade, and it is released before the panel is read. LevelUpTo first brings the weapon to the
// level where a test starts.
struct Rows {
  std::string level, levelNext, att1, att1Next, att2, att2Next;
};

class BreakDisplay : public ShopFixture {
 protected:
  WeaponBreakDisplayPanel* Break(ShopData& weapon) {
    AttributeSet snapshot;
    // The snapshot uses the row that is current now; after Upgrade the same call would give the
    // new values, and both columns would agree.
    weapon.InitAttributeSet(snapshot, weapon.currentLevelTemplate());
    weapon.Upgrade("break");
    WeaponBreakDisplayPanel::Create(snapshot, weapon);
    // The texts are read after this release, so the panel must have taken what it needs from the
    // snapshot by the time Create returns.
    snapshot.Release();
    return Panel();
  }
  WeaponBreakDisplayPanel* Panel() const { return popupLayer_->GetComponentInChildren<WeaponBreakDisplayPanel>(); }

  static Rows Texts(WeaponBreakDisplayPanel* panel) {
    return {panel->cclevel_Text()->text(), panel->cclevelNext_Text()->text(), panel->ccatt1_Text()->text(),
            panel->ccatt1Next_Text()->text(), panel->ccatt2_Text()->text(), panel->ccatt2Next_Text()->text()};
  }
};

// Comparing field by field lets a failure name the text that differs.
void ExpectRows(const Rows& shown, const Rows& expected) {
  EXPECT_EQ(shown.level, expected.level);
  EXPECT_EQ(shown.levelNext, expected.levelNext);
  EXPECT_EQ(shown.att1, expected.att1);
  EXPECT_EQ(shown.att1Next, expected.att1Next);
  EXPECT_EQ(shown.att2, expected.att2);
  EXPECT_EQ(shown.att2Next, expected.att2Next);
}

TEST_F(BreakDisplay, EachKindShowsItsNewRowAndItsTwoMainAttributesBeforeAndAfter) {
  struct Case {
    ShopData& weapon;
    Rows expected;
  };
  // The weapons go from level 5 to 6, so the level reads "Lv.6" beside the last level, 10. The
  // primary weapon's attack of 16 belongs to level 5 and its 17.5 to level 6.
  const Case cases[] = {
      {Primary(0), {"Lv.6", "10", "Attack: 16", "17.5", "Fire rate: 8.96/s", "9.2"}},
      {Secondary(0), {"Lv.6", "10", "Attack: 48", "52.5", "Fire rate: 0.56/s", "0.57"}},
      {Skill(0), {"Lv.6", "10", "Attack: 80", "87.5", "Energy recovery: 5.8/s", "6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon.key());
    LevelUpTo(c.weapon, 5);
    WeaponBreakDisplayPanel* panel = Break(c.weapon);
    ASSERT_TRUE(panel);
    ExpectRows(Texts(panel), c.expected);
    // Panel returns a single match, so the old display must be gone before the next case opens its
    // own.
    engine::DestroyImmediate(panel->gameObject());
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BreakDisplay, TheOldValuesCarryTheTalentBonusesAsTheNewOnesDo) {
  // The long fraction checks the rounding too: 16 + 2.14159 shows as 18.14 and 17.5 + 2.14159 as
  // 19.64. A bonus missing from the snapshot would leave the first at 16.
  Talent("503", 2.14159f);
  LevelUpTo(Primary(0), 5);
  ExpectRows(Texts(Break(Primary(0))), {"Lv.6", "10", "Attack: 18.14", "19.64", "Fire rate: 8.96/s", "9.2"});
}

TEST_F(BreakDisplay, AtTheLastRowTheUnchangedRowIsShown) {
  // Level 10 is the last, so the upgrade in Break changes nothing and both columns match.
  // LevelUpTo loops until the level is reached, so a higher target would never end.
  LevelUpTo(Primary(0), 10);
  ExpectRows(Texts(Break(Primary(0))), {"Lv.10", "10", "Attack: 23.5", "23.5", "Fire rate: 10.16/s", "10.16"});
}

TEST_F(BreakDisplay, ItPopsInPartByPartShowsTheIconAndClosesOnConfirm) {
  LevelUpTo(Primary(0), 5);
  WeaponBreakDisplayPanel* panel = Break(Primary(0));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->transform()->parent(), popupLayer_->transform());
  EXPECT_EQ(PopupPanel::sPopupCount, 1);
  EXPECT_EQ(panel->ccicon_Image()->spriteName(), "weapon_icon_water_gun");
  EXPECT_EQ(panel->ccicon()->rectTransform()->sizeDelta(), (engine::Vector2{128, 128})) << "native size";
  // This moment lies between the first and the last pop-in: the title has its full size while the
  // button is still at zero.
  Seconds(0.35f);
  EXPECT_EQ(panel->cctitle()->transform()->localScale(), (engine::Vector3{1, 1, 1})) << "the title first";
  EXPECT_EQ(panel->ccconfirm()->transform()->localScale(), (engine::Vector3{0, 0, 0})) << "the button last";
  // The button has to grow from zero scale before it can be tapped.
  Seconds(1);
  Tap(panel->ccconfirm());
  EXPECT_FALSE(Panel());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

TEST_F(BreakDisplay, ASnapshotWithoutTheSecondAttributeLeavesThatRowEmpty) {
  LevelUpTo(Primary(0), 5);
  AttributeSet attackOnly;
  // The snapshot is built by hand with attack alone, standing in for the level 5 row with its 16.
  attackOnly.InitSlots({AttributeUnitTemplate::Tem("101")}, "16", "test values");
  Primary(0).Upgrade("break");
  WeaponBreakDisplayPanel::Create(attackOnly, Primary(0));
  attackOnly.Release();
  ASSERT_TRUE(Panel());
  // The upgraded weapon does have a fire rate, but without an old value both texts of that row
  // stay empty, and one error is counted.
  ExpectRows(Texts(Panel()), {"Lv.6", "10", "Attack: 16", "17.5", "", ""});
  EXPECT_EQ(Errors(), 1);
}

}  // namespace
