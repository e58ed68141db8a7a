/*
 * Owns the talent records and the count of draws made, and picks the winner of a draw by weight.
 * Init builds the records from the root row; until it has run with a config there is nothing to
 * win. PickDraw only chooses and DrawLottery only counts and saves, so the caller must apply the
 * win to the talent itself. The count both selects the price row and ends the draws once it equals
 * the number of rows.
 */
#include "data/TalentManager.h"

#include <algorithm>

#include "data/GameManager.h"
#include "data/tables/MainTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"

using engine::Prefs;

namespace {

constexpr const char* kLotteryTimesKey = "_currenttalentlotterytimes_";

std::unique_ptr<TalentManager> sInstance;
// The callback drops the instance; a later instance() call then makes an empty one that needs Init
// again.
const bool kResetRegistered = engine::Engine::AddProcessReset([] { sInstance.reset(); });

const std::vector<RowRef<TalentLotteryTimesTemplate>>& PriceRows() {
  // Static, so the returned reference stays valid when there is no config; the empty list then
  // makes the draw limit 0.
  static const std::vector<RowRef<TalentLotteryTimesTemplate>> kNone;
  const RowRef<MainTemplate>& config = GameManager::config();
  return config ? config->talentLotteryTimesList : kNone;
}

}  // namespace

TalentManager& TalentManager::instance() {
  if (!sInstance) sInstance = std::make_unique<TalentManager>();
  return *sInstance;
}

// Unlike Init this keeps the TalentData objects, so pointers to them and handlers on their events
// survive.
void TalentManager::ReadStored() {
  mLotteryTimes = Prefs::GetInt(kLotteryTimesKey, 0, {0, maxLotteryTimes()});
  for (const auto& talent : mTalentDatas) talent->ReadStored();
}

void TalentManager::Init() {
  // Records of an earlier call take their units with them, so bonuses never double.
  for (const auto& talent : mTalentDatas) talent->ReleaseAttributeUnit();
  mTalentDatas.clear();

  mLotteryTimes = Prefs::GetInt(kLotteryTimesKey, 0, {0, maxLotteryTimes()});
  const RowRef<MainTemplate>& config = GameManager::config();
  if (!config) return;
  for (const RowRef<TalentTemplate>& row : config->talentList) {
    // A skipped entry leaves no gap: later talents move up one place and may come among the shown
    // ones.
    if (!row) {
      engine::Log::Error("the talent list names no talent row; skipped");
      continue;
    }
    mTalentDatas.push_back(std::make_unique<TalentData>(row));
  }
}

int32_t TalentManager::maxLotteryTimes() const { return static_cast<int32_t>(PriceRows().size()); }

RowRef<TalentLotteryTimesTemplate> TalentManager::currentLotteryTimesTemplate() const {
  const auto& rows = PriceRows();
  if (rows.empty()) return nullptr;
  // Once all draws are used the count equals the number of rows, one past the end. With 5 rows a
  // count of 5 is held to index 4.
  return rows[static_cast<size_t>(std::clamp(mLotteryTimes, 0, maxLotteryTimes() - 1))];
}

std::span<const std::unique_ptr<TalentData>> TalentManager::shownTalents() const {
  return std::span(mTalentDatas).first(std::min(mTalentDatas.size(), kShownTalents));
}

bool TalentManager::canDraw() const {
  // The price row alone does not tell whether a draw is left, since the last row is still returned
  // after the final draw.
  if (!currentLotteryTimesTemplate() || mLotteryTimes >= maxLotteryTimes()) return false;
  const std::span<const std::unique_ptr<TalentData>> shown = shownTalents();
  return std::any_of(shown.begin(), shown.end(),
                     [](const std::unique_ptr<TalentData>& talent) { return talent->lotteryWeight() > 0; });
}

int32_t TalentManager::PickDraw() const {
  const std::span<const std::unique_ptr<TalentData>> shown = shownTalents();
  int64_t sum = 0;
  // Negative weights count as 0, here and in the walk below, so both add up alike. The 64-bit sum
  // keeps large weights from overflowing.
  for (const auto& talent : shown) sum += std::max(talent->lotteryWeight(), 0);
  if (sum <= 0) return -1;
  const int64_t roll = engine::Random::Range(0, static_cast<int>(std::min<int64_t>(sum, INT32_MAX)));
  int64_t reached = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    reached += std::max(shown[i]->lotteryWeight(), 0);
    // With weights 3, 0, 5 the running sums are 3, 3, 8: a roll of 2 wins index 0 and a roll of 3
    // wins index 2. The strict comparison keeps a talent of weight 0 from winning.
    if (reached > roll) return static_cast<int32_t>(i);
  }
  return -1;
}

void TalentManager::DrawLottery() {
  mLotteryTimes = std::min(mLotteryTimes + 1, maxLotteryTimes());
  Prefs::SetInt(kLotteryTimesKey, mLotteryTimes);
  Prefs::Save();
}
