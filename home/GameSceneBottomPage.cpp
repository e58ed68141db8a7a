/*
 * Runs the home screen's tabbed shop page. Awake checks the nodes, wires the tab buttons and the
 * cover and sets the locks; Select and Hide do nothing if that check failed. Select empties the
 * list, puts the previews back and fills the page for the chosen tab, while Hide slides it down
 * again. Changes of weapon, whether from a list row or from RevertWeapon, leave through
 * onWeaponChanged.
 */
#include "home/GameSceneBottomPage.h"

#include <vector>

#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "data/ScreenLocalizer.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "home/GameSceneBottomPageFeatureButton.h"
#include "home/GameSceneBottomPageShopItem.h"
#include "panels/TalentPage.h"
#include "shell/Tips.h"
#include "shell/TovUtils.h"

namespace {

using Page = GameSceneBottomPage::Page;

// The tabs' unlock levels (the primary tab is never locked), the page's
// height while each is open and its click report.
int32_t UnlockLevel(Page page) {
  const ConstantTemplate& constants = *GameManager::config()->constant;
  switch (page) {
    case Page::SecondWeapon: return constants.secondaryWeaponUnlockLevel;
    case Page::SkillWeapon: return constants.skillWeaponUnlockLevel;
    case Page::Talent: return constants.talentUnlockLevel;
    // Level 0 means no lock, as the level number is never below it.
    default: return 0;
  }
}

GameManager::eTrackClickButtonType ClickType(Page page) {
  switch (page) {
    case Page::SecondWeapon: return GameManager::eTrackClickButtonType::secondaryweapon;
    case Page::SkillWeapon: return GameManager::eTrackClickButtonType::skill;
    case Page::Talent: return GameManager::eTrackClickButtonType::talent;
    default: return GameManager::eTrackClickButtonType::primaryweapon;
  }
}

// Hands out borrowed pointers, the manager keeping its weapons. They are turned into ShopData*
// here because a row reads its data with any_cast, which matches that exact type and not a derived
// one.
template <typename Manager>
std::vector<ShopData*> WeaponsOf(const Manager& manager) {
  std::vector<ShopData*> weapons;
  for (const auto& data : manager.datas()) weapons.push_back(data.get());
  return weapons;
}

}  // namespace

GameSceneBottomPage* GameSceneBottomPage::Create(engine::Transform* parent) {
  engine::GameObject* object = TovUtils::Instantiate(kTemplate, parent);
  if (!object) {
    engine::Log::Error("bottom page not made: '{}' is missing", kTemplate);
    return nullptr;
  }
  return object->AddComponent<GameSceneBottomPage>();
}

// The tab nodes are not asked for here: Awake logs a missing tab button and carries on with the
// others.
bool GameSceneBottomPage::HasBoundNodes() {
  return ccGameSceneBottomPage() && ccroot() && cceventCover() && ccshopPage() && ccScrollView() &&
         ccGameSceneBottomPage_RectTransform() && cceventCover_Image() && cceventCover_VistaEvent() &&
         ccScrollView_ScrollRectSwapper();
}

void GameSceneBottomPage::Awake() {
  ScreenLocalizer::Localize(gameObject());
  mBound = HasBoundNodes();
  if (!mBound) {
    engine::Log::Error("bottom page '{}' lacks its nodes; its tabs open nothing", name());
    return;
  }
  const std::pair<Page, engine::GameObject*> tabs[] = {{Page::PrimaryWeapon, ccprimaryWeapon()},
                                                       {Page::SecondWeapon, ccsecondWeapon()},
                                                       {Page::SkillWeapon, ccskillWeapon()},
                                                       {Page::Talent, cctalent()}};
  // Turns the zero-based index into a level number. At index 4 the level is 5, and a tab that
  // unlocks at 5 is open, since 5 < 5 is false.
  const int32_t levelNumber = LevelManager::instance().levelIndex() + 1;
  for (const auto& [page, object] : tabs) {
    auto* button = object ? object->GetComponent<GameSceneBottomPageFeatureButton>() : nullptr;
    if (!button) {
      engine::Log::Error("bottom page '{}' has no tab button for page {}", name(), static_cast<int>(page));
      continue;
    }
    mFeatureButtons[page] = button;
    button->page = page;
    button->onClickWithSender.Add(this, [this](GameSceneBottomPageFeatureButton* sender) { OnClickFeatureButton(sender); });
    // This class sets the locks only here, so a page already made keeps them when the level rises.
    button->SetIsLocked(page != Page::PrimaryWeapon && levelNumber < UnlockLevel(page));
  }
  cceventCover_VistaEvent()->onPointerDown.Add(this, [this](engine::PointerEventData& event) { OnTouchEventCoverBegin(event); });
  // While the page is closed the cover must let touches through to what lies behind it.
  cceventCover_Image()->SetRaycastTarget(false);
  ccshopPage()->SetActive(false);
  ccScrollView_ScrollRectSwapper()->onCreateCellItem = [this] { return OnCreateShopItem(); };
}

// Takes null, which covers a talent page that was never made or has gone, and skips a call that
// would change nothing.
void GameSceneBottomPage::SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

// A fade still running is stopped first, so that two do not pull at the same alpha. Touches are
// switched at once, not when the fade ends.
void GameSceneBottomPage::ShowCover(float alpha, bool catchTouches) {
  engine::Image* cover = cceventCover_Image();
  engine::Tweens::Kill(cover);
  engine::UITweens::Fade(cover, alpha, 0.3f);
  cover->SetRaycastTarget(catchTouches);
}

// The page rests at 0 when closed, 700 over a weapon list and 900 over the talents.
void GameSceneBottomPage::SlideTo(float y) {
  engine::RectTransform* rect = ccGameSceneBottomPage_RectTransform();
  engine::Tweens::Kill(rect);
  engine::UITweens::MoveAnchoredY(rect, y, 0.3f)->SetEase(engine::Ease::InOutSine);
}

void GameSceneBottomPage::Select(Page page) {
  if (!mBound) return;
  const auto found = mFeatureButtons.find(page);
  // Leaves before anything is touched, so a tap on a locked tab keeps the open page as it was. A
  // tab without a button is not in the map and counts as unlocked.
  if (found != mFeatureButtons.end() && found->second && found->second->isLocked()) {
    Tips::Show(GameManager::GetText("@4005", UnlockLevel(page)), 300, 32, 2);
    return;
  }
  for (const auto& [tab, button] : mFeatureButtons)
    if (button) button->SetSelected(tab == page);
  ShowCover(0.15f, true);
  engine::Tweens::Kill(ccGameSceneBottomPage_RectTransform());
  ScrollRectSwapper* list = ccScrollView_ScrollRectSwapper();
  // The list is emptied for every tab, so rows of the last kind never mix with the new ones.
  list->Clear(false);
  // A weapon that was only previewed goes back to the equipped one before the next tab shows.
  RevertWeapon();

  if (page == Page::Talent) {
    // The Ref reads as null before the first opening and after the talent page has been destroyed,
    // so the page is made again when needed. If that fails, the bottom page still slides up,
    // without it.
    if (!mTalentPage)
      if (TalentPage* talents = TalentPage::Create(ccrootTransform())) mTalentPage = talents->gameObject();
    SetActive(ccshopPage(), false);
    SetActive(mTalentPage.Get(), true);
    SlideTo(900);
  } else {
    SetActive(ccshopPage(), true);
    SetActive(mTalentPage.Get(), false);
    int32_t selectedIndex = 0;
    switch (page) {
      case Page::SecondWeapon:
        list->Add(WeaponsOf(*ShopManagerSecondaryWeapon::Instance()));
        selectedIndex = ShopManagerSecondaryWeapon::Instance()->selectedIndex();
        break;
      case Page::SkillWeapon:
        list->Add(WeaponsOf(*ShopManagerSkill::Instance()));
        selectedIndex = ShopManagerSkill::Instance()->selectedIndex();
        break;
      default:
        list->Add(WeaponsOf(*ShopManagerPrimaryWeapon::Instance()));
        selectedIndex = ShopManagerPrimaryWeapon::Instance()->selectedIndex();
        break;
    }
    // Rows stand in the order of datas(), and the manager's index of the equipped weapon is used
    // as the row to scroll to.
    list->Move2Index(selectedIndex);
    SlideTo(700);
  }
  GameManager::TrackClickButton(ClickType(page));
  // Raised last, when the tab's content is in place and the slide has begun.
  if (onShow) onShow(page);
}

void GameSceneBottomPage::Hide() {
  if (!mBound) return;
  ShowCover(0, false);
  SlideTo(0);
  for (const auto& [tab, button] : mFeatureButtons)
    if (button) button->SetSelected(false);
  // Listeners hear of the close before RevertWeapon sends them the three equipped weapons.
  if (onHide) onHide();
  RevertWeapon();
  // The content is switched off at once, while the slide down still runs for 0.3 s.
  SetActive(ccshopPage(), false);
  SetActive(mTalentPage.Get(), false);
}

void GameSceneBottomPage::RevertWeapon() {
  ShopManagerPrimaryWeapon* primary = ShopManagerPrimaryWeapon::Instance();
  ShopManagerSecondaryWeapon* secondary = ShopManagerSecondaryWeapon::Instance();
  ShopManagerSkill* skill = ShopManagerSkill::Instance();
  // All three previews are put back before the first callback, so a listener never sees one kind
  // restored and another not.
  primary->SetPreview(primary->selected());
  secondary->SetPreview(secondary->selected());
  skill->SetPreview(skill->selected());
  OnWeaponChanged(ShopData::Type::PrimaryWeapon, primary->selected());
  OnWeaponChanged(ShopData::Type::SecondaryWeapon, secondary->selected());
  OnWeaponChanged(ShopData::Type::SkillWeapon, skill->selected());
}

engine::GameObject* GameSceneBottomPage::OnCreateShopItem() {
  GameSceneBottomPageShopItem* item = GameSceneBottomPageShopItem::Create();
  if (!item) return nullptr;
  // Previewing and equipping share one callback; the page's listener is not told which of the two
  // happened.
  auto changed = [this](ShopData::Type type, ShopData* weapon) { OnWeaponChanged(type, weapon); };
  item->onPreviewChanged = changed;
  item->onSelectedChanged = changed;
  return item->gameObject();
}

void GameSceneBottomPage::OnWeaponChanged(ShopData::Type type, ShopData* weapon) {
  if (onWeaponChanged) onWeaponChanged(type, weapon);
}

void GameSceneBottomPage::OnClickFeatureButton(GameSceneBottomPageFeatureButton* sender) { Select(sender->page); }

// Closes on the press itself, wherever on the cover it lands.
void GameSceneBottomPage::OnTouchEventCoverBegin(engine::PointerEventData&) { Hide(); }

ENGINE_REGISTER_CLASS(GameSceneBottomPage, engine::Behaviour) {}
