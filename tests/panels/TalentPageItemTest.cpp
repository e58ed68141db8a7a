// The talent cells: their look follows ownership and the mark at the next
// frame, wins play the effect on the cell, and only owned cells take taps.
#include <gtest/gtest.h>

#include "TalentFixture.h"
#include "engine/ui/RectTransform.h"

namespace {

using TalentCell = TalentFixture;

// Get() and Upgrade() each start an effect on the cell at once, so two are counted before any
// frame has run, while the sprite still shows the old state. The single redraw in the next frame
// covers both changes: Get() brings level 1 and Upgrade() level 2, hence "Lv.2".
TEST_F(TalentCell, AWonTalentTurnsTheBlankFrameGreyWithIconAndLevelAtTheNextFrame) {
  TalentPage* page = Open();
  TalentPageItem* cell = Cell(page, 2);
  EXPECT_EQ(cell->data(), &Talent(2));
  EXPECT_EQ(cell->index, 2);
  EXPECT_EQ(cell->ccbg_Image()->spriteName(), "Bottomframe2_blank");
  EXPECT_FALSE(Shown(cell->ccicon()));
  EXPECT_FALSE(Shown(cell->cclevel()));
  EXPECT_FALSE(Shown(cell->ccselected()));

  Talent(2).Get();
  Talent(2).Upgrade();
  EXPECT_EQ(cell->ccbg_Image()->spriteName(), "Bottomframe2_blank") << "the redraw waits for the cell's frame";
  EXPECT_EQ(EffectsUnder(cell->transform()), 2);
  Frames(1);
  EXPECT_EQ(cell->ccbg_Image()->spriteName(), "Bottomframe2_grey");
  ASSERT_TRUE(Shown(cell->ccicon()));
  // Icon sprites count from 1 and cells from 0, so cell 2 shows talent_icon_3.
  EXPECT_EQ(cell->ccicon_Image()->spriteName(), "talent_icon_3");
  EXPECT_EQ(cell->ccicon()->rectTransform()->sizeDelta(), (engine::Vector2{64, 64})) << "native size";
  ASSERT_TRUE(Shown(cell->cclevel()));
  EXPECT_EQ(cell->cclevel_Text()->text(), "Lv.2");
  Seconds(2.1f);
  EXPECT_EQ(EffectsUnder(cell->transform()), 0) << "the effect goes after 2 s";
}

// A marker text stands in for the level label: a redraw would overwrite it, so finding it intact
// proves that none ran.
TEST_F(TalentCell, AnUpgradeAtTheTopLevelNeitherRedrawsNorPlaysTheEffect) {
  OwnAtTopLevel(0);
  TalentPage* page = Open();
  TalentPageItem* cell = Cell(page, 0);
  // Lets a redraw still due from the opening run first, or it would replace the marker set next.
  Frames(1);
  cell->cclevel_Text()->SetText("untouched");
  Talent(0).Upgrade();
  Frames(1);
  EXPECT_EQ(cell->cclevel_Text()->text(), "untouched");
  EXPECT_EQ(EffectsUnder(cell->transform()), 0);
}

// Both cells feed one counter, so 0 after tapping the unowned cell 3 and 1 after the owned cell 4
// tells which tap got through. The page's selection has to follow the same rule.
TEST_F(TalentCell, OnlyOwnedCellsAnswerATap) {
  Talent(4).Get();
  TalentPage* page = Open();
  int clicks = 0;
  Cell(page, 3)->onClick.Add(this, [&](TalentPageItem*) { ++clicks; });
  Cell(page, 4)->onClick.Add(this, [&](TalentPageItem*) { ++clicks; });
  Tap(Cell(page, 3)->gameObject());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(page->selectedItem(), nullptr);
  EXPECT_FALSE(Shown(page->ccTalentDetails()));

  Tap(Cell(page, 4)->gameObject());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(page->selectedItem(), Cell(page, 4));
  EXPECT_TRUE(Shown(Cell(page, 4)->ccselected()));
}

TEST_F(TalentCell, ACellDestroyedBeforeItsTalentChangesLeavesNoHandlerBehind) {
  TalentPage* page = Open();
  engine::DestroyImmediate(page->gameObject());
  Frames(1);
  // Both lists must be empty once the cell is gone; the Get() below then raises its event with no
  // one listening.
  EXPECT_TRUE(Talent(1).onGetted.empty());
  EXPECT_TRUE(Talent(1).onUpgraded.empty());
  Talent(1).Get();  // would reach a freed cell
  Frames(1);
}

}  // namespace
