#include "app/ScriptedHomeVisit.h"

#include <fmt/format.h>

#include "app/DesktopNativeLibrary.h"
#include "app/ScriptedTap.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "data/ShopData.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Input.h"
#include "home/GameSceneQuickUpgradeBar.h"
#include "home/GameSceneQuickUpgradeBarItem.h"
#include "shell/GuideFinger.h"
#include "level/GameScene.h"
#include "shell/TovUtils.h"
#include "data/TalentManager.h"
#include "engine/core/Scene.h"
#include "panels/CurrencyGetfreeBox.h"
#include "panels/SignintPage.h"
#include "panels/TalentPage.h"
#include "shell/PopupPanel.h"
#include "shop/WeaponBreakDisplayPanel.h"
#include "shop/WeaponScene.h"
#include "shop/WeaponSceneShopItem.h"

namespace {

// A tap at most this often (unscaled seconds, the clock of the UI's pop-ins
// and slides), so that a pop-in has time to show.
constexpr float kTapInterval = 0.5f;
// Frames the game's answer to a tap (a payment, a scene change begun) may
// take: it answers within the frames that follow, at any frame rate.
constexpr int64_t kAnswerFrames = 10;
// A reward video pays once the desktop library has played it, which it does
// over frames.
constexpr int64_t kVideoFrames =
    DesktopNativeLibrary::kShowDelayFrames + DesktopNativeLibrary::kAdLengthFrames + 1;

float Now() { return engine::Time::unscaledTime(); }
int64_t FrameNow() { return engine::Time::frameCount(); }

// The popup made last is on top.
PopupPanel* TopPopup(GameScene& scene) {
  engine::Transform* layer = scene.ccPopupLayer() ? scene.ccPopupLayerTransform() : nullptr;
  if (!layer) return nullptr;
  for (int i = layer->childCount() - 1; i >= 0; --i) {
    engine::GameObject* object = layer->GetChild(i)->gameObject();
    if (!object->activeInHierarchy()) continue;
    if (auto* popup = object->GetComponent<PopupPanel>()) return popup;
  }
  return nullptr;
}

engine::GameObject* FingerTarget() {
  GuideFinger* finger = GuideFinger::sLastGuideFinger.Get();
  engine::Transform* control = finger ? finger->transform()->parent() : nullptr;
  // A finger on a hidden control points nowhere a tap can reach.
  return control && control->gameObject()->activeInHierarchy() ? control->gameObject() : nullptr;
}

const ShopData* Equipped(ShopData::Type type) {
  switch (type) {
    case ShopData::Type::PrimaryWeapon: return ShopManagerPrimaryWeapon::Instance()->selected();
    case ShopData::Type::SecondaryWeapon: return ShopManagerSecondaryWeapon::Instance()->selected();
    case ShopData::Type::SkillWeapon: return ShopManagerSkill::Instance()->selected();
  }
  return nullptr;
}

// What a shop of the kind sells, as the transcript says it.
const char* KindName(ShopData::Type type) {
  switch (type) {
    case ShopData::Type::PrimaryWeapon: return "primary weapon";
    case ShopData::Type::SecondaryWeapon: return "secondary weapon";
    case ShopData::Type::SkillWeapon: return "skill";
  }
  return "weapon";
}

// The key of the weapon the sign-in page offers today; empty on a coin or gem day.
std::string DayWeapon(const SignintPage& page) {
  const RowRef<SigninTemplate>& row = page.mCurrentReward;
  if (!row) return {};
  if (row->primaryWeapon) return row->primaryWeapon->key;
  if (row->secondaryWeapon) return row->secondaryWeapon->key;
  if (row->skill) return row->skill->key;
  return {};
}

bool Shown(engine::GameObject* object) { return object && object->activeInHierarchy(); }

// A control of the home screen the visit may go for: shown, and nothing (a
// popup, a card of the quick upgrade bar) lies over the point a tap would take.
bool Reachable(engine::GameObject* control) { return Shown(control) && !ScriptedCover(control); }

// What the shop lets the player have now: owned, or for sale within its gems.
bool CanHave(const ShopData& weapon) {
  return weapon.getted() || (!weapon.isLocked() && weapon.getGemPrice() > 0 && GameManager::gem() >= weapon.getGemPrice());
}

}  // namespace

ScriptedHomeVisit::ScriptedHomeVisit(LineWriter line) : line_(std::move(line)) {}

bool ScriptedHomeVisit::Sliding(GameScene& scene) { return engine::Tweens::IsSettling(scene.ccCanvas()); }

bool ScriptedHomeVisit::ReturnFromShop() {
  if (trip_ != Trip::away) return false;
  trip_ = Trip::back;
  return true;
}

bool ScriptedHomeVisit::Frame(GameScene* scene) {
  if (scene) return VisitHome(*scene);
  engine::GameObject* shopObject = engine::GameObject::Find("WeaponScene");
  WeaponScene* shop = shopObject ? shopObject->GetComponent<WeaponScene>() : nullptr;
  return shop && VisitShop(*shop);
}

bool ScriptedHomeVisit::Tap(engine::GameObject* object) {
  if (Now() < nextTapTime_ || !ScriptedTappable(object)) return false;
  nextTapTime_ = Now() + kTapInterval;
  return engine::Input::Click(object);
}

void ScriptedHomeVisit::Await(Pending pending) {
  pending.untilFrame = FrameNow() + kAnswerFrames + (pending.kind == Pending::Kind::freeGems ? kVideoFrames : 0);
  pending.coins = GameManager::coin();
  pending.gems = GameManager::gem();
  pending_ = pending;
}

bool ScriptedHomeVisit::Awaiting() {
  Pending& p = pending_;
  if (p.kind == Pending::Kind::none) return false;
  const int32_t coins = GameManager::coin() - p.coins;
  const int32_t gems = GameManager::gem() - p.gems;
  bool answered = false;
  switch (p.kind) {
    case Pending::Kind::upgrade:
      if ((answered = p.weapon->level() > p.level))
        line_(fmt::format("quick upgrade: {} to level {} for {}", p.weapon->name(), p.weapon->level(),
                          gems < 0 ? fmt::format("{} gems", -gems) : fmt::format("{} coins", -coins)));
      break;
    case Pending::Kind::signin:
      if ((answered = GameManager::signinTimes() >= p.day)) {
        if (coins > 0)
          line_(fmt::format("sign-in: day {}, +{} coins", p.day, coins));
        else if (gems > 0)
          line_(fmt::format("sign-in: day {}, +{} gems", p.day, gems));
        else
          line_(fmt::format("sign-in: day {}, weapon {}", p.day, p.reward));
      }
      break;
    case Pending::Kind::buy:
      if ((answered = p.weapon->getted())) line_(fmt::format("shop: bought {} for {} gems", p.weapon->name(), -gems));
      break;
    case Pending::Kind::freeGems:
      if ((answered = gems > 0)) line_(fmt::format("free gems: +{}", gems));
      break;
    case Pending::Kind::none:
      break;
  }
  if (answered || FrameNow() > p.untilFrame) {
    if (!answered) engine::Log::Warning("scripted player: a tap on the home screen or in the shop went unanswered");
    p = {};
    return false;
  }
  return true;
}

bool ScriptedHomeVisit::VisitHome(GameScene& scene) {
  if (&scene != home_.Get()) {
    // A new screen redraws in its first frames; look before tapping.
    home_ = &scene;
    nextTapTime_ = Now() + kTapInterval;
  }
  if (Awaiting()) return true;
  if (trip_ == Trip::going) {
    // A weapon button answers with a scene change; one that leads nowhere
    // must not hold the player on the home screen.
    if (FrameNow() - tripAskedFrame_ <= kAnswerFrames) return true;
    engine::Log::Warning("scripted player: a weapon button did not open the shop");
    trip_ = Trip::back;
  }
  const int32_t levelIndex = LevelManager::instance().levelIndex();
  if (PopupPanel* popup = TopPopup(scene)) {
    if (auto* page = popup->gameObject()->GetComponent<SignintPage>()) {
      TapSigninPage(*page);
      return true;
    }
    if (auto* page = popup->gameObject()->GetComponent<TalentPage>()) {
      TapTalentPage(*page);
      return true;
    }
    // A break-through's old and new values, shown after a quick upgrade.
    if (auto* display = popup->gameObject()->GetComponent<WeaponBreakDisplayPanel>()) {
      Tap(display->ccconfirm());
      return true;
    }
    // Other popups are the player's to answer.
    return false;
  }
  if (engine::GameObject* target = FingerTarget()) {
    // The finger's cover takes every other tap: follow it.
    if (const std::optional<ShopData::Type> kind = ShopOf(scene, target)) {
      GoToShop(target, *kind);
    } else if (auto* slot = target->GetComponent<GameSceneQuickUpgradeBarItem>()) {
      if (TapSlot(*slot)) upgradedLevel_ = levelIndex;
    } else {
      Tap(target);
    }
    return true;
  }
  // Once a run to each kind's shop as its button shows uncovered, to equip the best of it.
  for (engine::GameObject* button : {scene.ccweaponBtn(), scene.ccsecondaryWeaponBtn(), scene.ccskillBtn()}) {
    const ShopData::Type kind = *ShopOf(scene, button);
    if (!shopsVisited_.contains(kind) && Reachable(button)) {
      GoToShop(button, kind);
      return true;
    }
  }
  // Before the upgrade, which its reward may pay for; once a home screen,
  // so a page that cannot open is not asked for again.
  if (signinLevel_ != levelIndex && Reachable(scene.ccsigninBtn()) && GameManager::canSignin()) {
    if (Tap(scene.ccsigninBtn())) signinLevel_ = levelIndex;
    return true;
  }
  // Once a run, a look at the settings (the player closes them).
  if (!settingsSeen_ && Reachable(scene.ccsetting())) {
    if (Tap(scene.ccsetting())) settingsSeen_ = true;
    return true;
  }
  // A draw on the talent page when the home screen's dot says one is due.
  if (talentLevel_ != levelIndex && Reachable(scene.cctalentBtn()) &&
      TovUtils::FindGameObjectByNameInAllChildren(scene.cctalentBtn(), "RedDotTips")) {
    if (Tap(scene.cctalentBtn())) {
      talentLevel_ = levelIndex;
      drawTapped_ = false;
    }
    return true;
  }
  if (upgradedLevel_ != levelIndex) {
    if (Now() < nextTapTime_) return true;
    // A few a home screen, while the balance covers one.
    if (upgradeLevel_ != levelIndex) {
      upgradeLevel_ = levelIndex;
      upgradesHere_ = 0;
    }
    if (!TapQuickUpgrade(scene) || ++upgradesHere_ >= kUpgradesPerHome) upgradedLevel_ = levelIndex;
    return true;
  }
  return false;
}

std::optional<ShopData::Type> ScriptedHomeVisit::ShopOf(GameScene& scene, const engine::GameObject* button) {
  if (button == scene.ccweaponBtn()) return ShopData::Type::PrimaryWeapon;
  if (button == scene.ccsecondaryWeaponBtn()) return ShopData::Type::SecondaryWeapon;
  if (button == scene.ccskillBtn()) return ShopData::Type::SkillWeapon;
  return std::nullopt;
}

void ScriptedHomeVisit::GoToShop(engine::GameObject* weaponButton, ShopData::Type kind) {
  if (!Tap(weaponButton)) return;
  shopsVisited_.insert(kind);
  trip_ = Trip::going;
  tripAskedFrame_ = FrameNow();
  scanning_ = true;
  best_ = -1;
  buyTried_ = false;
}

bool ScriptedHomeVisit::TapQuickUpgrade(GameScene& scene) {
  GameSceneQuickUpgradeBar* bar = scene.mGameSceneQuickUpgradeBar.Get();
  if (!bar) return false;
  for (const engine::Ref<GameSceneQuickUpgradeBarItem>& ref : bar->mItems) {
    GameSceneQuickUpgradeBarItem* item = ref.Get();
    if (!item || !item->mShopData || !Shown(item->gameObject())) continue;
    // The paid steps show only while the balance covers them.
    if (!Shown(item->ccupgrade()) && !Shown(item->ccbreak())) continue;
    return TapSlot(*item);
  }
  return false;
}

bool ScriptedHomeVisit::TapSlot(GameSceneQuickUpgradeBarItem& slot) {
  ShopData* weapon = slot.mShopData;
  if (!weapon || !Tap(slot.gameObject())) return false;
  Await({.kind = Pending::Kind::upgrade, .weapon = weapon, .level = weapon->level()});
  return true;
}

CurrencyGetfreeBox* ScriptedHomeVisit::FreeCurrencyBox(WeaponScene& shop) {
  engine::Scene* scene = shop.gameObject()->scene();
  if (!scene) return nullptr;
  for (engine::GameObject* root : scene->rootObjects())
    if (auto* box = root->GetComponentInChildren<CurrencyGetfreeBox>()) return box;
  return nullptr;
}

// Watches its video once, then closes it.
void ScriptedHomeVisit::TapFreeCurrencyBox(CurrencyGetfreeBox& box) {
  if (!freeGemsTaken_) {
    if (Tap(box.ccget())) {
      freeGemsTaken_ = true;
      Await({.kind = Pending::Kind::freeGems});
    }
    return;
  }
  Tap(box.ccclose());
}

void ScriptedHomeVisit::TapTalentPage(TalentPage& page) {
  // The draw runs a few ticks behind a cover; the page is closed after it.
  if (Shown(page.cceventCover())) return;
  if (!drawTapped_) {
    if (Shown(page.cclottery()) && Tap(page.cclottery())) {
      drawTapped_ = true;
      drawsBefore_ = TalentManager::instance().lotteryTimes();
    } else if (!Shown(page.cclottery())) {
      drawTapped_ = true;
    }
    return;
  }
  if (Now() < nextTapTime_) return;
  const int32_t draws = TalentManager::instance().lotteryTimes();
  if (draws > drawsBefore_) line_(fmt::format("talent: draw {}", draws));
  drawsBefore_ = draws;
  Tap(page.ccclose());
}

void ScriptedHomeVisit::TapSigninPage(SignintPage& page) {
  if (GameManager::canSignin()) {
    for (engine::GameObject* button : {page.cctake(), page.cctakeWeapon()}) {
      if (!Shown(button) || !Tap(button)) continue;
      Await({.kind = Pending::Kind::signin, .day = GameManager::signinTimes() + 1, .reward = DayWeapon(page)});
      break;
    }
    return;
  }
  // Taken: the page closes itself soon; one not due is closed.
  if (!page.IsInvoking("Close")) Tap(page.ccclose());
}

bool ScriptedHomeVisit::VisitShop(WeaponScene& shop) {
  if (trip_ == Trip::going) trip_ = Trip::away;
  if (Awaiting()) return true;
  WeaponSceneShopItem* item = shop.gameObject()->GetComponentInChildren<WeaponSceneShopItem>();
  ShopData* shown = item ? item->shopData() : nullptr;
  if (!shown) {
    Tap(shop.ccgoback());
    return true;
  }
  if (CurrencyGetfreeBox* box = FreeCurrencyBox(shop)) {
    TapFreeCurrencyBox(*box);
    return true;
  }
  if (engine::GameObject* target = FingerTarget()) {
    // The buy tutorial points at the gem price of the weapon shown.
    if (Tap(target) && target == item->ccgemBuy()) Await({.kind = Pending::Kind::buy, .weapon = shown});
    return true;
  }
  if (Now() < nextTapTime_) return true;
  if (scanning_) {
    // Once a run, the price of a weapon the gems cannot pay opens the free gems.
    if (!freeGemsAsked_ && !shown->getted() && !shown->isLocked() && shown->getGemPrice() > GameManager::gem()) {
      if (Tap(item->ccgemBuy())) freeGemsAsked_ = true;
      return true;
    }
    if (CanHave(*shown)) best_ = shop.selectIndex();
    if (Shown(shop.ccrightArrow())) {
      Tap(shop.ccrightArrow());
      return true;
    }
    scanning_ = false;
  }
  if (best_ >= 0 && shop.selectIndex() > best_) {
    Tap(shop.ccleftArrow());
    return true;
  }
  // One try: a buy the shop refuses is not tapped again.
  if (best_ == shop.selectIndex() && !shown->getted() && !buyTried_) {
    if (Tap(item->ccgemBuy())) {
      Await({.kind = Pending::Kind::buy, .weapon = shown});
      buyTried_ = true;
    }
    return true;
  }
  const ShopData* equipped = Equipped(shown->type());
  if (best_ == shop.selectIndex() && shown->getted() && shown != equipped) {
    if (Tap(item->ccequip())) line_(fmt::format("shop: equipped {}", shown->name()));
    return true;
  }
  if (Tap(shop.ccgoback()))
    line_(equipped ? fmt::format("shop: equipped {}", equipped->name())
                   : fmt::format("shop: left, no {} owned or affordable", KindName(shown->type())));
  return true;
}
