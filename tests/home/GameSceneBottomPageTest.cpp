// The bottom page as a player uses it: locked tabs that only tell their
// unlock level, weapon tabs that slide the page up over their kind's list
// scrolled to the equipped weapon, the talent tab's page made once, the
// cover that closes it, the previews put back on every change, and the tab
// icons' bobbing.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "BottomPageFixture.h"
#include "data/LevelManager.h"
#include "data/tables/ConstantTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "home/GameSceneBottomPage.h"
#include "home/GameSceneBottomPageFeatureButton.h"
#include "home/GameSceneBottomPageShopItem.h"
#include "panels/TalentPage.h"
#include "shell/Tips.h"

namespace {

using Page = GameSceneBottomPage::Page;

// The page's callbacks are written as words into one list, so a test can check their order across
// kinds as well as their number.
class BottomPage : public BottomPageFixture {
 protected:
  GameSceneBottomPage* Make() {
    GameSceneBottomPage* page = GameSceneBottomPage::Create(canvas_->transform());
    EXPECT_TRUE(page);
    // Pages and weapon types are logged as their enum numbers, such as "show 0". The callbacks are
    // attached after creation, so the log starts empty of anything the making did.
    page->onShow = [this](Page shown) { calls_.push_back("show " + std::to_string(static_cast<int>(shown))); };
    page->onHide = [this] { calls_.push_back("hide"); };
    page->onWeaponChanged = [this](ShopData::Type type, ShopData*) {
      calls_.push_back("weapon " + std::to_string(static_cast<int>(type)));
    };
    Frames(1);
    return page;
  }
  // A tab missing from the map makes at() throw, so the test fails there.
  static GameSceneBottomPageFeatureButton* TabOf(GameSceneBottomPage* page, Page tab) {
    return page->mFeatureButtons.at(tab).Get();
  }
  static float PageY(GameSceneBottomPage* page) { return page->gameObject()->rectTransform()->anchoredPosition().y; }
  // Each cell must hold exactly a ShopData pointer; any_cast throws for any other type, including
  // a pointer to a derived weapon.
  static std::vector<ShopData*> ListItems(GameSceneBottomPage* page) {
    std::vector<ShopData*> items;
    for (const auto& item : page->ccScrollView_ScrollRectSwapper()->mDatas)
      items.push_back(std::any_cast<ShopData*>(item.data));
    return items;
  }
  // The managers hold derived types, so they are turned into base pointers here to compare with
  // ListItems.
  template <typename Manager>
  static std::vector<ShopData*> WeaponsOf(Manager* manager) {
    std::vector<ShopData*> weapons;
    for (const auto& d : manager->datas()) weapons.push_back(d.get());
    return weapons;
  }

  std::vector<std::string> calls_;
};

TEST_F(BottomPage, ALockedTabTellsItsUnlockLevelAndMovesNothing) {
  GameSceneBottomPage* page = Make();
  EXPECT_FALSE(TabOf(page, Page::PrimaryWeapon)->isLocked());
  EXPECT_FALSE(Shown(TabOf(page, Page::PrimaryWeapon)->mLock.Get()));
  for (Page tab : {Page::SecondWeapon, Page::SkillWeapon, Page::Talent})
    EXPECT_TRUE(TabOf(page, tab)->isLocked()) << static_cast<int>(tab);

  Tap(page->ccsecondWeapon());
  ASSERT_TRUE(Tips::sLastTips);
  EXPECT_EQ(Tips::sLastTips->ccText_Text()->text(),
            GameManager::GetText("@4005", GameManager::config()->constant->secondaryWeaponUnlockLevel));
  // A second is longer than the half second the other tests allow for a slide, so a page that had
  // started to move would show it.
  Seconds(1);
  EXPECT_EQ(PageY(page), 0);
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(TabOf(page, Page::SecondWeapon)->selected());

  // The locks are the level's when the page was made.
  LevelManager::instance().SetLevelIndex(29);
  EXPECT_TRUE(TabOf(page, Page::SecondWeapon)->isLocked());
  EXPECT_FALSE(TabOf(Make(), Page::SecondWeapon)->isLocked());
}

TEST_F(BottomPage, AWeaponTabListsItsKindScrolledToTheEquippedOneAndTheCoverClosesIt) {
  LevelManager::instance().SetLevelIndex(29);
  ShopManagerPrimaryWeapon* primary = ShopManagerPrimaryWeapon::Instance();
  // With too few rows the third could not be scrolled to the top of the view.
  ASSERT_GE(primary->datas().size(), 5u) << "a list longer than its view";
  ShopDataPrimaryWeapon* equipped = primary->datas()[2].get();
  // The weapon is given before it is selected, so the equipped one is owned.
  equipped->Get("test");
  primary->SetSelected(equipped);
  GameSceneBottomPage* page = Make();

  Tap(page->ccprimaryWeapon());
  // Opening reports the three kinds' weapons first and the page last; closing, further down,
  // reports the hide first.
  EXPECT_EQ(calls_, (std::vector<std::string>{"weapon 0", "weapon 1", "weapon 2", "show 0"}));
  EXPECT_EQ(ListItems(page), WeaponsOf(primary));
  const ScrollRectSwapper* list = page->ccScrollView_ScrollRectSwapper();
  // The furthest the list can scroll is its content's height less the view's. It must be more than
  // two cells, or the end of the list would stop the scroll short of the equipped weapon.
  const float range =
      list->mScrollRect->content()->rect().height - list->mScrollRect->viewport()->rect().height;
  ASSERT_GT(range, list->CellHeight * 2);
  // The equipped weapon has index 2, so two cells lie above it.
  EXPECT_FLOAT_EQ(list->mScrollRect->content()->anchoredPosition().y, list->CellHeight * 2);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(PageY(page), 700);
  EXPECT_TRUE(Shown(page->ccshopPage()));
  EXPECT_FLOAT_EQ(page->cceventCover_Image()->color().a, 0.15f);
  EXPECT_TRUE(TabOf(page, Page::PrimaryWeapon)->selected());
  EXPECT_FALSE(TabOf(page, Page::PrimaryWeapon)->enabled()) << "the open tab takes no taps";
  // The scroll position alone doesn't prove that a row was made there, so the rows themselves are
  // searched for the equipped weapon.
  bool rowShown = false;
  for (GameSceneBottomPageShopItem* row : page->GetComponentsInChildren<GameSceneBottomPageShopItem>())
    rowShown = rowShown || row->mLastShopData == equipped;
  EXPECT_TRUE(rowShown) << "the equipped weapon's row is in view";

  calls_.clear();
  // The result is asserted because the cover must really take the click, or the checks below would
  // say nothing about closing.
  ASSERT_TRUE(engine::Input::Click(page->cceventCover()));
  Frames(1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"hide", "weapon 0", "weapon 1", "weapon 2"}));
  Seconds(0.5f);
  EXPECT_EQ(PageY(page), 0);
  EXPECT_FALSE(Shown(page->ccshopPage()));
  // A closed page's cover must let taps through to what lies under it.
  EXPECT_FALSE(page->cceventCover_Image()->raycastTarget());
  EXPECT_FALSE(TabOf(page, Page::PrimaryWeapon)->selected());
}

TEST_F(BottomPage, ChangingTabsPutsEveryPreviewBackOnTheEquippedWeapon) {
  LevelManager::instance().SetLevelIndex(29);
  GameSceneBottomPage* page = Make();
  Tap(page->ccprimaryWeapon());
  ShopManagerPrimaryWeapon* primary = ShopManagerPrimaryWeapon::Instance();
  // The second weapon is previewed without being equipped, so preview and selection differ until
  // the tab changes.
  primary->SetPreview(primary->datas()[1].get());
  Tap(page->ccskillWeapon());
  EXPECT_EQ(primary->preview(), primary->selected());
  EXPECT_EQ(ListItems(page), WeaponsOf(ShopManagerSkill::Instance()));
}

TEST_F(BottomPage, TheTalentTabMakesItsPageOnceAndShowsItAgainAfterAClose) {
  LevelManager::instance().SetLevelIndex(29);
  GameSceneBottomPage* page = Make();
  Tap(page->cctalent());
  ASSERT_TRUE(page->mTalentPage);
  EXPECT_EQ(page->mTalentPage->transform()->parent(), page->ccrootTransform());
  EXPECT_FALSE(Shown(page->ccshopPage()));
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(PageY(page), 900);

  // The first page is kept to be compared with the one shown after reopening.
  const engine::Ref<engine::GameObject> talents = page->mTalentPage;
  page->Hide();
  // No frame runs after Hide, so the talent page must be turned off at once and not at the end of
  // the slide.
  EXPECT_FALSE(talents->activeSelf());
  Tap(page->ccprimaryWeapon());
  Tap(page->cctalent());
  EXPECT_EQ(page->mTalentPage.Get(), talents.Get());
  EXPECT_TRUE(talents->activeSelf());
  // Passing true counts inactive children too, so a second page left hidden would be found.
  EXPECT_EQ(page->GetComponentsInChildren<TalentPage>(true).size(), 1u);
}

TEST_F(BottomPage, ASelectedTabsIconBobsAndGoesHomeWhenUnselected) {
  LevelManager::instance().SetLevelIndex(29);
  GameSceneBottomPage* page = Make();
  engine::Transform* weaponIcon = TabOf(page, Page::PrimaryWeapon)->mIcon->transform();
  engine::Transform* talentIcon = TabOf(page, Page::Talent)->mIcon->transform();
  page->Select(Page::PrimaryWeapon);
  // From rest the weapon icon moves down to -8 in one second and is back at 0 after the next.
  Seconds(1);
  EXPECT_NEAR(weaponIcon->localPosition().y, -8, 0.01f);
  Seconds(1);
  EXPECT_NEAR(weaponIcon->localPosition().y, 0, 0.01f) << "and back up";

  page->Select(Page::Talent);
  // The talent icon starts at -8 as soon as it is selected and reaches 8 a second later, a swing
  // of 16 where the weapon icon's is 8.
  EXPECT_FLOAT_EQ(talentIcon->localPosition().y, -8);
  Seconds(1);
  EXPECT_NEAR(talentIcon->localPosition().y, 8, 0.01f);
  Seconds(0.3f);
  // The weapon icon was unselected 1.3 seconds ago. The length of its whole offset is checked, so
  // it must be home on every axis.
  EXPECT_NEAR(glm::length(weaponIcon->localPosition()), 0, 0.01f);
}

}  // namespace
