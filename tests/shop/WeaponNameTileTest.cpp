// The weapon name tile: its level line and property badge redraw at the
// next frame after a new weapon or a level-up of the one shown, and a
// weapon it let go of no longer reaches it.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/ui/RectTransform.h"
#include "shop/WeaponNameTile.h"

namespace {

// Drives a WeaponNameTile on the fixture's canvas with weapons from the shop data and reads back
// what its texts, images and rects hold. Show hands the tile its first weapon; later steps swap or
// upgrade it and then run a frame, since a check made before the frame still sees the old drawing.
// Levels raised in one step stay raised for the rest of the test, so the order of the steps
// matters.
class NameTile : public ShopFixture {
 protected:
  WeaponNameTile* Show(ShopData& weapon) {
    WeaponNameTile* tile = WeaponNameTile::Create(canvas_->transform());
    tile->SetShopData(&weapon);
    return tile;
  }
  static std::string LevelLine(WeaponNameTile* tile) { return tile->cclevel_Text()->text(); }
};

TEST_F(NameTile, TheLevelLineFollowsLevelUpsAndBreakThroughsAtTheNextFrame) {
  WeaponNameTile* tile = Show(Primary(0));
  EXPECT_EQ(LevelLine(tile), "") << "nothing is drawn before the tile's frame";
  Frames(1);
  EXPECT_EQ(tile->ccname_Text()->text(), "Water Gun");
  EXPECT_EQ(LevelLine(tile), "Lv.1/5");

  // Four level-ups land before any frame runs, so the label goes from Lv.1/5 straight to Lv.5/5
  // and draws nothing in between.
  LevelUpTo(Primary(0), 5);
  EXPECT_EQ(LevelLine(tile), "Lv.1/5");
  Frames(1);
  EXPECT_EQ(LevelLine(tile), "Lv.5/5");
  Primary(0).Upgrade("break");
  Frames(1);
  EXPECT_EQ(LevelLine(tile), "Lv.6/10") << "a break-through raises the cap";
  LevelUpTo(Primary(0), 10);
  Frames(1);
  EXPECT_EQ(LevelLine(tile), "Max level");
}

TEST_F(NameTile, ForcingTheMaxLevelLabelTakesEffectAtTheNextRedraw) {
  WeaponNameTile* tile = Show(Primary(0));
  Frames(1);
  tile->forceMaxLevel = true;
  Frames(1);
  EXPECT_EQ(LevelLine(tile), "Lv.1/5") << "the flag alone does not redraw";
  // Handing over the weapon already shown must still ask for a redraw; a shortcut that skips an
  // unchanged pointer would leave the flag without effect here.
  tile->SetShopData(&Primary(0));
  Frames(1);
  EXPECT_EQ(LevelLine(tile), "Max level");
  Primary(0).Upgrade("test");
  Frames(1);
  EXPECT_EQ(LevelLine(tile), "Max level");
}

TEST_F(NameTile, TheBadgeShowsThePropertyFadesFromWhiteAndHidesForWeaponsWithout) {
  WeaponNameTile* tile = Show(Primary(1));
  Frames(1);
  ASSERT_TRUE(Shown(tile->cctag()));
  engine::Text* label = tile->cctagName_Text();
  EXPECT_EQ(label->text(), "Rapid fire");
  EXPECT_EQ(tile->cctagIcon_Image()->spriteName(), "property_rapid");
  EXPECT_EQ(tile->cctagIcon()->rectTransform()->sizeDelta(), (engine::Vector2{40, 40})) << "native size";
  EXPECT_EQ(tile->cctagbg_Image()->color(), engine::Color(1, 1, 1, 1));
  const float rapidWidth = tile->cctag()->rectTransform()->sizeDelta().x;
  // The width is worked out from the text: a label 100 wide gives a badge of 190. Only x is set,
  // and y keeps its 56.
  EXPECT_FLOAT_EQ(rapidWidth, label->preferredWidth() + 90);
  EXPECT_FLOAT_EQ(tile->cctag()->rectTransform()->sizeDelta().y, 56) << "the height stays";
  Seconds(0.2f);
  EXPECT_EQ(tile->cctagbg_Image()->color(), engine::Color(0.95f, 0.45f, 0.2f, 1));

  tile->SetShopData(&Secondary(0));
  Frames(1);
  EXPECT_FALSE(Shown(tile->cctag()));

  tile->SetShopData(&Primary(0));
  Frames(1);
  ASSERT_TRUE(Shown(tile->cctag()));
  EXPECT_EQ(label->text(), "Area damage");
  EXPECT_EQ(tile->cctagbg_Image()->color(), engine::Color(1, 1, 1, 1)) << "the fade plays again";
  const float areaWidth = tile->cctag()->rectTransform()->sizeDelta().x;
  EXPECT_FLOAT_EQ(areaWidth, label->preferredWidth() + 90);
  EXPECT_GT(areaWidth, rapidWidth) << "a longer text widens the badge";
  Seconds(0.2f);
  EXPECT_EQ(tile->cctagbg_Image()->color(), engine::Color(0.2f, 0.65f, 0.95f, 1));
}

TEST_F(NameTile, AWeaponLetGoOfOrOutlivingTheTileNoLongerReachesIt) {
  WeaponNameTile* tile = Show(Primary(0));
  Frames(1);
  tile->SetShopData(&Primary(1));
  Frames(1);
  // The text is overwritten behind the tile's back as a marker: any redraw would replace it, so
  // its survival shows that none took place.
  tile->cclevel_Text()->SetText("untouched");
  Primary(0).Upgrade("test");
  Frames(1);
  EXPECT_EQ(LevelLine(tile), "untouched");

  // Passing null must drop the subscription without redrawing, or the marker would be lost.
  tile->SetShopData(nullptr);
  Primary(1).Upgrade("test");
  Frames(1);
  EXPECT_EQ(LevelLine(tile), "untouched") << "none lets go of the weapon";

  tile->SetShopData(&Primary(1));
  engine::DestroyImmediate(tile->gameObject());
  Frames(1);
  EXPECT_TRUE(Primary(1).onUpgraded.empty());
  Primary(1).Upgrade("test");  // would reach a freed tile
  Frames(1);
}

}  // namespace
