/*
 * Pairs talents with cells, shows the selected one and runs the paid draw as a chain of timed
 * ticks. OnClickDrawLottery fixes price and winner and sets the tick count; OnDrawLotteryTick
 * moves the selection one cell per tick and schedules the next; the last tick calls Land, which
 * pays and grants. The tick count doubles as the busy flag: while it is above zero, new draws and
 * upgrades are refused and the details stay hidden. The selection is shared too, being the tapped
 * cell between draws and the moving highlight during one.
 */
#include "panels/TalentPage.h"

#include <algorithm>

#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "data/TalentManager.h"
#include "data/tables/StringTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "panels/CurrencyGetfreeBox.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"

namespace {

constexpr const char* kTickName = "OnDrawLotteryTick";
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};

void SetShown(engine::GameObject* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

TalentPage* TalentPage::Create(engine::Transform* parent) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/TalentPage", parent);
  return object ? object->AddComponent<TalentPage>() : nullptr;
}

// The cells are bound before any button is wired, since the draw needs them. The closing refresh
// gives the lottery button its first state; after that, coin changes keep it current.
void TalentPage::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  SetShown(cceventCover(), false);
  if (cctalentMaxLevel()) cctalentMaxLevel_Text()->SetText(GameManager::GetText("@8004"));
  BindCells();
  SetShown(ccTalentDetails(), false);
  if (cclottery()) cclottery_CustomButton()->onClick.Add(this, [this] { OnClickDrawLottery(); });
  if (ccupgrade()) ccupgrade_CustomButton()->onClick.Add(this, [this] { OnClickUpgrade(); });
  if (ccclose()) ccclose_CustomButton()->onClick.Add(this, [this] { Close(); });
  GameManager::onCoinChanged.Add(this, [this](int32_t count) { OnCoinChanged(count); });
  GameManager::onGemChanged.Add(this, [this](int32_t count) { OnGemChanged(count); });
  RefreshLotteryState();
}

// The coin and gem events are static and outlive the page, so listeners left behind would call
// into a destroyed object.
void TalentPage::OnDestroy() {
  PopupPanel::OnDestroy();
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
}

// Cells and talents are paired by position. With 8 cells and 6 talents the last two cells are
// hidden and stay out of mTalentPageItems, so a cell's index is also its place in that list, which
// the draw's arithmetic relies on.
void TalentPage::BindCells() {
  const std::span<const std::unique_ptr<TalentData>> talents = TalentManager::instance().shownTalents();
  const std::vector<TalentPageItem*> cells = GetComponentsInChildren<TalentPageItem>(true);
  if (cells.size() != talents.size())
    engine::Log::Warning("talent page has {} cells for {} talents; only the pairs are shown", cells.size(),
                         talents.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    TalentPageItem* cell = cells[i];
    if (i >= talents.size()) {
      cell->gameObject()->SetActive(false);
      continue;
    }
    cell->SetData(talents[i].get());
    cell->index = static_cast<int32_t>(i);
    cell->onClick.Add(this, [this](TalentPageItem* sender) { OnClickGettedItem(sender); });
    mTalentPageItems.emplace_back(cell);
  }
}

// Keeps at most one cell marked: the old mark is cleared before the new one is set. Null clears
// the selection.
void TalentPage::SetSelectedItem(TalentPageItem* item) {
  if (item == mSelectedItem.Get()) return;
  if (TalentPageItem* old = mSelectedItem.Get()) old->SetIsSelected(false);
  if (item) item->SetIsSelected(true);
  mSelectedItem = item;
}

void TalentPage::RefreshLotteryState() {
  const TalentManager& talents = TalentManager::instance();
  const RowRef<TalentLotteryTimesTemplate> price = talents.currentLotteryTimesTemplate();
  // A draw that can win nothing is not offered.
  const bool drawsLeft = talents.canDraw();
  // The price row is read only while a draw is left. Coins equal to the cost stay white, matching
  // the tap, which refuses only when coins are below it.
  if (drawsLeft && cclotteryCost()) {
    const int32_t cost = price->goldCost;
    engine::Text* costText = cclotteryCost_Text();
    costText->SetText(GameManager::KM(cost));
    costText->SetColor(GameManager::coin() < cost ? kRed : kWhite);
  }
  SetShown(cclottery(), drawsLeft);
  SetShown(cclotterymax(), !drawsLeft);
}

void TalentPage::ShowSelectedItemDetails() {
  const TalentPageItem* item = selectedItem();
  const TalentData* talent = item ? item->data() : nullptr;
  // While a draw runs the selection is the highlight, on owned and unowned
  // cells alike; the details wait for the landing.
  if (!talent || drawing()) return;
  SetShown(ccTalentDescriptionNode(), false);
  SetShown(ccTalentDetails(), true);
  const bool top = talent->level() == talent->maxLevel();
  if (ccTalentLevel()) ccTalentLevel_Text()->SetText(GameManager::GetText("@8003", talent->level()));
  if (ccTalenticon()) ccTalenticon_Image()->SetSprite(VistaAtlas::GetSprite(talent->template_()->icon));
  const auto& name = talent->template_()->name;
  if (ccTalentName()) ccTalentName_Text()->SetText(name ? GameManager::GetText(name->key) : std::string());
  if (ccTalentDesc()) ccTalentDesc_Text()->SetText(talent->description());
  SetShown(ccupgrade(), !top);
  SetShown(cctalentMaxLevel(), top);
}

void TalentPage::OnClickGettedItem(TalentPageItem* sender) {
  SetSelectedItem(sender);
  ShowSelectedItemDetails();
}

void TalentPage::OnCoinChanged(int32_t /*count*/) { RefreshLotteryState(); }

void TalentPage::OnGemChanged(int32_t /*count*/) { ShowSelectedItemDetails(); }

// Checks come first, then the price is fixed and the board covered, and only then is the winner
// picked. No coins move here; Land takes them.
void TalentPage::OnClickDrawLottery() {
  TalentManager& talents = TalentManager::instance();
  // The cover stops taps, but a second tap queued in the same frame must not
  // start a second draw against the same coins.
  const RowRef<TalentLotteryTimesTemplate> price = talents.currentLotteryTimesTemplate();
  // A shown talent without a cell could be won unseen.
  if (drawing() || mTalentPageItems.size() != talents.shownTalents().size() || !talents.canDraw()) return;
  const int32_t cost = price->goldCost;
  if (GameManager::coin() < cost) {
    CurrencyGetfreeBox::ShowGold();
    return;
  }
  mDrawLotteryCost = cost;

  if (cclotterybg()) cclotterybg_Image()->SetColor(kBlack);
  SetShown(cceventCover(), true);
  SetShown(ccTalentDescriptionNode(), true);
  SetShown(ccTalentDetails(), false);

  const TalentPageItem* selected = selectedItem();
  const int32_t start = selected ? selected->index : 0;
  mDrawLotteryIndex = start;
  const auto count = static_cast<int32_t>(mTalentPageItems.size());
  // The number of steps from the start cell to the winner plus the full laps. With 8 cells, start
  // 2, winner 5 and 3 laps it is 5 + 24 - 2 = 27 steps, and (2 + 27) % 8 = 5. With the default
  // laps it stays positive even from the last cell to the first: 0 + 24 - 7 = 17.
  mDrawLotteryTickTimes = talents.PickDraw() + drawLotteryMinRoundNumber * count - start;
  Invoke(kTickName, drawLotteryTickInterval, [this] { OnDrawLotteryTick(); });
}

void TalentPage::OnDrawLotteryTick() {
  ++mDrawLotteryIndex;
  const auto count = static_cast<int32_t>(mTalentPageItems.size());
  // The index keeps growing over the laps; the remainder maps it back to a cell. The count is not
  // zero here, as a draw starts only when there are talents to win and a cell for each.
  SetSelectedItem(mTalentPageItems[static_cast<size_t>(mDrawLotteryIndex % count)].Get());
  const int32_t before = mDrawLotteryTickTimes;
  mDrawLotteryTickTimes = before - 1;
  if (mDrawLotteryTickTimes >= 1) {
    // The delay stays at one interval until 6 ticks are left, then grows: with 5, 4, 3 and 2 left
    // before the step it is 2, 3, 4 and 5 intervals, so the last wait is 0.5 s at the default 0.1
    // s.
    Invoke(kTickName, drawLotteryTickInterval * static_cast<float>(std::max(7 - before, 1)),
           [this] { OnDrawLotteryTick(); });
    SampleSound2D::PlayEffect("1007");
    return;
  }
  Land();
}

// Runs with the tick count already at zero, so drawing() is false and the details can show again.
// The selected cell is the winner, which is why the selection must not change between the last
// step and the grant.
void TalentPage::Land() {
  // Coins may have gone elsewhere since the tap; a draw is never paid with
  // coins the player no longer has.
  const bool paid = GameManager::coin() >= mDrawLotteryCost;
  if (paid) {
    // The price, the prize and the draw count are stored together or not at all.
    const engine::Prefs::Batch purchase;
    GameManager::ReduceCoin(mDrawLotteryCost, "talent_lottery");
    TalentData* talent = selectedItem()->data();
    if (talent->getted())
      talent->Upgrade();
    else
      talent->Get();
    TalentManager::instance().DrawLottery();
  } else {
    engine::Log::Warning("talent draw dropped at its landing: {} coins short of {}", GameManager::coin(),
                         mDrawLotteryCost);
    // The highlight rests on a prize that was not won.
    SetSelectedItem(nullptr);
  }
  if (cclotterybg()) cclotterybg_Image()->SetColor(kWhite);
  SetShown(cceventCover(), false);
  // Needed even though paying already caused a refresh through the coin event: the draw count
  // moved after that, and the next price depends on it.
  RefreshLotteryState();
  ShowSelectedItemDetails();
  if (!paid) return;
  PlayUpgradeEffect();
  SampleSound2D::PlayEffect("1008");
}

// The conditions are checked at the tap and again when the video ends, because the talent may have
// reached its top level in between. The page is held by a Ref that reads null once it is gone,
// while the talent pointer stays valid because the talent manager outlives the page.
void TalentPage::OnClickUpgrade() {
  TalentPageItem* item = selectedItem();
  TalentData* talent = item ? item->data() : nullptr;
  if (drawing() || !talent || !talent->getted() || talent->isMaxLevel()) return;
  const engine::Ref<TalentPage> page = this;
  GameManager::PlayRewardsVideoAds(GameManager::eAdsTag::reward_talent_upgrade, [page, talent](bool success) {
    // The talent chosen at the tap gets the watched video's upgrade, even
    // when the page has gone in the meantime.
    if (!success || !talent->getted() || talent->isMaxLevel()) return;
    talent->Upgrade();
    // A video upgrade advances the draw count as well, so the lottery price is redrawn below.
    TalentManager::instance().DrawLottery();
    TalentPage* self = page.Get();
    if (!self) return;
    self->RefreshLotteryState();
    self->ShowSelectedItemDetails();
    self->PlayUpgradeEffect();
    SampleSound2D::PlayEffect("1004");
  });
}

void TalentPage::PlayUpgradeEffect() {
  if (ccTalentbg()) GameManager::PlayQEXEffect("Bottomframe_upgrade", ccTalentbgTransform(), 2);
}

ENGINE_REGISTER_CLASS(TalentPage, PopupPanel) {}
