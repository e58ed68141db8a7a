/*
 * Shows one window of sign-in days and hands out the current day's reward. Create opens the page
 * only for a usable table. DrawWindow derives the window and the current day from the stored
 * count, and RefreshState then shows the fitting take buttons, or a countdown that renews itself.
 * The take handlers read mCurrentReward, which DrawWindow sets, so drawing has to come first. Both
 * the currency and the weapon path unbind the buttons and end in CountTake, which moves the stored
 * count on by one.
 */
#include "panels/SignintPage.h"

#include <algorithm>
#include <string>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/ScreenLocalizer.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Prefs.h"
#include "panels/TokenBox.h"
#include "shell/TovUtils.h"

namespace {

constexpr float kCloseDelay = 1.3f;
constexpr float kCountdownPeriod = 1;

// The day's weapon from the manager of its kind, got and equipped.
template <typename Manager, typename Row>
void GrantFrom(const RowRef<Row>& weapon) {
  Manager* manager = Manager::Instance();
  // The table row only supplies the key; Get and SetSelected work on the manager's own entry. The
  // row must not be null, which GrantDayWeapon checks before each call.
  const auto found = manager->keyValues().find(weapon->key);
  if (found == manager->keyValues().end()) {
    engine::Log::Error("the sign-in weapon '{}' is not in its shop; nothing is granted", weapon->key);
    return;
  }
  found->second->Get("signin");
  manager->SetSelected(found->second);
}

// 3725 s gives 01:02:05. Hours do not wrap at a day, so 90000 s gives 25:00:00.
std::string Countdown(int32_t seconds) {
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

}  // namespace

// Shared by all pages, so repeated attempts to open the page log an unusable table once.
bool SignintPage::sUnusableTableLogged = false;

// Exists for its initialiser, which registers the reset at static initialisation; after a process
// reset the error can be logged again.
const bool SignintPage::kResetRegistered = engine::Engine::AddProcessReset([] { sUnusableTableLogged = false; });

// Needs a config, at least kWindowDays rows and no null row anywhere in the list, because
// DrawWindow dereferences the rows of whichever window applies.
bool SignintPage::TableFillsWindow() {
  const RowRef<MainTemplate>& config = GameManager::config();
  const bool fills = config && config->signinList.size() >= kWindowDays &&
                     std::ranges::all_of(config->signinList, [](const auto& row) { return row != nullptr; });
  if (!fills && !sUnusableTableLogged) {
    sUnusableTableLogged = true;
    engine::Log::Error("the sign-in table cannot fill a window of {} days; the sign-in page does not open",
                       kWindowDays);
  }
  return fills;
}

SignintPage* SignintPage::Create(engine::Transform* parent) {
  if (!TableFillsWindow()) return nullptr;
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/SignintPage", parent);
  return object ? object->AddComponent<SignintPage>() : nullptr;
}

void SignintPage::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  if (!HasBoundNodes()) {
    engine::Log::Error("sign-in page '{}' lacks its day cells or buttons; it shows nothing", name());
    return;
  }
  ccclose_CustomButton()->onClick.Add(this, [this] { Close(); });
  cctakeGetfree_CustomButton()->onClick.Add(this, [this] { OnClickTakeGetfree(); });
  cctake_CustomButton()->onClick.Add(this, [this] { OnClickTake(); });
  cctakeWeapon_CustomButton()->onClick.Add(this, [this] { OnClickTakeWeapon(); });
  DrawWindow();
  RefreshState();
}

bool SignintPage::HasBoundNodes() {
  return cccontent() && ccclose() && cctake() && cctakeGetfree() && cctakeWeapon() && cccannotTake() &&
         ccmultiple() && ccmultipleGemIcon() && ccmultipleGoldIcon();
}

void SignintPage::DrawWindow() {
  // Create refuses a table that cannot fill the window; this guards a page
  // made some other way.
  if (!TableFillsWindow()) return;
  const std::vector<RowRef<SigninTemplate>>& rows = GameManager::config()->signinList;
  // A negative stored count is treated as 0, which keeps the row and cell indices from going
  // negative.
  const int32_t t = std::max(0, GameManager::signinTimes());
  // If a window had 7 days and the table 30 rows, a count of 9 would start the window at row 7
  // with today at cell 2. A count of 30 would give 28, capped to 30 - 7 = 23, again with today at
  // cell 2.
  const int32_t count = static_cast<int32_t>(rows.size());
  // Past the end of the table the last window repeats.
  mStartSigninIndex = std::min(t / kWindowDays * kWindowDays, count - kWindowDays);
  const int32_t today = t % kWindowDays;
  const std::vector<SignintPageItem*> cells = cccontent()->GetComponentsInChildren<SignintPageItem>(true);
  // A template with fewer cells than days fills only those it has. If today's cell is missing,
  // mCurrentReward stays null and RefreshState shows no button.
  for (int32_t i = 0; i < kWindowDays && i < static_cast<int32_t>(cells.size()); ++i) {
    const RowRef<SigninTemplate>& row = rows[static_cast<size_t>(mStartSigninIndex + i)];
    SignintPageItem::State state = SignintPageItem::State::wait;
    if (i == today) {
      state = SignintPageItem::State::current;
      mCurrentReward = row;
      mCurrentItem = cells[static_cast<size_t>(i)];
    } else if (i < today) {
      state = SignintPageItem::State::getted;
    }
    cells[static_cast<size_t>(i)]->Set(*row, state);
  }
}

void SignintPage::RefreshState() {
  // Drops a tick still pending, so a direct call does not leave two countdowns running side by
  // side.
  CancelInvoke("RefreshState");
  cctake()->SetActive(false);
  cctakeGetfree()->SetActive(false);
  cctakeWeapon()->SetActive(false);
  cccannotTake()->SetActive(false);
  if (!mCurrentReward) return;
  if (GameManager::canSignin()) {
    // A weapon or skill day has a single take button, as there is no amount for a video to
    // multiply.
    if (mCurrentReward->primaryWeapon || mCurrentReward->secondaryWeapon || mCurrentReward->skill) {
      cctakeWeapon()->SetActive(true);
      return;
    }
    cctake()->SetActive(true);
    cctakeGetfree()->SetActive(true);
    ccmultiple_Text()->SetText("x" + engine::ToText(GameManager::signinRewardMultiple()));
    // The same test as in TakeRewards: gems take precedence and a row without them pays coins, so
    // the icon matches the reward.
    const bool gems = mCurrentReward->gemRewardCount > 0;
    ccmultipleGemIcon()->SetActive(gems);
    ccmultipleGoldIcon()->SetActive(!gems);
    return;
  }
  cccannotTake_Text()->SetText(GameManager::GetText("@16004", Countdown(GameManager::signinRemainingTimes())));
  cccannotTake()->SetActive(true);
  // Each tick redraws the remaining time and schedules the next. Once canSignin turns true, a tick
  // shows the take buttons and the chain ends.
  Invoke("RefreshState", kCountdownPeriod, [this] { RefreshState(); });
}

void SignintPage::TakeRewards(int32_t multiple) {
  // The day's reward and its count are stored together, so it is taken once.
  const engine::Prefs::Batch take;
  engine::Transform* from = mCurrentItem ? mCurrentItem->transform() : nullptr;
  const std::string reason = engine::ToText(multiple);
  // The product is formed in 64 bits and then saturated, so a large reward cannot wrap round: 3 *
  // 1,000,000,000 would not fit in 32 bits. The coin branch does the same.
  if (mCurrentReward->gemRewardCount > 0) {
    TokenBox::FlyGemFrom(from);
    GameManager::AddGem(GameNumbers::Saturate(int64_t{multiple} * mCurrentReward->gemRewardCount),
                        "signin_gem_multiple" + reason);
  } else {
    TokenBox::FlyCoinFrom(from);
    GameManager::AddCoin(GameNumbers::Saturate(int64_t{multiple} * mCurrentReward->coinRewardCount),
                         "signin_coin_multiple" + reason);
  }
  // The page stays up for kCloseDelay after the grant, and a tap in that time could take the day
  // again. The close button is unbound too, so the delayed Close below ends the page.
  RemoveBtnEvents();
  Invoke("Close", kCloseDelay, [this] { Close(); });
  CountTake();
}

void SignintPage::OnClickTake() { TakeRewards(1); }

void SignintPage::OnClickTakeGetfree() {
  // All four buttons go along, since a plain take during the video would grant the day twice. The
  // multiple is read when the reward is paid, not at the tap.
  PlayRewardsVideo(GameManager::eAdsTag::reward_signin_getfree, buttons(),
                   [this] { TakeRewards(GameManager::signinRewardMultiple()); });
}

void SignintPage::OnClickTakeWeapon() {
  // Unbound first: a second tap in the same frame finds the page still there.
  RemoveBtnEvents();
  Close();
  // The grant and the count are stored together, as in TakeRewards.
  const engine::Prefs::Batch take;
  GrantDayWeapon();
  CountTake();
}

// The first kind present wins, in the order primary weapon, secondary weapon, skill; a row that
// names more than one grants only that one.
void SignintPage::GrantDayWeapon() const {
  if (mCurrentReward->primaryWeapon) {
    GrantFrom<ShopManagerPrimaryWeapon>(mCurrentReward->primaryWeapon);
  } else if (mCurrentReward->secondaryWeapon) {
    GrantFrom<ShopManagerSecondaryWeapon>(mCurrentReward->secondaryWeapon);
  } else if (mCurrentReward->skill) {
    GrantFrom<ShopManagerSkill>(mCurrentReward->skill);
  }
}

void SignintPage::CountTake() {
  // At the integer limit the count stays put; wrapped to a negative number, it would send
  // DrawWindow back to the first day.
  GameManager::SetSigninTimes(GameNumbers::Saturate(int64_t{GameManager::signinTimes()} + 1));
}

void SignintPage::RemoveBtnEvents() {
  for (CustomButton* button : buttons()) {
    // Awake added the handlers with this page as their owner, so removing by owner is enough.
    button->onClick.Remove(this);
    button->SetEnabled(false);
  }
}

// The buttons that a video or a finished take locks together. A new button that takes a reward or
// closes the page belongs in this list.
std::vector<CustomButton*> SignintPage::buttons() {
  return {ccclose_CustomButton(), cctakeGetfree_CustomButton(), cctake_CustomButton(), cctakeWeapon_CustomButton()};
}

ENGINE_REGISTER_CLASS(SignintPage, PopupPanel) {}
