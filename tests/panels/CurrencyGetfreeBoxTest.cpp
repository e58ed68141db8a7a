// The free-currency box tapped as a player would: it opens beneath the coin
// and gem bar, shows the current level's amount, grants it for every watched
// video while it stays open, and opens nowhere without a bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "data/LevelManager.h"
#include "data/TableText.h"
#include "data/tables/LevelTemplate.h"
#include "panels/CurrencyGetfreeBox.h"
#include "panels/TokenBox.h"
#include "shell/SampleSound2D.h"

namespace {

using engine::GameObject;

// Keeps a currency bar on the top layer for every test, because a box opens only where a bar
// exists. The bar is made after the base SetUp, which creates that layer.
class CurrencyBox : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    bar_ = TokenBox::Create(topLayer_->transform());
  }
  // The boxes open now, first child first.
  std::vector<CurrencyGetfreeBox*> Boxes() const {
    return topLayer_->GetComponentsInChildren<CurrencyGetfreeBox>();
  }
  // Returns the first child box, which is the newest one, since a new box takes sibling index 0
  // beneath those already there. It is null when nothing opened.
  CurrencyGetfreeBox* Open(const std::function<void()>& show) {
    show();
    Seconds(0.6f);  // the window has dropped in
    const std::vector<CurrencyGetfreeBox*> boxes = Boxes();
    return boxes.empty() ? nullptr : boxes.front();
  }
  // The "ad_position" of every ad event of that name.
  std::vector<std::string> AdPositions(const std::string& eventName) const {
    // Gathers from all events recorded so far, in order, so an event reported twice gives two
    // entries.
    std::vector<std::string> positions;
    for (const Event& event : Events())
      if (event.name == eventName)
        for (const auto& [key, value] : event.params)
          if (key == "ad_position") positions.push_back(value);
    return positions;
  }
  engine::Ref<TokenBox> bar_;
};

// The two currencies, as the first level (100 coins, 10 gems) gives them.
struct CurrencyCase {
  const char* name;
  std::function<void()> show;
  const char* title;
  const char* count;
  const char* tag;
  const char* coinType;
  const char* sound;
  // Read through a function because the balance changes during the test; amount is the number that
  // must match the text in count.
  std::function<int()> balance;
  int amount;
};
class CurrencyBoxKinds : public CurrencyBox, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(CurrencyBoxKinds, OpensBeneathTheBarAndGrantsTheAmountForEveryWatchedVideo) {
  const CurrencyCase c = GetParam();
  CurrencyGetfreeBox* box = Open(c.show);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->transform()->parent(), topLayer_->transform());
  // Later siblings are drawn on top, so the box at 0 lies under the bar, which moves up to 1.
  EXPECT_EQ(box->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(bar_->transform()->GetSiblingIndex(), 1) << "the bar is drawn over the box";
  EXPECT_EQ(box->cctitle_Text()->text(), c.title);
  EXPECT_EQ(box->cccount_Text()->text(), c.count);
  EXPECT_EQ(GameManager::AdsTagName(box->ccget_CustomButton()->adTrack), c.tag);
  // Comparing the whole list also proves that the show event was reported exactly once.
  EXPECT_EQ(AdPositions("gt_ad_button_show"), std::vector<std::string>{c.tag}) << "the video button is reported shown";
  EXPECT_EQ(PopupPanel::sPopupCount, 1);

  // Taken once before the loop, so the checks are cumulative: gold must stand at before + 100, +
  // 200 and + 300 after the three videos.
  const int before = c.balance();
  for (int video = 1; video <= 3; ++video) {
    SCOPED_TRACE(video);
    Tap(box->ccget());
    EndVideo(true);
    EXPECT_EQ(c.balance(), before + video * c.amount);
    // The full parameter set is compared; coin_left is the balance after the grant, not before it.
    EXPECT_EQ(Last("gt_get_coins"), WithCommon({{"coin_type", c.coinType}, {"method", "ad"},
                                                {"coin_num", std::to_string(c.amount)},
                                                {"coin_left", std::to_string(c.balance())}}));
    EXPECT_TRUE(SampleSound2D::IsEffectPlaying(c.sound)) << "the currency flies to the bar";
  }
  EXPECT_EQ(Boxes().size(), 1u) << "only close closes the box";
  Tap(box->ccclose());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

// The last argument names the instances Gem and Gold in the test output instead of numbering them.
// The amounts belong to the first level, where each test starts.
INSTANTIATE_TEST_SUITE_P(
    Currencies, CurrencyBoxKinds,
    ::testing::Values(CurrencyCase{"Gem", CurrencyGetfreeBox::ShowGem, "Free gems", "10", "reward_gem_getfree",
                                   "diamond", "1002", GameManager::gem, 10},
                      CurrencyCase{"Gold", CurrencyGetfreeBox::ShowGold, "Free coins", "100", "reward_coin_getfree",
                                   "coin", "1001", GameManager::coin, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrencyBox, WithoutABarNothingOpens) {
  // Destroy takes effect with the frame, so one has to run before the bar counts as gone.
  engine::Destroy(bar_->gameObject());
  Frames(1);
  CurrencyGetfreeBox::ShowGem();
  CurrencyGetfreeBox::ShowGold();
  EXPECT_EQ(CurrencyGetfreeBox::Create(), nullptr);
  Frames(1);
  EXPECT_TRUE(Boxes().empty());
  // The layer must be wholly empty: neither a box nor a leftover part of one may remain.
  EXPECT_EQ(topLayer_->transform()->childCount(), 0);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(CurrencyBox, TheAmountIsTheLevelsAtOpeningAndEachBoxClosesOnItsOwn) {
  CurrencyGetfreeBox* first = Open(CurrencyGetfreeBox::ShowGold);
  ASSERT_TRUE(first);
  // The level changes while the first box is open: that box keeps its 100, and only the one opened
  // afterwards shows 120.
  LevelManager::instance().CompleteGame();  // the next level gives 120
  CurrencyGetfreeBox* second = Open(CurrencyGetfreeBox::ShowGold);
  ASSERT_TRUE(second);
  ASSERT_NE(first, second);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(second->cccount_Text()->text(), "120");
  EXPECT_EQ(first->cccount_Text()->text(), "100");

  // The newer box lies first, beneath the older one: a tap on the close
  // button closes the older box on top, and the newer one goes on granting.
  const int coins = GameManager::coin();
  // A Ref is needed because closing destroys the box; the plain pointer could not be tested
  // afterwards.
  const engine::Ref<CurrencyGetfreeBox> older = first;
  Tap(first->ccclose());
  EXPECT_FALSE(older);
  ASSERT_EQ(Boxes(), std::vector<CurrencyGetfreeBox*>{second});
  Tap(second->ccget());
  EndVideo(true);
  // The grant follows the box that was tapped: 120 from the second one, with nothing added for the
  // closed one.
  EXPECT_EQ(GameManager::coin(), coins + 120);
  Tap(second->ccclose());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CurrencyBox, TheButtonsWaitForThePendingVideoAndAFailedOneGrantsNothing) {
  CurrencyGetfreeBox* box = Open(CurrencyGetfreeBox::ShowGem);
  ASSERT_TRUE(box);
  const int gems = GameManager::gem();
  Tap(box->ccget());
  ASSERT_EQ(VideosShown(), 1);
  // Clicks directly instead of through Tap, which would fail the test if a click were not taken;
  // here either outcome is fine as long as nothing happens.
  for (GameObject* button : {box->ccget(), box->ccclose()}) {
    engine::Input::Click(button);
    Frames(1);
  }
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_EQ(Boxes().size(), 1u);

  // Ends unwatched, which also runs the three seconds in which a late reward could still arrive,
  // so the unchanged balance is final.
  EndVideo(false);
  EXPECT_EQ(GameManager::gem(), gems);
  EXPECT_EQ(Boxes().size(), 1u);
  // Unavailable: refused at once, and the box still answers.
  native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", false);
  Tap(box->ccget());
  // The count covers the whole test: still 1 means that the second tap showed no video.
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_EQ(GameManager::gem(), gems);
  Tap(box->ccclose());
  EXPECT_TRUE(Boxes().empty());
}

// Makes its change through EditTables because that hook runs before GameManager::Init reads the
// tables; an edit in the test body would come too late.
class CurrencyBoxFreeOfNothing : public CurrencyBox {
 protected:
  // The first level's free coins become 0.
  void EditTables() override {
    const std::string text = ConfigManager::GetConfigText("LevelTemplate");
    // The table needs a separator after its first record: with npos, the substr that appends the
    // rest would throw.
    const size_t firstEnd = text.find(TableText::kRecordSeparator);
    std::vector<std::string> fields;
    for (std::string_view field : TableText::Fields(std::string_view(text).substr(0, firstEnd)))
      fields.emplace_back(field);
    // Index 14 is the fifteenth field, counting from 0; at() throws if the record is shorter,
    // rather than writing past its end.
    fields.at(14) = "0";
    // Only the first record is rebuilt. The rest is appended from its separator onwards, so the
    // other levels stay as shipped.
    LevelTemplate::SetSerializeCsv(Record(fields) + text.substr(firstEnd));
  }
};

TEST_F(CurrencyBoxFreeOfNothing, ShowsZeroAndTellsNoGain) {
  CurrencyGetfreeBox* box = Open(CurrencyGetfreeBox::ShowGold);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->cccount_Text()->text(), "0");
  const int coins = GameManager::coin();
  Tap(box->ccget());
  EndVideo(true);
  EXPECT_EQ(GameManager::coin(), coins);
  // Empty parameters stand for no report at all: a grant of 0 leaves the balance alone and sends
  // no event.
  EXPECT_EQ(Last("gt_get_coins"), Params{});
}

}  // namespace
