// The game hub: balances and their events, settings, texts, the popup
// layer and the daily sign-in clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>

#include "data/AttributeSet.h"
#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/LevelManager.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/TalentManager.h"
#include "data/tables/MainTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "shell/ABTestManager.h"
#include "tests/data/EconomyFixture.h"

namespace {

using engine::LogLevel;
using engine::Prefs;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// Whole days from 0001-01-01 to 2026-01-15, the harness's date.
constexpr int32_t kHarnessDays = 739630;

// Shares the economy fixture, whose `log_` captures what the game reports. The tests count and
// search that log as well as checking return values.
class GameManagerTest : public EconomyFixture {};

TEST_F(GameManagerTest, InitRootsTheDataAndBuildsWhatHangsFromIt) {
  // The bridge's own start-up reports the settings it lacks here; only Init's log counts.
  GameApplication::Instance();
  // Clearing here makes the zero count at the end cover Init alone, since nothing else runs
  // between the two that could have logged earlier lines.
  log_->Clear();
  GameManager::Init();
  ASSERT_TRUE(GameManager::config());
  EXPECT_EQ(GameManager::config(), MainTemplate::Lis().front());
  // The attribute set is checked before the gold factor is read, because ASSERT_TRUE leaves the
  // test and a factor from a missing set would say nothing.
  ASSERT_TRUE(GameManager::commonAttributeSet());
  EXPECT_FLOAT_EQ(GameManager::commonAttributeSet_game_gold_factor(), 1);
  EXPECT_EQ(TalentManager::instance().talentDatas().size(), 8u);
  EXPECT_EQ(LevelManager::instance().levelIndex(), 0);
  EXPECT_NE(ABTestManager::abtValue(), "");
  EXPECT_EQ(log_->Count(LogLevel::Warning) + log_->Count(LogLevel::Error), 0);
}

TEST_F(GameManagerTest, InitStopsWithoutARootRow) {
  // The table has to be emptied before Init, which takes its root from the first row. With no row,
  // Init returns false and logs an error.
  MainTemplate::SetSerializeCsv("");
  EXPECT_FALSE(GameManager::Init());
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "the main table has no row"));
}

TEST_F(GameManagerTest, BalancesStartAtTheConstantsAndEveryWriteIsStoredBeforeItIsAnnounced) {
  GameManager::Init();
  EXPECT_EQ(GameManager::coin(), 200);
  EXPECT_EQ(GameManager::gem(), 50);
  // Reading a balance must not write it. The 200 and 50 come from the constants while the store
  // still has no key, so only a real gain or cost creates one.
  EXPECT_FALSE(Prefs::HasKey("coin"));
  EXPECT_FALSE(Prefs::HasKey("gem"));

  std::vector<int32_t> coins;
  std::vector<int32_t> gems;
  // Packs two readings into one number: the announced value times 1000 plus what the getter
  // returns at that moment. 230230 shows both are 230; a getter that still returned the old 200
  // would give 230200.
  GameManager::onCoinChanged.Add(this, [&](int32_t value) { coins.push_back(value * 1000 + GameManager::coin()); });
  GameManager::onGemChanged.Add(this, [&](int32_t value) { gems.push_back(value); });
  // Coins go 200 + 30 = 230, then 230 - 100 = 130. Gems go 50 + 5 = 55, then a cost of 60 stops at
  // 0 instead of reaching -5.
  GameManager::AddCoin(30, "level");
  GameManager::ReduceCoin(100, "upgrade");
  GameManager::AddGem(5, "signin");
  GameManager::ReduceGem(60, "buy");
  // A handler sees the balance it is told about.
  EXPECT_EQ(coins, (std::vector<int32_t>{230 * 1000 + 230, 130 * 1000 + 130}));
  EXPECT_EQ(gems, (std::vector<int32_t>{55, 0}));  // a reduction past the balance leaves 0
  EXPECT_EQ(Prefs::store()->GetInt("coin"), 130);
  EXPECT_EQ(Prefs::store()->GetInt("gem"), 0);
}

TEST_F(GameManagerTest, BalancesSaturateAtTheIntLimits) {
  GameManager::Init();
  // Each row runs start, then gain, then cost, for coins and gems alike. With kMax - 5 and a gain
  // of 10 the sum would pass the int range, so it stays at kMax. With kMin + 5 the stored balance
  // reads as 0, and the gain of 1 makes it 1.
  const struct {
    int32_t start;
    int32_t add;
    int32_t reduce;
    int32_t expected;
  } cases[] = {{kMax - 5, 10, 0, kMax}, {5, 0, 10, 0}, {0, 0, kMin, 0},  // a cost below 0 is refused
               {1, kMin, 0, 1}, {kMin + 5, 1, 0, 1},  // so is a gain below 0; a stored balance below 0 reads as 0
               {kMax, 0, -1, kMax}, {5, kMax, kMax, 0}};  // the last: kMax, then 0
  // The order of the three calls matters in the last row: 5 + kMax saturates to kMax first, and
  // only then does the cost of kMax bring it to exactly 0.
  for (const auto& c : cases) {
    GameManager::SetCoin(c.start);
    GameManager::AddCoin(c.add, "test");
    GameManager::ReduceCoin(c.reduce, "test");
    GameManager::SetGem(c.start);
    GameManager::AddGem(c.add, "test");
    GameManager::ReduceGem(c.reduce, "test");
    EXPECT_EQ(GameManager::coin(), c.expected) << c.start << " + " << c.add << " - " << c.reduce;
    EXPECT_EQ(GameManager::gem(), c.expected) << c.start << " + " << c.add << " - " << c.reduce;
  }
  // The second argument of the gain and cost calls turns up in the message, so a refused amount
  // can be traced to its caller.
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "a coin cost of -1 ('test') is below 0; nothing is taken"));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "a gem cost of -1 ('test') is below 0; nothing is taken"));
  EXPECT_TRUE(
      log_->Contains(engine::LogLevel::Error, "a coin gain of -2147483648 ('test') is below 0; nothing is given"));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "a gem gain of -2147483648 ('test') is below 0; nothing is given"));
  // -2147483643 is kMin + 5 from the table above. The setter passes it to the store as it is, and
  // the warning comes from reading it back.
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "\"coin\" holds -2147483643, which is below the least sound value 0"));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "\"gem\" holds -2147483643, which is below the least sound value 0"));
}

// Counts read from the store, which anything may have written, stay in
// [0, kMaxCount], so that one more always fits (a sign-in's next day, a
// weapon's next use, the next video).
TEST_F(GameManagerTest, StoredCountsReadWithinTheirRange) {
  GameManager::Init();
  // A borrowed pointer. The sign-in entry below runs Init again before the weapon entries are
  // read, so the test relies on the weapon staying alive across a repeated Init.
  ShopData* weapon = ShopManagerPrimaryWeapon::Instance()->datas().front().get();
  // Pairs a store key with the getter that reads it. The sign-in entry calls Init first so that
  // the value just written is loaded; the others go through their getter alone. `failedTimes_0`
  // belongs to level index 0, where a fresh store starts.
  const struct {
    std::string key;
    std::function<int32_t()> read;
  } counts[] = {
      {"__signin__times__", [] { GameManager::Init(); return GameManager::signinTimes(); }},
      {"failedTimes_0", [] { return LevelManager::instance().currentLevelfailedTimes(); }},
      {"playRewardsVideoTimes", [] { return GameManager::playRewardsVideoTimes(); }},
      {weapon->id() + "watchAdsTimes", [weapon] { return weapon->watchAdsTimes(); }},
      {"recommendTimes" + weapon->id(), [weapon] { return weapon->recommendTimes(); }},
      {"currentLevelUseTimes" + weapon->id() + "1", [weapon] { return weapon->currentLevelUseTimes(); }},
  };
  for (const auto& count : counts) {
    // Both ends are tried along with a plain value: kMax comes down to kMaxCount, kMin comes up to
    // 0, and 7 passes unchanged, which shows that the limits leave sound counts alone.
    for (const auto& [stored, read] : {std::pair{kMax, GameNumbers::kMaxCount}, std::pair{kMin, 0}, std::pair{7, 7}}) {
      Prefs::SetInt(count.key, stored);
      EXPECT_EQ(count.read(), read) << count.key << " stored as " << stored;
    }
  }
}

// The setter holds values to [-1, 1] and turns NaN into 0. Store, getter and event must all carry
// the clamped value, so that listeners never act on the raw one.
TEST_F(GameManagerTest, SensitivityIsClampedBeforeItIsStoredAndAnnounced) {
  std::vector<float> announced;
  GameManager::onSensitivityChanged.Add(this, [&](float value) { announced.push_back(value); });
  EXPECT_EQ(GameManager::sensitivity(), 0);
  GameManager::SetSensitivity(3);
  EXPECT_EQ(GameManager::sensitivity(), 1);
  GameManager::SetSensitivity(-2);
  EXPECT_EQ(Prefs::store()->GetFloat("sensitivity"), -1);
  GameManager::SetSensitivity(0.25f);
  GameManager::SetSensitivity(std::numeric_limits<float>::quiet_NaN());
  // Each write announces once, in order: 3 becomes 1, -2 becomes -1, 0.25 stays and NaN becomes 0.
  // A NaN let through would fail here too, as NaN is unequal to everything.
  EXPECT_EQ(announced, (std::vector<float>{1, -1, 0.25f, 0}));
}

TEST_F(GameManagerTest, GuideFlagsAreStoredAsOneOrZero) {
  // Plain function pointers are enough because the getters and setters are static, so one loop can
  // cover all four flags.
  struct Flag {
    const char* key;
    bool (*read)();
    void (*write)(bool);
  };
  const Flag flags[] = {
      {"guideBuyPrimaryWeaponCompleted", GameManager::guideBuyPrimaryWeaponCompleted,
       GameManager::SetGuideBuyPrimaryWeaponCompleted},
      {"guideBuySecondaryWeaponCompleted", GameManager::guideBuySecondaryWeaponCompleted,
       GameManager::SetGuideBuySecondaryWeaponCompleted},
      {"guideBuySkillWeaponCompleted", GameManager::guideBuySkillWeaponCompleted,
       GameManager::SetGuideBuySkillWeaponCompleted},
      {"upgradeWeaponCompleted", GameManager::upgradeWeaponCompleted, GameManager::SetUpgradeWeaponCompleted},
  };
  for (const Flag& flag : flags) {
    EXPECT_FALSE(flag.read()) << flag.key;
    flag.write(true);
    EXPECT_TRUE(flag.read()) << flag.key;
    EXPECT_EQ(Prefs::store()->GetInt(flag.key), 1) << flag.key;
    flag.write(false);
    EXPECT_FALSE(flag.read()) << flag.key;
    // The fallback of 7 tells a stored 0 from a missing key: clearing a flag writes 0 and does not
    // delete the entry.
    EXPECT_EQ(Prefs::store()->GetInt(flag.key, 7), 0) << flag.key;
    // Only the stored int 1 counts as done.
    Prefs::SetInt(flag.key, 2);
    EXPECT_FALSE(flag.read()) << flag.key;
  }
}

// The unit is picked from the number before rounding: 999999 is below a million, so it becomes
// 999.999 thousands and rounds to "1000K", not "1M". Negative numbers are printed in full, which
// also spares kMin any change of sign.
TEST_F(GameManagerTest, ShortNumbersAtTheBorders) {
  const struct {
    int32_t n;
    const char* text;
  } cases[] = {{999, "999"},       {1000, "1K"},     {1500, "1.5K"},     {999999, "1000K"},
               {1000000, "1M"},    {1234567, "1.23M"}, {-5000, "-5000"}, {0, "0"},
               {12345, "12.35K"},  {kMax, "2147.48M"}, {kMin, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(GameManager::KM(c.n), c.text) << c.n;
}

TEST_F(GameManagerTest, TextsAreFilledWithTheirArgumentsOrFallBackToTheKey) {
  // Replaces the rows of the string table, so the expectations depend on these three texts and not
  // on the shipped wording.
  ReplaceRecords<StringTemplate>(
      {Record({"@level", "Level {0}"}), Record({"@pair", "{0} of {1}"}), Record({"@plain", "Fire {0}%"})});
  EXPECT_EQ(GameManager::GetText("@level", 3), "Level 3");
  // A bool is written as "True" with a capital letter, and a float without trailing zeros.
  EXPECT_EQ(GameManager::GetText("@pair", 2.5f, true), "2.5 of True");
  EXPECT_EQ(GameManager::GetText("@plain"), "Fire {0}%");  // no arguments: the text as it stands

  // The appended text is joined on before the arguments are filled in, so its {1} takes the second
  // argument, 9, from the same list as the {0} of the table's text.
  EXPECT_EQ(GameManager::GetTextWithAppendText("@level", " of {1}", 3, 9), "Level 3 of 9");
  EXPECT_EQ(GameManager::GetTextWithAppendText("@plain", "!", 50), "Fire 50%!");

  EXPECT_EQ(GameManager::GetText("@missing"), "@missing");
  EXPECT_EQ(GameManager::GetText("@missing", 1), "@missing");
  EXPECT_EQ(GameManager::GetTextWithAppendText("@missing", "!", 1), "@missing");
  // {1} in the appended part has no argument here. The whole result falls back to the bare key,
  // without the appended text and without a half-filled sentence.
  EXPECT_EQ(GameManager::GetTextWithAppendText("@level", " of {1}", 3), "@level");
  EXPECT_EQ(GameManager::GetText("@pair", 1), "@pair");  // {1} has no argument
  EXPECT_EQ(GameManager::GetText("@pair", 1), "@pair");
  // The three are "@missing", "@level" and "@pair". "@missing" fails three times and "@pair"
  // twice, yet each is reported once, so a text asked for again and again does not flood the log.
  EXPECT_EQ(log_->Count(LogLevel::Warning), 3);  // once per key
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "\"@missing\" names no text"));
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "\"@pair\" does not fit its arguments"));
}

TEST_F(GameManagerTest, PopupsOpenOnTheDirectPopupLayerOfTheRootCanvas) {
  // With no canvas there is nowhere to open a popup, and callers get null.
  EXPECT_EQ(GameManager::popupLayer(), nullptr);

  engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* panel = engine::GameObject::CreateUI("Panel");
  panel->transform()->SetParent(canvas->transform(), false);
  // Same name as the real layer but one level too deep, under Panel. The lookup must pass it by
  // and settle for the canvas itself.
  engine::GameObject* deep = engine::GameObject::CreateUI("PopupLayer");
  deep->transform()->SetParent(panel->transform(), false);
  EXPECT_EQ(GameManager::popupLayer(), canvas->transform());  // only a direct child counts

  engine::GameObject* layer = engine::GameObject::CreateUI("PopupLayer");
  layer->transform()->SetParent(canvas->transform(), false);
  // The answer changes as soon as a direct child exists, so the earlier fallback to the canvas
  // must not be remembered.
  EXPECT_EQ(GameManager::popupLayer(), layer->transform());
}

// Adds a time zone to the fixture's fixed clock. TZ belongs to the whole process, so TearDown sets
// it back to UTC; otherwise later tests would count their days in another zone.
class SigninTest : public GameManagerTest {
 protected:
  void TearDown() override {
    ::setenv("TZ", "UTC", 1);
    GameManagerTest::TearDown();
  }
};

TEST_F(SigninTest, ClockValuesCountLocalDaysAndSecondsFromYearOne) {
  EXPECT_EQ(GameManager::nowDays(), kHarnessDays);
  // The harness clock stands at 10:00 UTC. The widening to int64_t is needed: 739630 * 86400 is
  // about 63.9 billion, far beyond an int32_t.
  EXPECT_EQ(GameManager::nowTime(), int64_t{kHarnessDays} * 86400 + 10 * 3600);
  EXPECT_EQ(GameManager::nextDay00Time(), int64_t{kHarnessDays + 1} * 86400);
  // Nine hours east of UTC it is 19:00 on the same day.
  ::setenv("TZ", "JST-9", 1);
  // POSIX TZ strings give the offset to add to local time to reach UTC, so "JST-9" lies nine hours
  // ahead of it and 10:00 becomes 19:00.
  EXPECT_EQ(GameManager::nowTime(), int64_t{kHarnessDays} * 86400 + 19 * 3600);
  engine::WallClock::SetFixed(kWallClock + 15 * 3600);  // 01:00 the next day, local
  // The day count follows the local calendar: 19:00 plus 15 hours runs past local midnight once,
  // so it rises by one.
  EXPECT_EQ(GameManager::nowDays(), kHarnessDays + 1);
}

TEST_F(SigninTest, FractionsOfASecondAreCutOffTheClock) {
  ::setenv("TZ", "JST-9", 1);
  const int64_t lastSecond = kWallClock + 4 * 3600 + 59 * 60 + 59;  // 23:59:59 local
  // 23:59:30 local plus 999 milliseconds. Rounding up would make it 23:59:31 and leave 29 seconds;
  // cutting the fraction off leaves 30.
  engine::WallClock::SetFixed(lastSecond - 29, 999);
  GameManager::Init();
  GameManager::SetSigninTimes(1);
  EXPECT_EQ(GameManager::nowTime(), int64_t{kHarnessDays} * 86400 + 86400 - 30);
  EXPECT_EQ(GameManager::signinRemainingTimes(), 30);
  engine::WallClock::SetFixed(lastSecond, 999);
  // At 23:59:59.999 one second is still left and the day has not changed. Were the fraction
  // rounded up, the sign-in would open before the date moves on.
  EXPECT_EQ(GameManager::signinRemainingTimes(), 1);
  EXPECT_EQ(GameManager::nowDays(), kHarnessDays);
  engine::WallClock::SetFixed(lastSecond + 1);
  // Exactly at midnight the sign-in opens and the day number rises together, so the two clocks
  // cannot disagree about the date.
  EXPECT_TRUE(GameManager::canSignin());
  EXPECT_EQ(GameManager::nowDays(), kHarnessDays + 1);
}

TEST_F(SigninTest, ASigninOpensAgainAtTheNextLocalMidnight) {
  ::setenv("TZ", "JST-9", 1);
  engine::WallClock::SetFixed(kWallClock + 4 * 3600 + 59 * 60 + 30);  // 23:59:30 local
  GameManager::Init();
  // Nothing has been stored yet, and a player without a stored time may sign in at once.
  EXPECT_TRUE(GameManager::canSignin());
  int signins = 0;
  GameManager::onSignin.Add(this, [&] { ++signins; });

  // Setting the count is the sign-in itself: it stores the count, moves the next time to the
  // coming midnight and raises the event once.
  GameManager::SetSigninTimes(GameManager::signinTimes() + 1);
  EXPECT_EQ(signins, 1);
  EXPECT_EQ(GameManager::signinRemainingTimes(), 30);
  EXPECT_FALSE(GameManager::canSignin());
  // Kept as decimal text. The value, 739631 * 86400 = 63904118400, would not fit the int32_t that
  // the other settings use.
  EXPECT_EQ(Prefs::GetString("__next_signin_time__"), std::to_string(int64_t{kHarnessDays + 1} * 86400));
  EXPECT_EQ(Prefs::store()->GetInt("__signin__times__"), 1);

  engine::WallClock::SetFixed(kWallClock + 5 * 3600);  // midnight
  EXPECT_TRUE(GameManager::canSignin());
  // Several missed days still give one sign-in.
  engine::WallClock::SetFixed(kWallClock + 5 * 86400);
  GameManager::SetSigninTimes(GameManager::signinTimes() + 1);
  EXPECT_EQ(GameManager::signinTimes(), 2);
  EXPECT_FALSE(GameManager::canSignin());

  // The clock and the count survive a restart.
  RestartEngine();
  // Init needs the main table's row, so after a restart the tables are loaded first.
  ConfigManager::Initialize();
  GameManager::Init();
  EXPECT_EQ(GameManager::signinTimes(), 2);
  EXPECT_FALSE(GameManager::canSignin());
}

TEST_F(SigninTest, ADamagedStoredTimeOpensTheSignin) {
  // Text that is no number, has trailing letters, exceeds int64_t or holds a fraction counts as no
  // time at all. A damaged entry therefore cannot lock the player out.
  for (const char* stored : {"abc", "12x", "", "99999999999999999999", "1.5"}) {
    Prefs::SetString("__next_signin_time__", stored);
    GameManager::Init();
    EXPECT_TRUE(GameManager::canSignin()) << stored;
  }
  // A time past the coming midnight, which no sign-in sets, waits only for
  // that midnight; one far in the past cannot overflow the remaining seconds.
  Prefs::SetString("__next_signin_time__", std::to_string(std::numeric_limits<int64_t>::max()));
  GameManager::Init();
  // At the harness's 10:00 this is 14 hours, or 50400 seconds, however far ahead the stored time
  // lies.
  EXPECT_EQ(GameManager::signinRemainingTimes(), GameManager::nextDay00Time() - GameManager::nowTime());
  EXPECT_FALSE(GameManager::canSignin());
  Prefs::SetString("__next_signin_time__", std::to_string(std::numeric_limits<int64_t>::min()));
  GameManager::Init();
  // Subtracting the current time from the smallest int64_t would overflow; the remaining time has
  // to come out as 0.
  EXPECT_EQ(GameManager::signinRemainingTimes(), 0);
}

}  // namespace
