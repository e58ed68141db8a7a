// The daily sign-in popup tapped as a player would: the window of days, the
// take once, the take after a video, the weapon day, the countdown to local
// midnight, and tables or remote values that cannot be used as they stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/SigninTemplate.h"
#include "engine/core/Json.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Prefs.h"
#include "panels/SignintPage.h"
#include "panels/SignintPageItem.h"
#include "panels/TokenBox.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"
#include "shell/VistaMaterial.h"

namespace {

using engine::GameObject;
using engine::Prefs;

class SigninFixture : public PanelFixture {
 protected:
  // One sign-in row: key, icon, weapons, coin and gem counts.
  static std::string Day(int key, int coins, int gems, const std::string& primary = "",
                         const std::string& secondary = "", const std::string& skill = "") {
    // The order of the fields is the order of the table's columns. The two counts come last
    // although they are passed first, and a weapon left out becomes an empty field.
    return Record({std::to_string(key), "signin_coin_small", primary, secondary, skill, std::to_string(coins),
                   std::to_string(gems)});
  }
  // The countdown test changes the time zone for the whole process. It is put back here because
  // TearDown also runs after a failed assertion, so later tests do not inherit it.
  void TearDown() override {
    ::setenv("TZ", "UTC", 1);
    PanelFixture::TearDown();
  }
  // The sign-in table becomes these rows, listed in this order.
  static void Table(const std::vector<std::string>& records) {
    ReplaceRecords<SigninTemplate>(records);
    std::string list;
    // A record's key is the text before its first percent sign. The keys are joined with commas,
    // so three days give 1,2,3.
    for (size_t i = 0; i < records.size(); ++i) list += (i ? "," : "") + records[i].substr(0, records[i].find('%'));
    EditMainRow({{kSignin, list}});
  }
  // A table of n coin days; day k pays 10 * k coins, so a cell shows its row.
  static void CoinTable(int n) {
    std::vector<std::string> records;
    for (int k = 1; k <= n; ++k) records.push_back(Day(k, 10 * k, 0));
    Table(records);
  }
  static void Remote(const std::string& json) {
    GameApplication::Instance()->mRemoteJsonData = engine::Json::parse(json);
  }

  // Can give null when the page refuses to open, so the tests assert the result first.
  SignintPage* Open() {
    SignintPage* page = SignintPage::Create(popupLayer_->transform());
    Seconds(0.6f);  // the window has dropped in
    return page;
  }
  static std::vector<SignintPageItem*> Cells(SignintPage* page) {
    return page->cccontent()->GetComponentsInChildren<SignintPageItem>(true);
  }
  static bool Shown(GameObject* node) { return node->activeInHierarchy(); }

  static constexpr size_t kSignin = 3;
};

// The window a number of takes opens on, by table length.
struct WindowCase {
  // The expected values follow one pattern: the first row's index is the start of the current
  // week, held back so that seven rows remain, and the cell is the number of takes modulo 7. With
  // 28 rows and 34 takes the start is 21, so row 22 comes first and cell 6 is due. With 10 rows
  // and 7 takes the start is held back from 7 to 3, so row 4 comes first.
  int rows;
  int takes;
  int firstRow;  // 1-based key of the first cell's row
  int current;   // the cell to take
};
class SigninWindow : public SigninFixture, public ::testing::WithParamInterface<WindowCase> {
 protected:
  void EditTables() override {
    CoinTable(GetParam().rows);
    // Stored along with the tables and not in the test body, where GameManager::Init would have to
    // run again, as it does in AtDay.
    Prefs::SetInt("__signin__times__", GetParam().takes);
  }
};

TEST_P(SigninWindow, ShowsSevenRowsWithTheDayToTakeAndTheTakenDaysMarked) {
  const WindowCase c = GetParam();
  SignintPage* page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->mStartSigninIndex, c.firstRow - 1);
  const std::vector<SignintPageItem*> cells = Cells(page);
  ASSERT_EQ(cells.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // The coin count identifies the row: with 10 rows and 7 takes the first cell must read x40,
    // which is row 4.
    EXPECT_EQ(cells[i]->ccdescription_Text()->text(), "x" + std::to_string(10 * (c.firstRow + i)));
    EXPECT_EQ(cells[i]->ccgetted()->activeSelf(), i < c.current);
  }
  // The cell and the reward are checked separately, since the cell counts within the window and
  // the key within the whole table.
  EXPECT_EQ(page->mCurrentItem.Get(), cells[c.current]);
  EXPECT_EQ(page->mCurrentReward->key, std::to_string(c.firstRow + c.current));
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(cells[i]->ccicon_Image()->material() == VistaMaterial::highlight(), i == c.current) << i;
}

INSTANTIATE_TEST_SUITE_P(Tables, SigninWindow,
                         ::testing::Values(WindowCase{7, 0, 1, 0},      // first run
                                           WindowCase{14, 7, 8, 0},     // the second week
                                           WindowCase{28, 28, 22, 0},   // past the end: the last week repeats
                                           WindowCase{28, 34, 22, 6},
                                           WindowCase{10, 7, 4, 0},     // overlaps the week before
                                           WindowCase{7, -5, 1, 0}),  // a damaged count reads as none
                         [](const auto& info) {
                           // A minus sign is not allowed in a test name, so 7 rows and -5 takes
                           // become Rows7TakesMinus5.
                           return "Rows" + std::to_string(info.param.rows) + "Takes" +
                                  (info.param.takes < 0 ? "Minus" : "") + std::to_string(std::abs(info.param.takes));
                         });

class Signin : public SigninFixture {
 protected:
  void EditTables() override {
    // Each day stands for one kind of reward: coins, gems, both, a very large gem count, a
    // secondary weapon, a primary weapon that also lists coins, and a skill. After n takes the
    // page opens on day n + 1.
    Table({Day(1, 100, 0), Day(2, 0, 10), Day(3, 40, 25), Day(4, 0, 10000), Day(5, 0, 0, "", "2002"),
           Day(6, 100, 0, "1004"), Day(7, 0, 0, "", "", "3002")});
  }
  void SetUp() override {
    SigninFixture::SetUp();
    // Created after the base SetUp, because it needs topLayer_ as its parent.
    TokenBox::Create(topLayer_->transform());
  }
  // The count of takes so far, as the next page opens on it, and due now.
  void AtDay(int takes) {
    Prefs::SetInt("__signin__times__", takes);
    // A next sign-in time of 0 lies in the past, so the take is due at once. Init then has to run
    // again so that GameManager reads both values.
    Prefs::SetString("__next_signin_time__", "0");
    GameManager::Init();
  }
};

TEST_F(Signin, TakingOncePaysTheCoinsAndClosesTheDayAndThePage) {
  SignintPage* page = Open();
  ASSERT_TRUE(page);
  EXPECT_TRUE(Shown(page->cctake()));
  EXPECT_TRUE(Shown(page->cctakeGetfree()));
  EXPECT_FALSE(Shown(page->cctakeWeapon()));
  EXPECT_FALSE(Shown(page->cccannotTake()));
  // No remote factor is set in this test, so the default of 3 shows.
  EXPECT_EQ(page->ccmultiple_Text()->text(), "x3");
  EXPECT_TRUE(Shown(page->ccmultipleGoldIcon()));
  EXPECT_FALSE(Shown(page->ccmultipleGemIcon()));
  const int coins = GameManager::coin();
  const engine::Ref<GameObject> object = page->gameObject();

  Tap(page->cctake());
  EXPECT_EQ(GameManager::coin(), coins + 100);
  // The reason ends in the factor that was paid, which is 1 for a take without a video.
  EXPECT_EQ(GrantReasons(), std::vector<std::string>{"signin_coin_multiple1"});
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1001")) << "the coins fly to the bar";
  EXPECT_EQ(GameManager::signinTimes(), 1);
  EXPECT_FALSE(GameManager::canSignin());
  // The page waits out its close, its buttons dead: a second take pays nothing.
  engine::Input::Click(page->cctake());
  Frames(1);
  EXPECT_EQ(GameManager::coin(), coins + 100);
  EXPECT_FALSE(page->ccclose_CustomButton()->enabled());
  // The page is still there after 1.2 seconds and gone 0.2 later, so its close is delayed but does
  // finish. The reference turning null shows that the object was destroyed and not merely hidden.
  Seconds(1.2f);
  EXPECT_TRUE(object);
  Seconds(0.2f);
  EXPECT_FALSE(object);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);

  // Opened again the same day: the taken day is marked, the next waits.
  page = Open();
  ASSERT_TRUE(page);
  EXPECT_TRUE(Cells(page)[0]->ccgetted()->activeSelf());
  EXPECT_EQ(page->mCurrentItem.Get(), Cells(page)[1]);
  EXPECT_TRUE(Shown(page->cccannotTake()));
  EXPECT_FALSE(Shown(page->cctake()));
}

// What the video pays by the remote factor: below 1 the default holds.
struct VideoCase {
  // The gems are what is paid after the factor: 10 on day 2 times 3 is 30, and 25 on day 3 times 5
  // is 125. The shown text and the reason must both carry the factor really used, so 0 and -2 lead
  // to x3 and multiple3.
  const char* remote;
  int takes;
  const char* shown;
  int gems;
  const char* reason;
};
class SigninVideo : public Signin, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(SigninVideo, AWatchedVideoPaysTheGemsTimesTheFactor) {
  const VideoCase c = GetParam();
  Remote(c.remote);
  // Has to come before Open, because the page chooses its day when it is created.
  AtDay(c.takes);
  SignintPage* page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->ccmultiple_Text()->text(), c.shown);
  EXPECT_TRUE(Shown(page->ccmultipleGemIcon()));
  EXPECT_FALSE(Shown(page->ccmultipleGoldIcon()));
  const int gems = GameManager::gem();
  const int coins = GameManager::coin();
  Tap(page->cctakeGetfree());
  EXPECT_EQ(VideosShown(), 1);
  // The tap only starts the video; the reward is paid when the video ends as watched.
  EndVideo(true);
  // The balance is expected to stop at the largest 32-bit value. The sum is made in 64 bits so
  // that the expected value itself cannot overflow.
  EXPECT_EQ(int64_t{GameManager::gem()}, std::min<int64_t>(int64_t{gems} + c.gems, std::numeric_limits<int32_t>::max()));
  EXPECT_EQ(GameManager::coin(), coins) << "a day with coins and gems pays only gems";
  // The event reports the multiplied amount and the balance after it was added, which is why it is
  // compared only after the payment.
  EXPECT_EQ(Last("gt_get_coins"), WithCommon({{"coin_type", "diamond"}, {"method", c.reason},
                                              {"coin_num", std::to_string(c.gems)},
                                              {"coin_left", std::to_string(GameManager::gem())}}));
  EXPECT_EQ(GameManager::signinTimes(), c.takes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, SigninVideo,
    ::testing::Values(VideoCase{"{}", 1, "x3", 30, "signin_gem_multiple3"},
                      VideoCase{R"({"signinRewardMultiple": 5})", 2, "x5", 125, "signin_gem_multiple5"},
                      VideoCase{R"({"signinRewardMultiple": 0})", 1, "x3", 30, "signin_gem_multiple3"},
                      VideoCase{R"({"signinRewardMultiple": -2})", 1, "x3", 30, "signin_gem_multiple3"},
                      VideoCase{"{}", 3, "x3", 30000, "signin_gem_multiple3"}),  // the most a day may hold
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The label and the payment follow different rules. Day 3 holds 40 coins and 25 gems: its cell
// shows the larger number, x40, but the take pays the 25 gems and no coins.
TEST_F(Signin, TheBothCountsDayShowsTheLargerAndTakingOncePaysGems) {
  AtDay(2);
  SignintPage* page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(Cells(page)[2]->ccdescription_Text()->text(), "x40");
  EXPECT_EQ(Cells(page)[6]->ccdescription_Text()->text(), "") << "a day without counts";
  const int gems = GameManager::gem();
  Tap(page->cctake());
  EXPECT_EQ(GameManager::gem(), gems + 25);
  EXPECT_EQ(GrantReasons(), std::vector<std::string>{"signin_gem_multiple1"});
}

TEST_F(Signin, TheButtonsWaitForThePendingVideoAndAFailedOneChangesNothing) {
  SignintPage* page = Open();
  ASSERT_TRUE(page);
  const int coins = GameManager::coin();
  Tap(page->cctakeGetfree());
  ASSERT_EQ(VideosShown(), 1);
  // While it plays, neither a second video nor a take nor a close.
  for (GameObject* button : {page->cctakeGetfree(), page->cctake(), page->ccclose()}) {
    // The result of the click is ignored on purpose, since a disabled button may refuse it; what
    // matters is that no second video, payment or close follows.
    engine::Input::Click(button);
    Frames(1);
  }
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_EQ(GameManager::coin(), coins);
  EXPECT_EQ(PopupPanel::sPopupCount, 1);

  // A video that was not watched to its end pays nothing and does not use up the day, so the count
  // stays 0 and the take remains due.
  EndVideo(false);
  EXPECT_EQ(GameManager::coin(), coins);
  EXPECT_EQ(GameManager::signinTimes(), 0);
  EXPECT_TRUE(GameManager::canSignin());
  // The page is as it was: the take works.
  Tap(page->cctake());
  EXPECT_EQ(GameManager::coin(), coins + 100);
}

// A weapon day gives its weapon, from the manager of its kind.
TEST_F(Signin, AWeaponDayGetsAndEquipsTheWeaponAndClosesAtOnce) {
  struct WeaponDay {
    int takes;
    ShopData* weapon;
    // A function and not a value, because the selection is read only after the take has changed
    // it.
    std::function<ShopData*()> selected;
  };
  const std::vector<WeaponDay> days = {
      {5, ShopManagerPrimaryWeapon::Instance()->keyValues().at("1004"),
       [] { return ShopManagerPrimaryWeapon::Instance()->selected(); }},
      {4, ShopManagerSecondaryWeapon::Instance()->keyValues().at("2002"),
       [] { return ShopManagerSecondaryWeapon::Instance()->selected(); }},
      {6, ShopManagerSkill::Instance()->keyValues().at("3002"), [] { return ShopManagerSkill::Instance()->selected(); }},
  };
  for (const WeaponDay& day : days) {
    SCOPED_TRACE(day.takes);
    AtDay(day.takes);
    // The weapon must not be owned beforehand, or owning it after the take would prove nothing.
    ASSERT_FALSE(day.weapon->getted());
    SignintPage* page = Open();
    ASSERT_TRUE(page);
    EXPECT_TRUE(Shown(page->cctakeWeapon()));
    EXPECT_FALSE(Shown(page->cctake()));
    EXPECT_FALSE(Shown(page->cctakeGetfree()));
    const int coins = GameManager::coin();
    const engine::Ref<GameObject> object = page->gameObject();
    Tap(page->cctakeWeapon());
    // Gone after the single frame that the tap runs, unlike a coin take, whose page stays for more
    // than a second.
    EXPECT_FALSE(object);
    EXPECT_TRUE(day.weapon->getted());
    EXPECT_EQ(day.selected(), day.weapon);
    EXPECT_EQ(Last("gt_get_equ").at(4), (std::pair<std::string, std::string>{"method", "signin"}));
    // Day 6 also lists 100 coins, so this shows that the weapon takes the place of the counts and
    // is not added to them.
    EXPECT_EQ(GameManager::coin(), coins) << "no coins on a weapon day";
    EXPECT_EQ(GameManager::signinTimes(), day.takes + 1);
  }
}

TEST_F(Signin, CountdownShowsTheTimeToLocalMidnightAndBringsTheButtonsWhenItEnds) {
  ::setenv("TZ", "JST-9", 1);
  // The zone string means nine hours ahead of UTC, as its sign is reversed, and midnight there
  // falls five hours after kWallClock. The clock is set before the take is recorded, because the
  // wait runs to the midnight that follows.
  engine::WallClock::SetFixed(kWallClock + 4 * 3600 + 59 * 60 + 30);  // 23:59:30 local
  GameManager::SetSigninTimes(1);
  SignintPage* page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->cccannotTake_Text()->text(), "Next reward in 00:00:30");
  engine::WallClock::SetFixed(kWallClock + 4 * 3600 + 59 * 60 + 55);
  // The wall clock is fixed and does not advance with the frames. The second of engine time only
  // lets the label refresh, and the remaining 5 seconds come from the clock.
  Seconds(1);
  EXPECT_EQ(page->cccannotTake_Text()->text(), "Next reward in 00:00:05");
  // The clock moved back lengthens the wait, without a cap.
  engine::WallClock::SetFixed(kWallClock + 4 * 3600 + 59 * 60 + 55 - 3725);
  Seconds(1);
  EXPECT_EQ(page->cccannotTake_Text()->text(), "Next reward in 01:02:10");
  engine::WallClock::SetFixed(kWallClock + 4 * 3600 + 59 * 60 + 55 - 400 * 3600);
  Seconds(1);
  EXPECT_EQ(page->cccannotTake_Text()->text(), "Next reward in 400:00:05");
  // At midnight nothing remains, so the page must change over to the take button by itself,
  // without being opened again.
  engine::WallClock::SetFixed(kWallClock + 5 * 3600);  // midnight
  Seconds(1);
  EXPECT_FALSE(Shown(page->cccannotTake()));
  EXPECT_TRUE(Shown(page->cctake()));
  Seconds(5);
  EXPECT_TRUE(Shown(page->cctake())) << "no countdown runs while a take is due";
}

class SigninBadTable : public SigninFixture {
 protected:
  void EditTables() override {
    std::vector<std::string> records;
    // Six rows are one short of the seven cells that the page fills.
    for (int k = 1; k <= 6; ++k) records.push_back(Day(k, 10, 0));
    Table(records);
  }
};

TEST_F(SigninBadTable, AWeekShortTableOpensNoPageAndIsLoggedOnce) {
  EXPECT_EQ(SignintPage::Create(popupLayer_->transform()), nullptr);
  EXPECT_EQ(SignintPage::Create(popupLayer_->transform()), nullptr);
  // No half-built page may be left under the layer by either attempt, and the second attempt must
  // not add another error.
  EXPECT_EQ(popupLayer_->transform()->childCount(), 0);
  EXPECT_EQ(Errors(), 1);
}

class SigninUnlistedWeapon : public SigninFixture {
 protected:
  void EditTables() override {
    // The first day names weapon 1004 and also lists 100 coins, so the test can tell whether the
    // coins are paid when the weapon cannot be given.
    Table({Day(1, 100, 0, "1004"), Day(2, 1, 0), Day(3, 1, 0), Day(4, 1, 0), Day(5, 1, 0), Day(6, 1, 0),
           Day(7, 1, 0)});
    // The primary shop's list leaves 1004 out, so the sign-in day points to a weapon that the shop
    // does not offer. The sign-in list is given again so that the row holds both.
    EditMainRow({{kSignin, "1,2,3,4,5,6,7"}, {kShopPrimary, "1001,1002,1003"}});
  }
};

// The day is counted although nothing was granted, so the next sign-in moves on past the row that
// cannot be used. The selected weapon stays 1001 and the page closes at once, as on a normal
// weapon day.
TEST_F(SigninUnlistedWeapon, GrantsNothingLogsOnceAndStillCountsTheDay) {
  SignintPage* page = Open();
  ASSERT_TRUE(page);
  const int coins = GameManager::coin();
  Tap(page->cctakeWeapon());
  EXPECT_EQ(Errors(), 1);
  // The error has to name the weapon's key, so that the faulty table entry can be found from the
  // log.
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "1004"));
  EXPECT_EQ(GameManager::coin(), coins);
  EXPECT_EQ(GameManager::signinTimes(), 1);
  EXPECT_EQ(ShopManagerPrimaryWeapon::Instance()->selected()->key(), "1001");
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

}  // namespace
