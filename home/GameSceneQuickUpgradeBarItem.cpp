/*
 * Binds one slot to the selected weapon of its type and turns that weapon's state into one visible
 * step and one tap handler. Events from the weapon, the balances and the attributes set a dirty
 * flag, and Update then redraws through RefreshState. A tap tests the step again, pays or plays a
 * video, and calls Upgrade on the weapon. The weapon's onUpgraded event then comes back to the
 * slot, which marks itself dirty and raises its own event for the bar.
 */
#include "home/GameSceneQuickUpgradeBarItem.h"

#include <cctype>

#include "data/AttributeNotifier.h"
#include "data/AttributeSet.h"
#include "data/IShopManager.h"
#include "data/ScreenLocalizer.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"
#include "shell/GuideFinger.h"
#include "shell/SampleSound2D.h"
#include "shell/Tips.h"
#include "shell/VistaAtlas.h"
#include "shell/VistaMaterial.h"
#include "shop/WeaponBreakDisplayPanel.h"
#include "shop/WeaponScene.h"

namespace {

// The cast to unsigned char matters because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The display shows the attributes from before the step beside those after.
void BreakThrough(ShopData& weapon, const std::string& upgradeType) {
  // The snapshot has to be filled before Upgrade, because afterwards currentLevelTemplate would
  // describe the new level and both sides of the display would match.
  AttributeSet before;
  weapon.InitAttributeSet(before, weapon.currentLevelTemplate());
  weapon.Upgrade(upgradeType);
  WeaponBreakDisplayPanel::Create(before, weapon);
  before.Release();
}

}  // namespace

void GameSceneQuickUpgradeBarItem::Awake() {
  ScreenLocalizer::Localize(gameObject());
  // Unbound, the slot stays blank: it never gets a weapon to draw.
  if (!ccbg() || !cclevel() || !ccbreak() || !ccbreakCost() || !ccupgrade() || !ccupgradeCost() ||
      !ccupgradeGetfree() || !ccupgradeGetfreeCountdown() || !ccbreakGetfree() || !ccbreakGetfreeCountdown() ||
      !ccmaxLevel() || !ccicon() || !ccGameSceneQuickUpgradeBarItem_CustomButton()) {
    engine::Log::Error("upgrade slot '{}' lacks its step nodes or its button; it shows nothing", name());
    return;
  }
  // These static events are keyed by this and their lambdas capture the raw pointer, so each Add
  // here needs its Remove in OnDestroy; otherwise a later coin change would call into a destroyed
  // slot.
  AttributeNotifier::onAttributeChanged.Add(this, [this] { OnAttributeChanged(); });
  GameManager::onCoinChanged.Add(this, [this](int32_t count) { OnCoinChanged(count); });
  GameManager::onGemChanged.Add(this, [this](int32_t count) { OnGemChanged(count); });
  ccbreakGetfreeCountdown_Image()->SetFillAmount(0);
  ccupgradeGetfreeCountdown_Image()->SetFillAmount(0);
  RefreshShopData();
}

void GameSceneQuickUpgradeBarItem::OnDestroy() {
  AttributeNotifier::onAttributeChanged.Remove(this);
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
  Unbind();
}

// Leaves mShopData pointing at the old weapon. That suits both callers: RefreshShopData assigns a
// new one straight after, and OnDestroy is done with it.
void GameSceneQuickUpgradeBarItem::Unbind() {
  if (!mShopData) return;
  mShopData->onUpgraded.Remove(this);
  mShopData->onGetted.Remove(this);
}

// Lets go of the old weapon before choosing the new one. Without that, the slot would keep
// reacting to a weapon it no longer shows, and a rebind to the same weapon would add its handlers
// on top of the existing ones.
void GameSceneQuickUpgradeBarItem::RefreshShopData() {
  Unbind();
  switch (type) {
    case ShopData::Type::PrimaryWeapon: mShopData = ShopManagerPrimaryWeapon::Instance()->selected(); break;
    case ShopData::Type::SecondaryWeapon: mShopData = ShopManagerSecondaryWeapon::Instance()->selected(); break;
    case ShopData::Type::SkillWeapon: mShopData = ShopManagerSkill::Instance()->selected(); break;
  }
  if (mShopData) {
    mShopData->onUpgraded.Add(this, [this](ShopData* sender) { OnUpgraded(sender); });
    mShopData->onGetted.Add(this, [this](ShopData* sender, const std::string& method) { OnGetted(sender, method); });
  } else {
    gameObject()->SetActive(false);
  }
  mIsDirty = true;
}

void GameSceneQuickUpgradeBarItem::Update() {
  if (!mIsDirty || !mShopData) return;
  // Cleared before the redraw, so a change that arrives during RefreshState sets it again and gets
  // its own redraw on the next frame.
  mIsDirty = false;
  RefreshState();
}

// A step is a break-through when the weapon stands exactly on its row's breakLevel: level 10 with
// breakLevel 10 costs gems, level 7 with breakLevel 10 costs coins. Without a row it answers
// false. It dereferences mShopData, so callers must check that first.
bool GameSceneQuickUpgradeBarItem::isBreakStep() const {
  const RowRef<WeaponLevelTemplate> row = mShopData->currentLevelTemplate();
  return row && row->level == row->breakLevel;
}

// Hides all five step nodes, then shows exactly one, and finally picks the tap handler from the
// node that is active. The drawing and the handler therefore cannot disagree. Needs a bound
// weapon, which Update guarantees.
void GameSceneQuickUpgradeBarItem::RefreshState() {
  ShopData* weapon = mShopData;
  for (engine::GameObject* node : {ccbreak(), ccbreakGetfree(), ccupgrade(), ccupgradeGetfree(), ccmaxLevel()})
    node->SetActive(false);
  ccicon_Image()->SetSprite(VistaAtlas::GetSprite(weapon->icon()));
  engine::Image* bg = ccbg_Image();
  // A break-through pulse loops forever, so it has to be stopped before the colour is reset;
  // otherwise it would go on tinting a slot that has since moved to an ordinary step.
  engine::Tweens::Kill(bg);
  bg->SetColor({1, 1, 1, 1});
  bg->SetSprite(VistaAtlas::GetSprite("home_bar_di2"));
  bg->SetMaterial(nullptr);
  const RowRef<WeaponLevelTemplate> row = weapon->currentLevelTemplate();
  // A weapon without a level row is drawn as if it were at its maximum, since there is no level or
  // price to show.
  if (weapon->isMaxLevel() || !row) {
    cclevel_Text()->SetText("");
    ccmaxLevel()->SetActive(true);
  } else {
    const int32_t cost = weapon->upgradeCost();
    cclevel_Text()->SetText(GameManager::GetText("@2007", row->level, row->breakLevel));
    if (isBreakStep()) {
      // The comparison is strict, so an exact balance can pay: with a cost of 50, 50 gems show the
      // paid button and 49 show the free video. Coins below follow the same rule.
      if (GameManager::gem() < cost) {
        ccbreakGetfree()->SetActive(true);
      } else {
        ccbreak()->SetActive(true);
        ccbreakCost_Text()->SetText(GameManager::KM(cost));
      }
      // A due break-through pulses, so the player sees the bigger step.
      bg->SetColor({0.5f, 0.5f, 0.5f, 1});
      bg->SetMaterial(VistaMaterial::highlight());
      // Swings between half grey and white, 0.6 seconds each way, until the Kill at the top of the
      // next redraw ends it.
      engine::UITweens::Tint(bg, {1, 1, 1, 1}, 0.6f)
          ->SetEase(engine::Ease::InOutSine)
          ->SetLoops(-1, engine::LoopType::Yoyo);
      bg->SetSprite(VistaAtlas::GetSprite("home_bar_di4"));
    } else if (GameManager::coin() < cost) {
      ccupgradeGetfree()->SetActive(true);
    } else {
      ccupgrade()->SetActive(true);
      ccupgradeCost_Text()->SetText(GameManager::KM(cost));
    }
  }
  // Every redraw adds a handler, so the previous one must go first. Otherwise a slot that went
  // from a coin upgrade to a break-through would run both handlers on one tap.
  RemoveButtonEvents();
  CustomButton* button = ccGameSceneQuickUpgradeBarItem_CustomButton();
  if (ccbreak()->activeSelf()) button->onClick.Add(this, [this] { OnClickBreak(); });
  else if (ccbreakGetfree()->activeSelf()) button->onClick.Add(this, [this] { OnClickGetfreeBreak(); });
  else if (ccupgrade()->activeSelf()) button->onClick.Add(this, [this] { OnClickUpgrade(); });
  else if (ccupgradeGetfree()->activeSelf()) button->onClick.Add(this, [this] { OnClickGetfreeUpgrade(); });
  else if (ccmaxLevel()->activeSelf()) button->onClick.Add(this, [this] { OnClickMaxLevel(); });
}

void GameSceneQuickUpgradeBarItem::RemoveButtonEvents() {
  ccGameSceneQuickUpgradeBarItem_CustomButton()->onClick.Remove(this);
}

void GameSceneQuickUpgradeBarItem::OnClickUpgrade() {
  ShopData* weapon = mShopData;
  // Set ahead of the checks, so a refused tap also leads to a redraw and the slot catches up with
  // the real state.
  mIsDirty = true;
  if (!weapon || weapon->isMaxLevel() || isBreakStep()) return;
  const int32_t cost = weapon->upgradeCost();
  if (GameManager::coin() < cost) return;
  // Runs before the payment because it asks canUpgradePrimaryWeapon, and spending the coins or
  // raising the level first would change the state that question is asked about.
  CompleteUpgradeGuide();
  SampleSound2D::PlayEffect("1004");
  // The price and what it buys are stored together or not at all.
  const engine::Prefs::Batch purchase;
  GameManager::ReduceCoin(cost, engine::Format("home_{0}_{1}_upgrade", ShopData::TypeName(weapon->type()), weapon->key()));
  weapon->Upgrade("home_upgrade");
}

// Mirrors OnClickUpgrade with gems and the opposite step test, so of the two handlers only one can
// act on a given weapon level.
void GameSceneQuickUpgradeBarItem::OnClickBreak() {
  ShopData* weapon = mShopData;
  mIsDirty = true;
  if (!weapon || weapon->isMaxLevel() || !isBreakStep()) return;
  // Read before the upgrade, since the price belongs to the level the weapon is about to leave.
  const int32_t cost = weapon->upgradeCost();
  if (GameManager::gem() < cost) return;
  CompleteUpgradeGuide();
  {
    // The inner block closes the batch once the gems and the new level are both recorded, before
    // the sound is played.
    const engine::Prefs::Batch purchase;
    GameManager::ReduceGem(cost, engine::Format("home_{0}_{1}_break", ShopData::TypeName(weapon->type()), weapon->key()));
    BreakThrough(*weapon, "home_break");
  }
  SampleSound2D::PlayEffect("1005");
}

void GameSceneQuickUpgradeBarItem::OnClickMaxLevel() {
  if (mShopData) WeaponScene::Enter(*mShopData);
}

void GameSceneQuickUpgradeBarItem::OnClickGetfreeUpgrade() {
  mIsDirty = true;
  if (!mShopData || mShopData->isMaxLevel() || isBreakStep()) return;
  // While the video cooldown runs, the tap only shows a tip and no video is requested.
  if (!GameManager::canClickAd()) {
    Tips::Show(GameManager::GetText("@7005"), 500, 32, 2);
    return;
  }
  PlayGetfree("upgrade", "home_upgrade_getfree", "1004");
}

void GameSceneQuickUpgradeBarItem::OnClickGetfreeBreak() {
  mIsDirty = true;
  if (!mShopData || mShopData->isMaxLevel() || !isBreakStep()) return;
  if (!GameManager::canClickAd()) {
    Tips::Show(GameManager::GetText("@7004"), 500, 32, 2);
    return;
  }
  PlayGetfree("break", "home_break_getfree", "1005");
}

// The behaviour word selects both the ad tag and the reward. The callback captures the weapon and
// the strings but not the slot, so it can run after the slot is gone; a living slot learns of the
// result through the weapon's onUpgraded event.
void GameSceneQuickUpgradeBarItem::PlayGetfree(const std::string& behaviour, const std::string& upgradeType,
                                               const std::string& sound) {
  // The weapons outlive the scene, so a watched video pays even if the
  // slot went while it played.
  ShopData* weapon = mShopData;
  const bool breakThrough = behaviour == "break";
  GameManager::PlayRewardsVideoAds(GetAdsTag(behaviour), [weapon, upgradeType, sound, breakThrough](bool watched) {
    if (!watched) return;
    if (breakThrough)
      BreakThrough(*weapon, upgradeType);
    else
      weapon->Upgrade(upgradeType);
    SampleSound2D::PlayEffect(sound);
  });
}

// Builds the enum entry's name from lower-cased parts, so "break" gives "reward_home_break_"
// followed by the weapon type's name. A name the enum table lacks, or a slot without a weapon,
// yields none.
GameManager::eAdsTag GameSceneQuickUpgradeBarItem::GetAdsTag(const std::string& behaviour) const {
  if (!mShopData) return GameManager::eAdsTag::none;
  const std::string name = engine::Format("reward_home_{0}_{1}", Lower(behaviour), Lower(ShopData::TypeName(mShopData->type())));
  const GameManager::eAdsTag* tag = EngineEnumTable(static_cast<GameManager::eAdsTag*>(nullptr)).Find(name);
  return tag ? *tag : GameManager::eAdsTag::none;
}

// Ends the upgrade guide at most once, and only from the primary weapon's slot. Its callers reach
// it after their own checks have passed, so a refused tap leaves the finger showing.
void GameSceneQuickUpgradeBarItem::CompleteUpgradeGuide() {
  if (type != ShopData::Type::PrimaryWeapon) return;
  if (GameManager::upgradeWeaponCompleted() || !IShopManager::canUpgradePrimaryWeapon()) return;
  GuideFinger::Hide();
  GameManager::SetUpgradeWeaponCompleted(true);
}

// Fires for any upgrade the weapon announces, not just one tapped here. Raising the slot's event
// is what makes the bar restart the cooldown on its slots.
void GameSceneQuickUpgradeBarItem::OnUpgraded(ShopData* sender) {
  mIsDirty = true;
  onUpgrade.Raise(sender);
}

// Restarts both countdowns whichever step is showing, because the next redraw may switch from one
// to the other. The punch runs on unscaled time, so it also plays while the game's time is
// stopped.
void GameSceneQuickUpgradeBarItem::ResetAdValidTime() {
  const auto punch = [](engine::Transform* t) {
    engine::TransformTweens::PunchPosition(t, {8, 0, 0}, 1, 10, 1)->SetTimeBase(engine::TimeBase::Unscaled);
  };
  GameManager::RestartAdCountdown(ccbreakGetfreeCountdown_Image(), ccbreakGetfreeTransform(), punch);
  GameManager::RestartAdCountdown(ccupgradeGetfreeCountdown_Image(), ccupgradeGetfreeTransform(), punch);
  GameManager::ResetAdValidTime();
}

// Exposes type to the template, which is how slots sharing this class end up on different weapon
// kinds.
ENGINE_REGISTER_CLASS(GameSceneQuickUpgradeBarItem, engine::Behaviour) { c.Field("type", &GameSceneQuickUpgradeBarItem::type); }
