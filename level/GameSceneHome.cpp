// The home screen of the game scene: the home buttons' red dots, the upgrade
// bar the level number unlocks, the tutorial finger, the one offer made on
// arrival and its weapon trial, and the effects of a new or upgraded weapon.
#include "combat/Follower.h"
#include "combat/Player.h"
#include "data/GameManager.h"
#include "data/IShopManager.h"
#include "data/LevelManager.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopDataSecondWeapon.h"
#include "data/ShopDataSkillWeapon.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/TalentManager.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/TalentLotteryTimesTemplate.h"
#include "engine/core/GameObject.h"
#include "home/GameSceneQuickUpgradeBar.h"
#include "shell/GuideFinger.h"
#include "level/GameScene.h"
#include "panels/SignintPage.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "shop/WeaponRecommendPanel.h"

namespace {

// A dot is given this name when made and looked up by it later, so a refresh finds the dot already
// there and does not add a second one.
constexpr const char* kRedDot = "RedDotTips";
constexpr float kEffectSeconds = 3;

const ConstantTemplate& Constants() { return *GameManager::config()->constant; }

// The stored index counts from 0 and unlock levels are compared as numbers from 1, so index 0 is
// level 1.
int32_t LevelNumber() { return LevelManager::instance().levelIndex() + 1; }

// Without the object it would sit on, the effect is not played.
void PlayHomeEffect(const char* name, engine::Transform* on) {
  if (on) GameManager::PlayQEXEffect(name, on, kEffectSeconds);
}

// Three things must hold: drawing is allowed, the current draw has a price row, and the coins
// cover it. An exact match is enough, so 500 coins pay for a cost of 500.
bool CanDrawTalent() {
  const TalentManager& talents = TalentManager::instance();
  if (!talents.canDraw()) return false;
  const RowRef<TalentLotteryTimesTemplate> price = talents.currentLotteryTimesTemplate();
  return price && GameManager::coin() >= price->goldCost;
}

}  // namespace

// The selection listener is added here and not in SubscribeHome, though UnsubscribeHome removes it
// with the others. A non-empty mUnbuiltReason makes the scene skip the level once the base class
// has started.
void GameScene::Start() {
  SceneBase::Start();
  IShopManager::onSelectedChanged.Add(this, [this](ShopData* shopData) { OnSelectedWeaponChanged(shopData); });
  if (!mUnbuiltReason.empty()) SkipUnbuiltLevel();
}

void GameScene::SubscribeHome() {
  GameManager::onCoinChanged.Add(this, [this](int32_t count) { OnCoinChanged(count); });
  GameManager::onGemChanged.Add(this, [this](int32_t count) { OnGemChanged(count); });
}

void GameScene::UnsubscribeHome() {
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
  IShopManager::onSelectedChanged.Remove(this);
}

// The bar has to be built before ShowGuide runs, because the finger may point at the bar's primary
// button. The finger and a popup exclude each other: ShowPopup is tried only when the guide found
// nothing to point at.
void GameScene::BuildHome() {
  RefreshReddots();

  // The bar needs at least one selected weapon of any kind as well as the unlock level, since
  // otherwise it would have nothing to upgrade.
  const bool anySelected = ShopManagerPrimaryWeapon::Instance()->selected() ||
                           ShopManagerSecondaryWeapon::Instance()->selected() || ShopManagerSkill::Instance()->selected();
  if (LevelNumber() >= Constants().quickUpgradeBarUnlockLevel && anySelected) {
    mGameSceneQuickUpgradeBar = GameSceneQuickUpgradeBar::Create(ccHomePageTransform());
    if (GameSceneQuickUpgradeBar* bar = mGameSceneQuickUpgradeBar.Get()) {
      bar->onUpgrade.Add(this, [this](ShopData* shopData) { OnWeaponUpgrade(shopData); });
      mGameSceneQuickUpgradeBarRectTransform = bar->gameObject()->rectTransform();
    }
  }
  if (!ShowGuide()) ShowPopup();
}

// Dots belong to the home screen, so nothing is touched during play. Several of them depend on
// what the player can afford, which is why coin and gem changes also lead here.
void GameScene::RefreshReddots() {
  if (mIsGamePlay) return;
  ShowRedDot(ccsigninBtn(), GameManager::canSignin());
  ShowRedDot(cctalentBtn(), CanDrawTalent());
  ShowRedDot(ccweaponBtn(), ShopManagerPrimaryWeapon::Instance()->lastCanGemBuy() != nullptr);
  ShowRedDot(ccsecondaryWeaponBtn(), ShopManagerSecondaryWeapon::Instance()->lastCanGemBuy() != nullptr);
  ShowRedDot(ccskillBtn(), ShopManagerSkill::Instance()->lastCanGemBuy() != nullptr);
}

// Safe to repeat: a dot is added only when wanted and absent, and removed only when unwanted and
// present. A hidden button keeps whatever dot it has.
void GameScene::ShowRedDot(engine::GameObject* parent, bool able) {
  if (!parent || !parent->activeSelf()) return;
  engine::GameObject* dot = TovUtils::FindGameObjectByName(parent, kRedDot);
  if (able && !dot) {
    if (engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/RedDotTips", parent->transform()))
      made->SetName(kRedDot);
  } else if (!able && dot) {
    // The dot goes immediately and not at the end of the frame, so another refresh in the same
    // frame does not find a dot that is about to vanish.
    engine::DestroyImmediate(dot);
  }
}

// The order of the tests is the priority: primary, secondary and skill purchases, then an upgrade
// of the primary weapon. A shop button counts only while it is visible. The upgrade hint also
// needs the bar, and it stops once upgradeWeaponCompleted is true. The result tells BuildHome
// whether a finger is shown.
bool GameScene::ShowGuide() {
  engine::GameObject* target = nullptr;
  if (ccweaponBtn()->activeInHierarchy() && IShopManager::purchasablePrimaryWeapon())
    target = ccweaponBtn();
  else if (ccsecondaryWeaponBtn()->activeInHierarchy() && IShopManager::purchasableSecondaryWeapon())
    target = ccsecondaryWeaponBtn();
  else if (ccskillBtn()->activeInHierarchy() && IShopManager::purchasableSkillWeapon())
    target = ccskillBtn();
  else if (mGameSceneQuickUpgradeBar && !GameManager::upgradeWeaponCompleted() &&
           IShopManager::canUpgradePrimaryWeapon())
    target = mGameSceneQuickUpgradeBar->ccprimary();
  if (!target) return false;
  GuideFinger::Show(target->transform());
  return true;
}

// At most one panel opens. A newly unlocked weapon comes first, then a recommended one, and the
// sign-in page only when there is no weapon to offer.
void GameScene::ShowPopup() {
  LevelManager& levels = LevelManager::instance();
  ShopData* offer = nullptr;
  if (!levels.hasShowUnlockWeapon()) {
    offer = IShopManager::GetNewWeapon(mLevel ? mLevel->last : nullptr, false);
    // The flag is set only when a weapon was found, so an arrival with nothing new does not use up
    // the one showing.
    if (offer) levels.SetHasShowUnlockWeapon(true);
  }
  if (!offer) offer = IShopManager::GetWeaponRecommend();
  if (offer) {
    WeaponRecommendPanel::Create(offer, [this, offer] { PlayTrial(offer); });
    return;
  }
  if (ccsigninBtn()->activeSelf() && GameManager::canSignin()) SignintPage::Create(ccPopupLayerTransform());
}

// The weapon must be in its playing slot before StartGame is called. A skill weapon needs only the
// slot. A secondary weapon is also created here, and a primary one is put in the follower's hands
// if there is a follower.
void GameScene::PlayTrial(ShopData* weapon) {
  weapon->SetIsTrial(true);
  switch (weapon->type()) {
    case ShopData::Type::SkillWeapon:
      GameManager::playingSkillWeapon = static_cast<ShopDataSkillWeapon*>(weapon);
      break;
    case ShopData::Type::SecondaryWeapon:
      GameManager::playingSecondaryWeapon = static_cast<ShopDataSecondWeapon*>(weapon);
      CreateSecondaryWeapon(GameManager::playingSecondaryWeapon, true);
      break;
    case ShopData::Type::PrimaryWeapon: {
      auto* primary = static_cast<ShopDataPrimaryWeapon*>(weapon);
      GameManager::playingPrimaryWeapon = primary;
      if (mFollower) mFollower->Equip(primary->template_(), &primary->playingAttributeSet());
      break;
    }
  }
  StartGame();
}

// The playing slots must be refreshed before the switch, because the secondary and primary cases
// read the weapon from them and not from shopData. A null shopData still updates the dots, the
// slots and the bar, and plays the sound, but changes no model.
void GameScene::OnSelectedWeaponChanged(ShopData* shopData) {
  RefreshReddots();
  SampleSound2D::PlayEffect("1056");
  GameManager::RefreshPlayingWeapons();
  if (shopData) {
    switch (shopData->type()) {
      case ShopData::Type::SkillWeapon:
        CreateAndDisplayPreviewSkillWeapon(shopData);
        break;
      case ShopData::Type::SecondaryWeapon:
        CreateSecondaryWeapon(GameManager::playingSecondaryWeapon, false);
        break;
      case ShopData::Type::PrimaryWeapon:
        if (ShopDataPrimaryWeapon* primary = GameManager::playingPrimaryWeapon; primary && mFollower)
          mFollower->Equip(primary->template_(), &primary->playingAttributeSet());
        break;
    }
    // The new weapon shines like an upgraded one.
    OnWeaponUpgrade(shopData);
  }
  if (mGameSceneQuickUpgradeBar) mGameSceneQuickUpgradeBar->Refresh();
}

// The effect appears on whatever shows the weapon: the preview object for a skill, the hero for a
// secondary weapon, the follower for a primary one. It serves both upgrades from the bar and newly
// selected weapons.
void GameScene::OnWeaponUpgrade(ShopData* shopData) {
  if (!shopData) return;
  switch (shopData->type()) {
    case ShopData::Type::SkillWeapon:
      PlayHomeEffect("mainmenu_upgrade", mPreviewSkillWeaponObject ? mPreviewSkillWeaponObject->transform() : nullptr);
      break;
    case ShopData::Type::SecondaryWeapon:
      PlayHomeEffect("mainmenu_upgrade", Player::active() ? Player::active()->transform() : nullptr);
      break;
    case ShopData::Type::PrimaryWeapon:
      PlayHomeEffect("mainmenu_upgrade2", Follower::active() ? Follower::active()->transform() : nullptr);
      break;
  }
}

// The new balance is ignored, because RefreshReddots reads afresh everything the dots depend on.
void GameScene::OnCoinChanged(int32_t) { RefreshReddots(); }

void GameScene::OnGemChanged(int32_t) { RefreshReddots(); }
