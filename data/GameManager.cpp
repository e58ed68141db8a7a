#include "data/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>

#include "data/AttributeSet.h"
#include "data/CoinGains.h"
#include "data/GameNumbers.h"
#include "data/LevelManager.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/TableValue.h"
#include "data/TalentManager.h"
#include "data/TrackEvent.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "shell/ABTestManager.h"
#include "shell/GameApplication.h"
#include "shell/Tips.h"
#include "shell/TovUtils.h"

using engine::Prefs;

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// The sign-in clock counts ticks of 100 ns from the start of the year 1.
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
constexpr int64_t kTicksPerDay = kSecondsPerDay * kTicksPerSecond;
constexpr const char* kNextSigninTimeKey = "__next_signin_time__";
constexpr const char* kSigninTimesKey = "__signin__times__";
// The slider's ends: -1 gives the least drag factor, 1 the most.
constexpr engine::ValueRange<float> kSensitivity{-1, 1};
// A balance never below 0; saturated at the top as it grows.
constexpr engine::ValueRange<int32_t> kBalance{0, std::numeric_limits<int32_t>::max()};

std::unique_ptr<AttributeSet> sCommonAttributeSet;
// Text keys already reported, so that a screen refreshing every frame logs a bad key once.
std::set<std::string, std::less<>> sReportedTexts;
// The player was told that progress is not being saved.
bool sToldNotSaving = false;

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromYearOne(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  constexpr int64_t kYearOneFromEpoch0 = 306;  // 0001-01-01 counted from 0000-03-01
  return era * 146097 + dayOfEra - kYearOneFromEpoch0;
}

// The local date and time in ticks since 0001-01-01 00:00 local time. Zone
// offsets are whole seconds, so the local fraction of a second is the UTC one.
int64_t LocalTicks() {
  const int64_t milliseconds = engine::WallClock::NowUnixMilliseconds();
  const int64_t wholeSeconds = engine::WallClock::WholeSeconds(milliseconds);
  const engine::LocalDateTime now = engine::WallClock::ToLocal(wholeSeconds);
  const int64_t seconds = DaysFromYearOne(now.year, now.month, now.day) * kSecondsPerDay + now.hour * 3600 +
                          now.minute * 60 + now.second;
  return seconds * kTicksPerSecond + (milliseconds - wholeSeconds * 1000) * kTicksPerMillisecond;
}

// A stored time that is not a decimal 64-bit number reads as 0: a damaged
// value opens the sign-in rather than stopping the start-up.
int64_t ParseStoredTime(const std::string& stored) {
  const std::string_view text = TableValue::Trim(stored);
  int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    engine::Log::Warning("stored sign-in time \"{}\" is not a number; reading 0", stored);
    return 0;
  }
  return value;
}

// A write that fails mid-session (a full disk) keeps the game going from
// memory; the player hears of it once, on a screen that can show it.
void TellNotSaving() {
  if (sToldNotSaving || !TovUtils::RootCanvas()) return;
  sToldNotSaving = true;
  Tips::Show(GameManager::GetText("@1006"), 500, 32, 2);
}

int32_t InitialAmount(int32_t ConstantTemplate::*member) {
  const RowRef<MainTemplate>& config = GameManager::config();
  return config && config->constant ? (*config->constant).*member : 0;
}

int32_t StoredBalance(const char* key, int32_t ConstantTemplate::*initial) {
  return Prefs::GetInt(key, InitialAmount(initial), kBalance);
}

}  // namespace

RowRef<MainTemplate> GameManager::sConfig;
int64_t GameManager::sNextSigninTime = 0;
int32_t GameManager::sSigninTimes = 0;
engine::Event<int32_t> GameManager::onCoinChanged;
engine::Event<const std::string&, int32_t> CoinGains::onGain;
engine::Event<int32_t> GameManager::onGemChanged;
engine::Event<float> GameManager::onSensitivityChanged;
engine::Event<> GameManager::onSignin;
ShopDataPrimaryWeapon* GameManager::playingPrimaryWeapon = nullptr;
ShopDataSecondWeapon* GameManager::playingSecondaryWeapon = nullptr;
ShopDataSkillWeapon* GameManager::playingSkillWeapon = nullptr;
const bool GameManager::kResetRegistered = engine::Engine::AddProcessReset(GameManager::ResetState);

void GameManager::ResetState() {
  sConfig = nullptr;
  sCommonAttributeSet.reset();
  sNextSigninTime = 0;
  sSigninTimes = 0;
  onCoinChanged.Clear();
  onGemChanged.Clear();
  onSensitivityChanged.Clear();
  onSignin.Clear();
  CoinGains::onGain.Clear();
  playingPrimaryWeapon = nullptr;
  playingSecondaryWeapon = nullptr;
  playingSkillWeapon = nullptr;
  sReportedTexts.clear();
  sToldNotSaving = false;
  ResetAdsState();
}

bool GameManager::Init() {
  ABTestManager::SetWithWeights({1, 1, 1, 1, 1});

  const std::vector<RowRef<MainTemplate>> mains = MainTemplate::Lis();
  if (mains.empty()) {
    engine::Log::Error("the main table has no row; the game data cannot start");
    return false;
  }
  sConfig = mains.front();

  ReadSigninClock();

  sCommonAttributeSet = std::make_unique<AttributeSet>();
  sCommonAttributeSet->InitSlots(
      sConfig->commonAttributeSetList, sConfig->commonAttributeSetValues,
      engine::Format("{0} row '{1}' column commonAttributeSetValues", MainTemplate::kTableName, sConfig->key));

  TalentManager::instance().Init();

  if (engine::PrefsStore* store = Prefs::store()) {
    store->onSaveFailed.Remove(&sConfig);
    store->onSaveFailed.Add(&sConfig, [] { TellNotSaving(); });
    store->onReverted.Remove(&sConfig);
    store->onReverted.Add(&sConfig, [](const std::vector<std::string>& keys) { ReadStoredState(keys); });
  }

  InitAdsControlInformation();
  // Keyed by the class's own state, so a second Init replaces rather than doubles them.
  TovApplication::onGetRemoteParamsCompleted.Remove(&sAdsCIs);
  TovApplication::onGetRemoteParamsCompleted.Add(&sAdsCIs, [] { InitAdsControlInformation(); });
  TovApplication::onADWasClicked.Remove(&sAdsCIs);
  TovApplication::onADWasClicked.Add(&sAdsCIs, [] { OnADWasClicked(); });

  // Its level number is the level manager's first use, which builds it.
  Track(TrackEventName(TrackEvent::gt_init_info));
  return true;
}

void GameManager::ReadSigninClock() {
  sNextSigninTime = ParseStoredTime(Prefs::GetString(kNextSigninTimeKey, "0"));
  // A sign-in sets the next one at the coming midnight: a later time was
  // made by no sign-in (a damaged store, a clock set back), and would hold
  // the sign-in shut for as long as it says.
  if (const int64_t latest = nextDay00Time(); sNextSigninTime > latest) {
    engine::Log::Warning("stored sign-in time {} is past the coming midnight; reading {}", sNextSigninTime, latest);
    sNextSigninTime = latest;
  }
  sSigninTimes = Prefs::GetInt(kSigninTimesKey, 0, GameNumbers::kStoredCount);
}

void GameManager::ReadStoredState(const std::vector<std::string>& keys) {
  ReadSigninClock();
  for (const auto& weapon : ShopManagerPrimaryWeapon::Instance()->datas()) weapon->ReadStored();
  for (const auto& weapon : ShopManagerSecondaryWeapon::Instance()->datas()) weapon->ReadStored();
  for (const auto& weapon : ShopManagerSkill::Instance()->datas()) weapon->ReadStored();
  TalentManager::instance().ReadStored();
  // The screens showing a balance hear of the one restored.
  const auto has = [&keys](std::string_view key) {
    return std::find_if(keys.begin(), keys.end(), [key](const std::string& k) { return k.empty() || k == key; }) !=
           keys.end();
  };
  if (has("coin")) onCoinChanged.Raise(coin());
  if (has("gem")) onGemChanged.Raise(gem());
}

AttributeSet* GameManager::commonAttributeSet() { return sCommonAttributeSet.get(); }

float GameManager::commonAttributeSet_game_gold_factor() {
  const AttributeSlot* slot = sCommonAttributeSet ? sCommonAttributeSet->Item(AttributeType::game_gold_factor) : nullptr;
  return slot ? slot->value() : 1.0f;
}

int32_t GameManager::coin() { return StoredBalance("coin", &ConstantTemplate::initialCoin); }

void GameManager::SetCoin(int32_t value) {
  Prefs::SetInt("coin", value);
  Prefs::Save();
  onCoinChanged.Raise(value);
}

int32_t GameManager::gem() { return StoredBalance("gem", &ConstantTemplate::initialGem); }

void GameManager::SetGem(int32_t value) {
  Prefs::SetInt("gem", value);
  Prefs::Save();
  onGemChanged.Raise(value);
}

// A cost below 0 would pay the player instead, and a gain below 0 charge
// them. A cost past the balance leaves 0: no balance is stored below 0.
bool GameManager::RefusedAmount(int32_t count, std::string_view currency, std::string_view what,
                                const std::string& type) {
  if (count >= 0) return false;
  engine::Log::Error("a {} {} of {} ('{}') is below 0; nothing is {}", currency, what, count, type,
                     what == "gain" ? "given" : "taken");
  return true;
}

// Only what was paid is told: a gain of 0 (or one a full balance cannot take) is no event.
void GameManager::AddCoin(int32_t count, const std::string& type) {
  if (RefusedAmount(count, "coin", "gain", type)) return;
  const int32_t before = coin();
  SetCoin(GameNumbers::Saturate(static_cast<int64_t>(before) + count));
  CoinGains::onGain.Raise(type, count);
  if (const int32_t paid = coin() - before; paid > 0) TrackGetCoins("coin", type, paid, coin());
}

void GameManager::ReduceCoin(int32_t count, const std::string& type) {
  if (RefusedAmount(count, "coin", "cost", type)) return;
  SetCoin(GameNumbers::Saturate(std::max<int64_t>(int64_t{coin()} - count, 0)));
  TrackCostCoins("coin", type, count, coin());
}

void GameManager::AddGem(int32_t count, const std::string& type) {
  if (RefusedAmount(count, "gem", "gain", type)) return;
  const int32_t before = gem();
  SetGem(GameNumbers::Saturate(static_cast<int64_t>(before) + count));
  if (const int32_t paid = gem() - before; paid > 0) TrackGetCoins("diamond", type, paid, gem());
}

void GameManager::ReduceGem(int32_t count, const std::string& type) {
  if (RefusedAmount(count, "gem", "cost", type)) return;
  SetGem(GameNumbers::Saturate(std::max<int64_t>(int64_t{gem()} - count, 0)));
  TrackCostCoins("diamond", type, count, gem());
}

std::string GameManager::KM(int32_t n) {
  if (n > 999999) return GameNumbers::TwoDecimals(static_cast<float>(n) / 1000000.0f) + "M";
  if (n < 1000) return engine::ToText(n);
  return GameNumbers::TwoDecimals(static_cast<float>(n) / 1000.0f) + "K";
}

std::string GameManager::GetText(std::string_view key) {
  const RowRef<StringTemplate> row = StringTemplate::Tem(key);
  return row ? row->text : TextFailure(key, "names no text");
}

std::string GameManager::TextFailure(std::string_view key, std::string_view problem) {
  if (sReportedTexts.emplace(key).second) engine::Log::Warning("text key \"{}\" {}; showing the key", key, problem);
  return std::string(key);
}

float GameManager::sensitivity() { return Prefs::GetFloat("sensitivity", 0, kSensitivity); }

void GameManager::SetSensitivity(float value) {
  const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, kSensitivity.least, kSensitivity.most);
  Prefs::SetFloat("sensitivity", clamped);
  Prefs::Save();
  onSensitivityChanged.Raise(clamped);
}

bool GameManager::GetFlag(const char* key) { return Prefs::GetFlag(key, false); }

void GameManager::SetFlag(const char* key, bool value) {
  Prefs::SetInt(key, value ? 1 : 0);
  Prefs::Save();
}

bool GameManager::guideBuyPrimaryWeaponCompleted() { return GetFlag("guideBuyPrimaryWeaponCompleted"); }

void GameManager::SetGuideBuyPrimaryWeaponCompleted(bool value) {
  TrackGuide(eTrackGuideType::buyPrimaryWeapon);
  SetFlag("guideBuyPrimaryWeaponCompleted", value);
}

bool GameManager::guideBuySecondaryWeaponCompleted() { return GetFlag("guideBuySecondaryWeaponCompleted"); }

void GameManager::SetGuideBuySecondaryWeaponCompleted(bool value) {
  TrackGuide(eTrackGuideType::buySecondaryWeapon);
  SetFlag("guideBuySecondaryWeaponCompleted", value);
}

bool GameManager::guideBuySkillWeaponCompleted() { return GetFlag("guideBuySkillWeaponCompleted"); }

void GameManager::SetGuideBuySkillWeaponCompleted(bool value) {
  TrackGuide(eTrackGuideType::buySkillWeapon);
  SetFlag("guideBuySkillWeaponCompleted", value);
}

bool GameManager::upgradeWeaponCompleted() { return GetFlag("upgradeWeaponCompleted"); }

void GameManager::SetUpgradeWeaponCompleted(bool value) {
  TrackGuide(eTrackGuideType::upgradeWeapon);
  SetFlag("upgradeWeaponCompleted", value);
}

engine::Transform* GameManager::popupLayer() {
  engine::Canvas* canvas = TovUtils::RootCanvas();
  if (!canvas) return nullptr;
  engine::GameObject* layer = TovUtils::FindGameObjectByName(canvas->gameObject(), "PopupLayer");
  return layer ? layer->transform() : canvas->transform();
}

void GameManager::RefreshPlayingWeapons() {
  playingSkillWeapon = ShopManagerSkill::Instance()->selected();
  playingPrimaryWeapon = ShopManagerPrimaryWeapon::Instance()->selected();
  playingSecondaryWeapon = ShopManagerSecondaryWeapon::Instance()->selected();
  if (playingSkillWeapon) playingSkillWeapon->SetIsTrial(false);
  if (playingPrimaryWeapon) playingPrimaryWeapon->SetIsTrial(false);
  if (playingSecondaryWeapon) playingSecondaryWeapon->SetIsTrial(false);
}

void GameManager::SetSigninTimes(int32_t value) {
  sSigninTimes = value;
  sNextSigninTime = nextDay00Time();
  onSignin.Raise();
  const Prefs::Batch signin;
  Prefs::SetString(kNextSigninTimeKey, engine::ToText(sNextSigninTime));
  Prefs::SetInt(kSigninTimesKey, value);
  Prefs::Save();
}

int32_t GameManager::signinRemainingTimes() {
  const int64_t now = nowTime();
  // Compared first, so that a stored time far below now cannot overflow the difference.
  if (sNextSigninTime <= now) return 0;
  return GameNumbers::Saturate(sNextSigninTime - now);
}

int32_t GameManager::nowDays() { return GameNumbers::Saturate(LocalTicks() / kTicksPerDay); }

int64_t GameManager::nowTime() { return LocalTicks() / kTicksPerSecond; }

int64_t GameManager::nextDay00Time() {
  return (LocalTicks() / kTicksPerDay * kTicksPerDay + kTicksPerDay) / kTicksPerSecond;
}
