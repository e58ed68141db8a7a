// The talent page tapped as a player would: the draw pays at its landing
// what the tap agreed, picks by weight, slows its highlight before the
// winner, and counts video upgrades like draws.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TalentFixture.h"
#include "data/TableText.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/TalentTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "panels/CurrencyGetfreeBox.h"
#include "panels/TokenBox.h"
#include "shell/PopupPanel.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "support/ScreenFaults.h"
#include "support/StoredOnDisk.h"

namespace {

using engine::Color;

class TalentPageTest : public TalentFixture {
 protected:
  // Runs frames until the draw lands (at most 10 s); each highlight move
  // as (seconds since the tap, highlighted cell or -1 for none).
  std::vector<std::pair<float, int>> RunDraw(TalentPage* page, float tapTime) {
    std::vector<std::pair<float, int>> moves;
    const TalentPageItem* last = page->selectedItem();
    for (int frame = 0; frame < 640 && page->drawing(); ++frame) {
      Frames(1);
      if (page->selectedItem() != last) {
        last = page->selectedItem();
        moves.emplace_back(engine::Time::time() - tapTime, last ? last->index : -1);
      }
    }
    return moves;
  }
  // Taps the draw button; the game time of the frame that took the tap.
  float TapDraw(TalentPage* page) {
    engine::Input::Click(page->cclottery());
    Frames(1);
    return engine::Time::time();
  }
};

TEST_F(TalentPageTest, OpeningShowsThePriceAndTheGeneralTextAndCountsAsAPopup) {
  GameManager::SetCoin(150);
  TalentPage* page = Open();
  EXPECT_EQ(PopupPanel::sPopupCount, 1);
  EXPECT_EQ(page->talentPageItems().size(), 8u);
  EXPECT_EQ(page->cclotteryCost_Text()->text(), "200");
  EXPECT_EQ(page->cclotteryCost_Text()->color(), (Color{1, 0, 0, 1})) << "short of the price";
  EXPECT_EQ(page->cctalentMaxLevel_Text()->text(), "Max level");
  EXPECT_TRUE(Shown(page->ccTalentDescriptionNode()));
  EXPECT_FALSE(Shown(page->ccTalentDetails()));
  EXPECT_FALSE(Shown(page->cceventCover()));
  EXPECT_TRUE(Shown(page->cclottery()));
  EXPECT_FALSE(Shown(page->cclotterymax()));
  EXPECT_EQ(TovUtils::FindComponent<engine::Text>(page->gameObject(), "@8001")->text(), "Talents");

  GameManager::AddCoin(50, "test");
  EXPECT_EQ(page->cclotteryCost_Text()->color(), (Color{1, 1, 1, 1})) << "a coin change recolours the price";
  Tap(page->ccclose());
  Frames(1);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

TEST_F(TalentPageTest, ADrawSlowsDownLandsOnTheWinnerAndPaysOnlyThen) {
  OnlyDrawable(5);
  GameManager::SetCoin(200);  // exactly the price
  TalentPage* page = Open();
  const float tapTime = TapDraw(page);
  ASSERT_TRUE(page->drawing());
  EXPECT_TRUE(Shown(page->cceventCover()));
  EXPECT_EQ(page->cclotterybg_Image()->color(), (Color{0, 0, 0, 1})) << "a running draw tints its button black";
  for (const std::string& fault : ScreenFaults())
    EXPECT_EQ(fault.find("/lottery"), std::string::npos) << "the black button still reads: " << fault;
  EXPECT_EQ(GameManager::coin(), 200) << "nothing is paid before the landing";

  const auto moves = RunDraw(page, tapTime);
  ASSERT_EQ(moves.size(), 29u);  // 5 + 3 x 8 - 0
  for (size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(moves[i].second, static_cast<int>((i + 1) % 8));
  // 0.1 s apart up to the 25th step, then 0.2, 0.3, 0.4 and 0.5 s; a gap
  // ends at the first frame at or after it.
  for (size_t i = 0; i < moves.size(); ++i) {
    const float gap = moves[i].first - (i ? moves[i - 1].first : 0.0f);
    const float expected = i < 25 ? 0.1f : 0.1f * static_cast<float>(i - 23);
    EXPECT_GE(gap, expected - 1e-4f) << "step " << i + 1;
    EXPECT_LT(gap, expected + 1.0f / 64) << "step " << i + 1;
  }

  EXPECT_EQ(GameManager::coin(), 0);
  EXPECT_TRUE(Talent(5).getted());
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 1);
  EXPECT_EQ(engine::Prefs::store()->GetInt("_currenttalentlotterytimes_"), 1);
  EXPECT_EQ(page->selectedItem(), Cell(page, 5));
  EXPECT_FALSE(Shown(page->cceventCover()));
  EXPECT_EQ(page->cclotterybg_Image()->color(), (Color{1, 1, 1, 1}));
  EXPECT_TRUE(Shown(page->ccTalentDetails()));
  EXPECT_EQ(page->ccTalentName_Text()->text(), "Overdrive");
  EXPECT_EQ(page->ccTalentLevel_Text()->text(), "Lv.1");
  EXPECT_EQ(page->ccTalenticon_Image()->spriteName(), "talent_icon_6");
  EXPECT_TRUE(Shown(page->ccupgrade()));
  EXPECT_EQ(page->cclotteryCost_Text()->text(), "400");
  EXPECT_EQ(EffectsUnder(page->ccTalentbgTransform()), 1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1008"));
}

TEST_F(TalentPageTest, TheCoverTakesEveryTapWhileADrawRuns) {
  OnlyDrawable(1);
  GameManager::SetCoin(1000);
  TalentPage* page = Open();
  Tap(Cell(page, 0)->gameObject());
  ASSERT_EQ(page->selectedItem(), Cell(page, 0));
  const float tapTime = TapDraw(page);
  ASSERT_TRUE(page->drawing());
  Tap(page->ccclose());
  Tap(page->cclottery());
  GameManager::AddGem(1, "test");
  EXPECT_TRUE(page->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Shown(page->ccTalentDetails())) << "a gem change does not show the highlighted cell's details";
  const auto moves = RunDraw(page, tapTime);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front().second, 1) << "the highlight starts after the selected cell";
  EXPECT_EQ(moves.size(), 1u + 24u);
  EXPECT_EQ(GameManager::coin(), 800) << "one draw paid";
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 1);
}

TEST_F(TalentPageTest, TheMarkMovesWithTheHighlightFromTheSelectedCell) {
  Talent(3).Get();
  GameManager::SetCoin(200);
  TalentPage* page = Open();
  Tap(Cell(page, 3)->gameObject());
  TapDraw(page);
  Seconds(0.1f);
  EXPECT_EQ(page->selectedItem(), Cell(page, 4));
  Frames(1);
  EXPECT_FALSE(Cell(page, 3)->isSelected());
  EXPECT_FALSE(Shown(Cell(page, 3)->ccselected()));
  EXPECT_TRUE(Shown(Cell(page, 4)->ccselected())) << "unowned cells show the mark while the draw passes";
  EXPECT_FALSE(Talent(4).getted());
}

// A draw that is not paid for never starts, and a started one never spends
// coins the player no longer has.
TEST_F(TalentPageTest, ADrawIsNeverPaidWithCoinsThePlayerDoesNotHave) {
  OnlyDrawable(2);
  GameManager::SetCoin(199);
  TalentPage* page = Open();
  TapDraw(page);
  EXPECT_FALSE(page->drawing());
  EXPECT_FALSE(Shown(page->cceventCover()));
  EXPECT_EQ(GameManager::coin(), 199);

  // Two taps in one frame: one draw against the balance.
  GameManager::SetCoin(200);
  engine::Input::Click(page->cclottery());
  engine::Input::Click(page->cclottery());
  const float tapTime = TapDraw(page);
  GameManager::ReduceCoin(50, "elsewhere");  // spent while the draw runs
  RunDraw(page, tapTime);
  EXPECT_EQ(GameManager::coin(), 150) << "the landing takes nothing it cannot have";
  EXPECT_FALSE(Talent(2).getted());
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 0);
  EXPECT_FALSE(Shown(page->cceventCover()));
  EXPECT_EQ(page->selectedItem(), nullptr) << "no details of a prize not won";
  EXPECT_FALSE(Shown(page->ccTalentDetails()));
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1008"));
}

// Short of coins, the draw tap offers free coins instead, but only beside a
// coin and gem bar; with enough coins it draws and offers nothing.
TEST_F(TalentPageTest, ADrawShortOfCoinsOpensTheFreeCoinsBoxBesideTheBar) {
  GameManager::SetCoin(150);
  TalentPage* page = Open();
  Tap(page->cclottery());
  EXPECT_TRUE(canvas_->GetComponentsInChildren<CurrencyGetfreeBox>().empty()) << "no bar, no box";

  // The bar on its layer over the page, as the home screen holds it.
  engine::GameObject* topLayer = engine::GameObject::CreateUI("TopLayer");
  topLayer->rectTransform()->SetParent(canvas_->transform(), false);
  topLayer->rectTransform()->SetAnchorMin({0, 0});
  topLayer->rectTransform()->SetAnchorMax({1, 1});
  topLayer->rectTransform()->SetSizeDelta({0, 0});
  ASSERT_TRUE(TokenBox::Create(topLayer->transform()));
  Frames(1);
  Tap(page->cclottery());
  Seconds(0.6f);  // the box has dropped in
  const std::vector<CurrencyGetfreeBox*> boxes = canvas_->GetComponentsInChildren<CurrencyGetfreeBox>();
  ASSERT_EQ(boxes.size(), 1u);
  CurrencyGetfreeBox* box = boxes.front();
  EXPECT_EQ(box->transform()->parent(), topLayer->transform());
  EXPECT_EQ(box->transform()->GetSiblingIndex(), 0) << "beneath the bar";
  EXPECT_EQ(box->cctitle_Text()->text(), "Free coins");
  EXPECT_EQ(box->mAdsTag, GameManager::eAdsTag::reward_coin_getfree);
  EXPECT_FALSE(page->drawing());
  EXPECT_FALSE(Shown(page->cceventCover()));
  EXPECT_EQ(GameManager::coin(), 150) << "nothing is paid";

  // The first level's free coins make the price.
  Tap(box->ccget());
  EndVideo(true);
  EXPECT_EQ(GameManager::coin(), 250);
  Tap(box->ccclose());
  ASSERT_TRUE(canvas_->GetComponentsInChildren<CurrencyGetfreeBox>().empty());

  const float tapTime = TapDraw(page);
  EXPECT_TRUE(page->drawing());
  EXPECT_TRUE(canvas_->GetComponentsInChildren<CurrencyGetfreeBox>().empty()) << "enough coins: no box";
  RunDraw(page, tapTime);
  EXPECT_EQ(GameManager::coin(), 50);
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 1);
}

TEST_F(TalentPageTest, APageGoneBeforeTheLandingTakesAndDrawsNothing) {
  OnlyDrawable(6);
  GameManager::SetCoin(500);
  TalentPage* page = Open();
  TapDraw(page);
  Seconds(1);
  engine::Destroy(page->gameObject());
  Seconds(5);
  EXPECT_EQ(GameManager::coin(), 500);
  EXPECT_FALSE(Talent(6).getted());
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 0);
  EXPECT_EQ(Errors(), 0);
}

// A draw that can win nothing is not offered: the last talent below its top
// level reaches it with a draw, and the page then shows no draw left, to a
// tap as to a later opening, with coins and draws to spare.
TEST_F(TalentPageTest, ADrawThatCanWinNothingIsNotOfferedAndATapOnItTakesNothing) {
  for (size_t i = 0; i < 7; ++i) OwnAtTopLevel(i);
  TalentData& last = Talent(7);
  last.Get();
  while (last.level() + 1 < last.maxLevel()) last.Upgrade();
  GameManager::SetCoin(100000);
  TalentPage* page = Open();
  ASSERT_TRUE(Shown(page->cclottery())) << "the last talent can still go up";
  RunDraw(page, TapDraw(page));
  ASSERT_TRUE(last.isMaxLevel());
  const int32_t coins = GameManager::coin();
  ASSERT_LT(TalentManager::instance().lotteryTimes(), TalentManager::instance().maxLotteryTimes());

  EXPECT_FALSE(Shown(page->cclottery()));
  EXPECT_TRUE(Shown(page->cclotterymax()));
  page->OnClickDrawLottery();  // a tap queued before the button went
  Frames(1);
  EXPECT_FALSE(page->drawing());
  Seconds(5);
  EXPECT_EQ(GameManager::coin(), coins);
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 1);
  page->Close();
  Frames(1);
  TalentPage* again = Open();
  EXPECT_FALSE(Shown(again->cclottery()));
  EXPECT_TRUE(Shown(again->cclotterymax()));
}

// A ninth talent, which no cell shows, is not a prize: with the eight shown
// at their top level, no draw is offered, on the page or by the home's dot.
TEST_F(TalentPageTest, ADrawPicksAmongTheShownCellsAndIsNotOfferedWhenTheyHoldNoPrize) {
  const std::string rows = ConfigManager::GetConfigText("TalentTemplate");
  TalentTemplate::SetSerializeCsv(rows + std::string(TableText::kRecordSeparator) +
                                  "9%^%talent_icon_8%^%5%^%10%^%@8108%^%@8208%^%508%^%8:1,8:2,8:3,8:4,8:5");
  const std::string shipped = ConfigManager::GetConfigText("MainTemplate");
  std::vector<std::string> root;
  for (std::string_view field : TableText::Fields(TableText::Records(shipped).front())) root.emplace_back(field);
  root.at(6) = "1,2,3,4,5,6,7,8,9";
  std::string record;
  for (const std::string& field : root) record += (record.empty() ? "" : std::string(TableText::kFieldSeparator)) + field;
  MainTemplate::SetSerializeCsv(record);
  GameManager::Init();
  TalentManager& talents = TalentManager::instance();
  ASSERT_EQ(talents.talentDatas().size(), 9u);
  for (size_t i = 0; i < 8; ++i) OwnAtTopLevel(i);
  ASSERT_GT(Talent(8).lotteryWeight(), 0);
  GameManager::SetCoin(100000);
  TalentPage* page = Open();
  ASSERT_EQ(page->talentPageItems().size(), TalentManager::kShownTalents) << "the page shows the talents a draw picks among";
  EXPECT_FALSE(talents.canDraw());
  EXPECT_FALSE(Shown(page->cclottery()));
  EXPECT_TRUE(Shown(page->cclotterymax()));
  page->OnClickDrawLottery();
  Seconds(5);
  EXPECT_EQ(GameManager::coin(), 100000);
  EXPECT_EQ(talents.lotteryTimes(), 0);
  EXPECT_FALSE(Talent(8).getted());
}

TEST_F(TalentPageTest, TheLastDrawUsesTheLastPriceAndLeavesTheMaxMarkForLaterOpenings) {
  for (int i = 0; i < 4; ++i) TalentManager::instance().DrawLottery();
  OnlyDrawable(7);
  GameManager::SetCoin(1600);
  TalentPage* page = Open();
  EXPECT_EQ(page->cclotteryCost_Text()->text(), "1.6K");
  RunDraw(page, TapDraw(page));
  EXPECT_EQ(GameManager::coin(), 0);
  EXPECT_FALSE(Shown(page->cclottery()));
  EXPECT_TRUE(Shown(page->cclotterymax()));
  EXPECT_EQ(TovUtils::FindComponent<engine::Text>(page->gameObject(), "@8006")->text(), "No draws left");
  page->Close();
  Frames(1);
  TalentPage* again = Open();
  EXPECT_FALSE(Shown(again->cclottery()));
  EXPECT_TRUE(Shown(again->cclotterymax()));
}

// The roll falls in the cell whose share of the summed weights holds it:
// shipped unlock weights 20, 20, 15, 15, 12, 12, 18, 10 (sum 122), so cell 5 holds the rolls 82 to 93.
TEST_F(TalentPageTest, TheWinnerIsTheCellWhoseWeightRangeHoldsTheRoll) {
  const std::pair<int, int> cases[] = {{0, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {93, 5}, {94, 6}, {111, 6}, {112, 7}, {121, 7}};
  for (const auto& [roll, winner] : cases) {
    SCOPED_TRACE(roll);
    uint32_t seed = 1;
    for (; seed < 100000; ++seed) {
      engine::Random::Seed(seed);
      if (engine::Random::Range(0, 122) == roll) break;
    }
    GameManager::SetCoin(200);
    TalentPage* page = Open();
    engine::Input::Click(page->cclottery());
    engine::Random::Seed(seed);
    Frames(1);
    RunDraw(page, engine::Time::time());
    EXPECT_EQ(page->selectedItem(), Cell(page, static_cast<size_t>(winner)));
    // The next case starts from nothing owned and no draws made.
    engine::DestroyImmediate(page->gameObject());
    engine::Prefs::DeleteAll();
    GameManager::Init();
  }
}

TEST_F(TalentPageTest, AWatchedVideoUpgradesTheSelectedTalentAndCountsAsADraw) {
  Talent(1).Get();
  TalentPage* page = Open();
  Tap(Cell(page, 1)->gameObject());
  ASSERT_TRUE(Shown(page->ccupgrade()));

  Tap(page->ccupgrade());
  EndVideo(false);
  EXPECT_EQ(Talent(1).level(), 1) << "an interrupted video changes nothing";
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 0);

  Tap(page->ccupgrade());
  EXPECT_EQ(native_->Count("ShowIncentivizedAdForTag"), 2);
  EndVideo(true);
  EXPECT_EQ(Talent(1).level(), 2);
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 1);
  EXPECT_EQ(page->cclotteryCost_Text()->text(), "400") << "the next draw costs the next price";
  EXPECT_EQ(page->ccTalentLevel_Text()->text(), "Lv.2");
  EXPECT_EQ(EffectsUnder(page->ccTalentbgTransform()), 1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1004"));

  // A video that ends after the page has gone still pays its upgrade.
  Tap(page->ccupgrade());
  engine::DestroyImmediate(page->gameObject());
  EndVideo(true);
  EXPECT_EQ(Talent(1).level(), 3);
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 2);
}

TEST_F(TalentPageTest, AGemChangeRedrawsTheSelectedTalentsDetails) {
  OwnAtTopLevel(6);
  TalentPage* page = Open();
  Tap(Cell(page, 6)->gameObject());
  EXPECT_TRUE(Shown(page->cctalentMaxLevel()));
  EXPECT_FALSE(Shown(page->ccupgrade()));
  EXPECT_EQ(page->ccTalentDesc_Text()->text(), "Level coin rewards +50%");
  page->ccTalentDesc_Text()->SetText("stale");
  GameManager::AddGem(1, "test");
  EXPECT_EQ(page->ccTalentDesc_Text()->text(), "Level coin rewards +50%");
}

// A kill between the price and the prize must keep neither: when the
// balance changes the file still holds the old one, and after the landing
// the price, the talent and the draw count.
TEST_F(TalentPageTest, ADrawReachesTheFileWhole) {
  OnlyDrawable(5);
  GameManager::SetCoin(200);
  std::vector<int32_t> coinsOnDisk;
  GameManager::onCoinChanged.Add(this, [&](int32_t) { coinsOnDisk.push_back(testsupport::IntOnDisk("coin")); });
  TalentPage* page = Open();
  RunDraw(page, TapDraw(page));
  GameManager::onCoinChanged.Remove(this);
  ASSERT_TRUE(Talent(5).getted());
  EXPECT_EQ(coinsOnDisk, std::vector<int32_t>{200});
  EXPECT_EQ(testsupport::IntOnDisk("coin"), 0);
  EXPECT_EQ(testsupport::IntOnDisk(Talent(5).id()), 1);
  EXPECT_EQ(testsupport::IntOnDisk("_currenttalentlotterytimes_"), 1);
}

}  // namespace
