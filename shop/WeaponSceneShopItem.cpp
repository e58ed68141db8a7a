/*
 * Draws the panel from one held weapon pointer and turns taps into payments on it. SetShopData
 * subscribes to the weapon and marks the panel dirty; Update turns that mark into one
 * RefreshState, which picks the locked, for-sale or owned view. Taps redraw nothing themselves:
 * they pay and call the weapon, whose onUpgraded and onGetted events come back here, mark the
 * panel dirty and go on to its own listeners. Balance and watched-video broadcasts mark it dirty
 * too. Awake must have bound the nodes before a weapon is taken, which is why the drawing code
 * uses the node accessors without null checks.
 */
#include "shop/WeaponSceneShopItem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/AttributeSet.h"
#include "data/IShopManager.h"
#include "data/ScreenLocalizer.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/AttributeType.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "shell/GuideFinger.h"
#include "panels/CurrencyGetfreeBox.h"
#include "shell/LoadingScene.h"
#include "shell/SampleSound2D.h"
#include "shell/Tips.h"
#include "shell/TovUtils.h"
#include "shop/WeaponBreakDisplayPanel.h"

namespace {

constexpr int32_t kStarCount = 5;
// The level table counts stars in halves, so five stars hold the values 0 to 10.
constexpr int32_t kMaxHalfStars = 2 * kStarCount;
const engine::Color kShortColour(1, 0, 0, 1);
// Gap between the lock icon and the centred unlock text.
constexpr float kLockIconGap = 40;

// The cast to unsigned char is needed because std::tolower is undefined for negative char values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// On a break step the next level is paid in gems instead of coins. A weapon at level 10 with
// breakLevel 10 stands on one; at level 9 it does not. Without a level row the answer is false, so
// the weapon counts as an ordinary upgrade.
bool IsBreakStep(const ShopData& weapon) {
  const RowRef<WeaponLevelTemplate> row = weapon.currentLevelTemplate();
  return row && row->level == row->breakLevel;
}

// The format gets the type name as {0} and the weapon's key as {1}.
std::string Reason(const char* format, const ShopData& weapon) {
  return engine::Format(format, ShopData::TypeName(weapon.type()), weapon.key());
}

// The popup shows the attributes from before the step beside those after.
void BreakThrough(ShopData& weapon, const std::string& upgradeType) {
  // Filled from the current level's row ahead of Upgrade; read afterwards, it would hold the new
  // level's figures and the popup would compare the step with itself. It is released only once the
  // popup has been created from it.
  AttributeSet before;
  weapon.InitAttributeSet(before, weapon.currentLevelTemplate());
  weapon.Upgrade(upgradeType);
  WeaponBreakDisplayPanel::Create(before, weapon);
  before.Release();
  SampleSound2D::PlayEffect("1005");
}

// For an owned weapon below its maximum level exactly one of these two holds, so a coin upgrade
// can never pass for a break or the other way round.
bool CanBreak(const ShopData& weapon) { return weapon.getted() && !weapon.isMaxLevel() && IsBreakStep(weapon); }
bool CanUpgrade(const ShopData& weapon) { return weapon.getted() && !weapon.isMaxLevel() && !IsBreakStep(weapon); }

}  // namespace

WeaponSceneShopItem* WeaponSceneShopItem::Create(engine::Transform* parent) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/WeaponSceneShopItem", parent);
  if (!object) return nullptr;
  WeaponSceneShopItem* item = object->AddComponent<WeaponSceneShopItem>();
  // mBound is read straight after AddComponent, so this relies on Awake having run by then.
  return item->mBound ? item : nullptr;
}

// The single stars below ccstars are not part of this test; ShowStars checks for those itself.
bool WeaponSceneShopItem::HasBoundNodes() {
  for (engine::GameObject* node :
       {ccqualityBg(), ccqualityName(), ccstars(), ccdecsNode(), ccattDesc1(), ccattDesc2(), ccbuyNode(), ccgemBuy(),
        ccgemBuyPrice(), ccadsBuy(), ccadsBuyTimes(), cccontrolNode(), ccupgrade(), ccgoldUpgradePrice(), ccdiscount(),
        ccgoldUpgradeDiscount(), ccupgradeGetfree(), ccupgradeGetfreeCountdown(), ccbreak(), ccgemBreakPrice(),
        ccbreakGetfree(), ccbreakGetfreeCountdown(), ccequip(), cclockNode(), cclockIcon(), ccunlockDesc(), ccunlock()})
    if (!node) return false;
  return ccgemBuy_CustomButton() && ccadsBuy_CustomButton() && ccupgrade_CustomButton() &&
         ccupgradeGetfree_CustomButton() && ccbreak_CustomButton() && ccbreakGetfree_CustomButton() &&
         ccequip_CustomButton() && ccunlock_CustomButton() && ccqualityBg_Image() && ccqualityName_Text() &&
         ccattDesc1_Text() && ccattDesc2_Text() && ccgemBuyPrice_Text() && ccadsBuyTimes_Text() &&
         ccgoldUpgradePrice_Text() && ccgoldUpgradeDiscount_Text() && ccupgradeGetfreeCountdown_Image() &&
         ccgemBreakPrice_Text() && ccbreakGetfreeCountdown_Image() && ccunlockDesc_Text();
}

void WeaponSceneShopItem::Awake() {
  // Inactive views included: each shows once its weapon's state needs it.
  ScreenLocalizer::LocalizeHiddenToo(gameObject());
  // Leaving here keeps mBound false, so SetShopData refuses every weapon and Update has nothing to
  // draw.
  if (!HasBoundNodes()) {
    engine::Log::Error("shop item panel '{}' lacks its bound nodes; it shows nothing", name());
    return;
  }
  mBound = true;
  ccequip_CustomButton()->onClick.Add(this, [this] { OnClickUse(); });
  ccupgrade_CustomButton()->onClick.Add(this, [this] { OnClickUpgrade(); });
  ccupgradeGetfree_CustomButton()->onClick.Add(this, [this] { OnClickGetfreeUpgrade(); });
  ccbreak_CustomButton()->onClick.Add(this, [this] { OnClickBreak(); });
  ccbreakGetfree_CustomButton()->onClick.Add(this, [this] { OnClickGetfreeBreak(); });
  ccunlock_CustomButton()->onClick.Add(this, [this] { OnClickGotoUnlock(); });
  ccgemBuy_CustomButton()->onClick.Add(this, [this] { OnClickGemBuy(); });
  ccadsBuy_CustomButton()->onClick.Add(this, [this] { OnClickAdsBuy(); });
  // These three events are static and outlive the panel, unlike its buttons, so OnDestroy has to
  // take the handlers off again.
  IShopManager::onWatchAdsBroadcast.Add(this, [this](ShopData::Type type) { OnWatchAdsBroadcast(type); });
  GameManager::onCoinChanged.Add(this, [this](int32_t count) { OnCoinChanged(count); });
  GameManager::onGemChanged.Add(this, [this](int32_t count) { OnGemChanged(count); });
  // Both countdown images start empty; a level-up hands them to RestartAdCountdown.
  ccbreakGetfreeCountdown_Image()->SetFillAmount(0);
  ccupgradeGetfreeCountdown_Image()->SetFillAmount(0);
}

void WeaponSceneShopItem::OnDestroy() {
  // The weapon and the static events live on after the panel, and their handlers hold this
  // pointer; one left behind would call a destroyed object.
  ReleaseShopData();
  IShopManager::onWatchAdsBroadcast.Remove(this);
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
}

void WeaponSceneShopItem::SetShopData(ShopData* data) {
  // The old weapon is let go first, so setting the same weapon again does not subscribe twice.
  // With null the panel holds no weapon and keeps what it last drew, as Update then skips the
  // redraw.
  ReleaseShopData();
  if (!data || !mBound) return;
  mLastShopData = data;
  data->onUpgraded.Add(this, [this](ShopData* sender) { OnUpgraded(sender); });
  data->onGetted.Add(this, [this](ShopData* sender, const std::string& method) { OnGetted(sender, method); });
  mIsDirty = true;
  // The finger points at the gem button when the shown weapon is one of the three the guide wants
  // bought; OnClickGemBuy compares with the same three.
  if (data == IShopManager::purchasablePrimaryWeapon() || data == IShopManager::purchasableSecondaryWeapon() ||
      data == IShopManager::purchasableSkillWeapon())
    GuideFinger::Show(ccgemBuyTransform());
}

void WeaponSceneShopItem::ReleaseShopData() {
  if (!mLastShopData) return;
  mLastShopData->onUpgraded.Remove(this);
  mLastShopData->onGetted.Remove(this);
  mLastShopData = nullptr;
}

void WeaponSceneShopItem::Update() {
  if (!mIsDirty || !mLastShopData) return;
  // Cleared before the redraw, so a change marked while drawing is kept for the next frame. A mark
  // made while no weapon is set waits for one.
  mIsDirty = false;
  RefreshState();
}

void WeaponSceneShopItem::RefreshState() {
  ShopData& weapon = *mLastShopData;
  if (const RowRef<QualityTemplate> quality = weapon.quality()) {
    ccqualityBg_Image()->SetColor(quality->color);
    ccqualityName_Text()->SetText(quality->description ? quality->description->text : std::string());
  }
  ShowStars();
  // An owned weapon is drawn as owned even while isLocked() holds. Quality and stars are set above
  // this point because the locked view shows them too.
  if (weapon.isLocked() && !weapon.getted()) {
    ShowLocked();
    return;
  }
  SetActive(cclockNode(), false);
  SetActive(ccdecsNode(), true);
  AttributeSet& attributes = weapon.attributeSet();
  const AttributeSlot* attack = attributes.Item(AttributeType::atk);
  // A missing slot empties the text, so that the figure of the weapon shown before does not stay.
  ccattDesc1_Text()->SetText(attack ? attack->descriptionKM() : std::string());
  // Skill weapons show their energy recovery as the second attribute, the other kinds their attack
  // rate.
  const AttributeType second =
      weapon.type() == ShopData::Type::SkillWeapon ? AttributeType::energy_recover : AttributeType::atk_hz;
  const AttributeSlot* secondSlot = attributes.Item(second);
  ccattDesc2_Text()->SetText(secondSlot ? secondSlot->description() : std::string());
  if (weapon.getted())
    ShowOwned();
  else
    ShowForSale();
}

void WeaponSceneShopItem::ShowStars() {
  const RowRef<WeaponLevelTemplate> row = mLastShopData->currentLevelTemplate();
  // A count outside the scale shows its nearest end.
  const int32_t halfStars = std::clamp(row ? row->star : 0, 0, kMaxHalfStars);
  engine::Transform* stars = ccstarsTransform();
  // With 7 half stars, stars 0 to 2 are full, star 3 is half filled and star 4 is empty. A row
  // with 12 is cut to 10 and fills all five; no row fills none.
  for (int32_t i = 0; i < kStarCount && i < stars->childCount(); ++i) {
    engine::Image* star = TovUtils::FindComponent<engine::Image>(stars->GetChild(i)->gameObject(), "star");
    if (!star) continue;
    float fill = 0;
    if (i < halfStars / 2)
      fill = 1;
    else if (i == halfStars / 2 && halfStars % 2 == 1)
      fill = 0.5f;
    star->SetFillAmount(fill);
  }
}

void WeaponSceneShopItem::ShowLocked() {
  SetActive(cclockNode(), true);
  SetActive(cccontrolNode(), false);
  SetActive(ccdecsNode(), false);
  SetActive(ccbuyNode(), false);
  const std::string description = mLastShopData->unlockDescription();
  engine::Text* text = ccunlockDesc_Text();
  // The weapon's own unlock text comes first; only when it is empty is the general text filled
  // with the unlock level.
  text->SetText(description.empty() ? GameManager::GetText("@4005", mLastShopData->unlockLevel()) : description);
  // The width is read after SetText because it depends on the new text. A text 200 wide reaches
  // 100 to the left of the centre, so the icon goes to -140.
  cclockIcon()->rectTransform()->SetAnchoredPosition({-0.5f * text->preferredWidth() - kLockIconGap, 0});
}

void WeaponSceneShopItem::ShowOwned() {
  ShopData& weapon = *mLastShopData;
  SetActive(cccontrolNode(), true);
  SetActive(ccbuyNode(), false);
  // All four level-up buttons go off first, then at most one comes on below, so none stays from
  // the state before. At the maximum level only the equip button is left.
  for (engine::GameObject* node : {ccupgrade(), ccbreak(), ccupgradeGetfree(), ccbreakGetfree()}) SetActive(node, false);
  SetActive(ccequip(), true);
  if (weapon.isMaxLevel()) return;
  // The same figure means gems on a break step and coins otherwise. A balance equal to the cost is
  // enough: at cost 50, 50 shows the paid button and 49 the video one.
  const int32_t cost = weapon.upgradeCost();
  if (IsBreakStep(weapon)) {
    if (GameManager::gem() < cost) {
      SetActive(ccbreakGetfree(), true);
    } else {
      SetActive(ccbreak(), true);
      ccgemBreakPrice_Text()->SetText(GameManager::KM(cost));
    }
    return;
  }
  if (GameManager::coin() < cost) {
    SetActive(ccupgradeGetfree(), true);
    return;
  }
  SetActive(ccupgrade(), true);
  ccgoldUpgradePrice_Text()->SetText(GameManager::KM(cost));
  const AttributeSlot* discount = weapon.attributeSet().Item(AttributeType::upgrade_discount);
  // The value is the share of the price still paid; without a slot it is 1 and the badge is
  // hidden. At 0.85 the float result is just under 15, which rounding makes "-15%" where plain
  // truncation would give 14.
  const float value = discount ? discount->value() : 1;
  if (value < 1) {
    // Rounded half to even, as the cost itself is.
    const int32_t percent = static_cast<int32_t>(std::nearbyint((1 - value) * 100));
    ccgoldUpgradeDiscount_Text()->SetText(engine::Format("-{0}%", percent));
    SetActive(ccdiscount(), true);
  } else {
    SetActive(ccdiscount(), false);
  }
}

void WeaponSceneShopItem::ShowForSale() {
  ShopData& weapon = *mLastShopData;
  SetActive(cccontrolNode(), false);
  SetActive(ccbuyNode(), true);
  // The video and gem offers are independent: a weapon can show both, one or neither, depending on
  // which of its two figures is above zero.
  ccadsBuy()->SetActive(weapon.getAdsTimes() > 0);
  if (weapon.getAdsTimes() > 0)
    ccadsBuyTimes_Text()->SetText(engine::Format("{0}/{1}", weapon.watchAdsTimes(), weapon.getAdsTimes()));
  ccgemBuy()->SetActive(weapon.getGemPrice() > 0);
  if (weapon.getGemPrice() > 0) {
    engine::Text* price = ccgemBuyPrice_Text();
    price->SetText(GameManager::KM(weapon.getGemPrice()));
    // White is set as well as red, since the same text serves one weapon after another. A short
    // balance leaves the button active, and its tap opens the gem box.
    price->SetColor(GameManager::gem() < weapon.getGemPrice() ? kShortColour : engine::Color(1, 1, 1, 1));
  }
}

void WeaponSceneShopItem::SetActive(engine::GameObject* object, bool active) {
  if (object->activeSelf() != active) object->SetActive(active);
}

GameManager::eAdsTag WeaponSceneShopItem::GetAdsTag(const std::string& behaviour) const {
  if (!mLastShopData) return GameManager::eAdsTag::none;
  // "break" with a type name of PrimaryWeapon gives "reward_shop_break_primaryweapon". The tag is
  // looked up by this text, so the enum's entries must keep that lower-case spelling; a name not
  // found gives none.
  const std::string name =
      engine::Format("reward_shop_{0}_{1}", Lower(behaviour), Lower(ShopData::TypeName(mLastShopData->type())));
  const GameManager::eAdsTag* tag = EngineEnumTable(static_cast<GameManager::eAdsTag*>(nullptr)).Find(name);
  return tag ? *tag : GameManager::eAdsTag::none;
}

void WeaponSceneShopItem::SelectLastWeapon() {
  ShopData* weapon = mLastShopData;
  if (!weapon) return;
  // The type decides which manager is asked and which static_cast is valid, so a weapon's type()
  // must match its real class.
  switch (weapon->type()) {
    case ShopData::Type::PrimaryWeapon:
      ShopManagerPrimaryWeapon::Instance()->SetSelected(static_cast<ShopDataPrimaryWeapon*>(weapon));
      break;
    case ShopData::Type::SecondaryWeapon:
      ShopManagerSecondaryWeapon::Instance()->SetSelected(static_cast<ShopDataSecondWeapon*>(weapon));
      break;
    case ShopData::Type::SkillWeapon:
      ShopManagerSkill::Instance()->SetSelected(static_cast<ShopDataSkillWeapon*>(weapon));
      break;
  }
}

// Runs for paid and free level-ups alike, but only while the weapon is the one shown: once another
// is set, a late video reward raises nothing here and restarts no countdown.
void WeaponSceneShopItem::OnUpgraded(ShopData* /*sender*/) {
  mIsDirty = true;
  onUpgrade.Raise();
  ResetAdValidTime();
}

void WeaponSceneShopItem::OnGetted(ShopData* /*sender*/, const std::string& /*method*/) {
  mIsDirty = true;
  // Equipped before onGetted is raised, so its listeners already find the weapon selected.
  SelectLastWeapon();
  onGetted.Raise();
}

void WeaponSceneShopItem::OnClickUse() {
  // The choice has to be made before the scene change is asked for.
  SelectLastWeapon();
  LoadingScene::GotoScene("GameScene", "LoadingScene");
}

void WeaponSceneShopItem::OnClickGotoUnlock() { LoadingScene::GotoScene("GameScene", "LoadingScene"); }

void WeaponSceneShopItem::OnClickUpgrade() {
  ShopData* weapon = mLastShopData;
  if (!weapon || !CanUpgrade(*weapon)) return;
  // Read once ahead of Upgrade, because afterwards the weapon stands at another level with its own
  // cost.
  const int32_t cost = weapon->upgradeCost();
  if (GameManager::coin() < cost) return;
  // The price and what it buys are stored together or not at all.
  const engine::Prefs::Batch purchase;
  GameManager::ReduceCoin(cost, Reason("shop_{0}_{1}_upgrade", *weapon));
  weapon->Upgrade("upgrade");
}

void WeaponSceneShopItem::OnClickBreak() {
  ShopData* weapon = mLastShopData;
  if (!weapon || !CanBreak(*weapon)) return;
  const int32_t cost = weapon->upgradeCost();
  if (GameManager::gem() < cost) return;
  // Held to the end of the function, so the gem payment and the level it buys fall into one batch.
  const engine::Prefs::Batch purchase;
  GameManager::ReduceGem(cost, Reason("shop_{0}_{1}_break", *weapon));
  BreakThrough(*weapon, "break");
}

void WeaponSceneShopItem::OnClickGetfreeUpgrade() {
  ShopData* weapon = mLastShopData;
  if (!weapon || !CanUpgrade(*weapon)) return;
  if (!GameManager::canClickAd()) {
    Tips::Show(GameManager::GetText("@7005"), 500, 32, 2);
    return;
  }
  // The weapon tapped is the one paid, even if another is shown by the
  // time the video ends; the weapons outlive the shop.
  GameManager::PlayRewardsVideoAds(GetAdsTag("upgrade"), [weapon](bool watched) {
    // Checked again because the weapon may have moved on during the video: if coins took it to a
    // break step meanwhile, CanUpgrade is false and no free level is given. The callback does not
    // capture the panel, so it can run after the panel is gone.
    if (watched && CanUpgrade(*weapon)) weapon->Upgrade("upgrade_getfree");
  });
}

void WeaponSceneShopItem::OnClickGetfreeBreak() {
  ShopData* weapon = mLastShopData;
  if (!weapon || !CanBreak(*weapon)) return;
  if (!GameManager::canClickAd()) {
    Tips::Show(GameManager::GetText("@7004"), 500, 32, 2);
    return;
  }
  GameManager::PlayRewardsVideoAds(GetAdsTag("break"), [weapon](bool watched) {
    // Tests CanBreak a second time for the same reason, so one break step is not passed twice.
    if (watched && CanBreak(*weapon)) BreakThrough(*weapon, "break_getfree");
  });
}

void WeaponSceneShopItem::OnClickAdsBuy() {
  ShopData* weapon = mLastShopData;
  if (!weapon || weapon->getted()) return;
  GameManager::PlayRewardsVideoAds(GetAdsTag("buy"), [weapon](bool watched) {
    // Nothing is counted when the weapon was acquired by other means, such as gems, while the
    // video ran.
    if (watched && !weapon->getted()) weapon->WatchAds();
  });
}

void WeaponSceneShopItem::OnClickGemBuy() {
  ShopData* weapon = mLastShopData;
  if (!weapon || weapon->getted()) return;
  // The finger goes and the guide step counts as completed on the tap itself, ahead of the balance
  // check, so this also happens when the gems fall short.
  GuideFinger::Hide();
  if (weapon == IShopManager::purchasablePrimaryWeapon())
    GameManager::SetGuideBuyPrimaryWeaponCompleted(true);
  else if (weapon == IShopManager::purchasableSecondaryWeapon())
    GameManager::SetGuideBuySecondaryWeaponCompleted(true);
  else if (weapon == IShopManager::purchasableSkillWeapon())
    GameManager::SetGuideBuySkillWeaponCompleted(true);
  const int32_t price = weapon->getGemPrice();
  if (GameManager::gem() < price) {
    CurrencyGetfreeBox::ShowGem();
    return;
  }
  const engine::Prefs::Batch purchase;
  GameManager::ReduceGem(price, "shop_buy_" + ShopData::TypeName(weapon->type()) + "_" + weapon->key());
  // Acquiring the weapon leads to OnGetted, which equips it and schedules the redraw.
  weapon->Get("gem");
}

void WeaponSceneShopItem::ResetAdValidTime() {
  // Runs on unscaled time, so the shake plays even while game time is slowed or stopped.
  const auto punch = [](engine::Transform* t) {
    engine::TransformTweens::PunchRotation(t, {0, 0, 10}, 1, 10, 1)->SetTimeBase(engine::TimeBase::Unscaled);
  };
  // Both buttons are restarted whichever is visible, as the level just reached may call for either
  // an upgrade or a break next.
  GameManager::RestartAdCountdown(ccbreakGetfreeCountdown_Image(), ccbreakGetfreeTransform(), punch);
  GameManager::RestartAdCountdown(ccupgradeGetfreeCountdown_Image(), ccupgradeGetfreeTransform(), punch);
  GameManager::ResetAdValidTime();
}

ENGINE_REGISTER_CLASS(WeaponSceneShopItem, engine::Behaviour) {}
