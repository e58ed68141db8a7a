/*
 * Shows one weapon in the bottom page's list and handles its preview, equip, upgrade, break and
 * purchase. The list hands a weapon to OnCellDataChanged, which moves the row's handlers from the
 * old weapon to the new one and redraws. Later events mostly just mark the row dirty, and Update
 * redraws it once through ResetState. Purchases check the weapon's state and the balance again
 * before they pay, since the buttons show the state of the last redraw.
 */
#include "home/GameSceneBottomPageShopItem.h"

#include "data/AttributeSet.h"
#include "data/AttributeSlot.h"
#include "data/GameNumbers.h"
#include "data/IShopManager.h"
#include "data/ScreenLocalizer.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopDataSecondWeapon.h"
#include "data/ShopDataSkillWeapon.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/Prefs.h"
#include "panels/CurrencyGetfreeBox.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"
#include "shop/DetailPanel.h"
#include "shop/WeaponBreakDisplayPanel.h"

namespace {

const engine::Color kAffordable{1, 1, 1, 1};
const engine::Color kUnaffordable{1, 0, 0, 1};

// The equipped and the previewed weapon of the weapon's own kind.
ShopData* SelectedOfKind(ShopData::Type type) {
  switch (type) {
    case ShopData::Type::PrimaryWeapon: return ShopManagerPrimaryWeapon::Instance()->selected();
    case ShopData::Type::SecondaryWeapon: return ShopManagerSecondaryWeapon::Instance()->selected();
    case ShopData::Type::SkillWeapon: return ShopManagerSkill::Instance()->selected();
  }
  // Reached only by a value outside the enum. Null never counts as a match, because the callers
  // ask only for a row that has a weapon.
  return nullptr;
}

ShopData* PreviewOfKind(ShopData::Type type) {
  switch (type) {
    case ShopData::Type::PrimaryWeapon: return ShopManagerPrimaryWeapon::Instance()->preview();
    case ShopData::Type::SecondaryWeapon: return ShopManagerSecondaryWeapon::Instance()->preview();
    case ShopData::Type::SkillWeapon: return ShopManagerSkill::Instance()->preview();
  }
  return nullptr;
}

// The casts rely on type() naming the weapon's real class; a class that returned another kind's
// type would be cast wrongly.
void Preview(ShopData& d) {
  switch (d.type()) {
    case ShopData::Type::PrimaryWeapon:
      ShopManagerPrimaryWeapon::Instance()->SetPreview(static_cast<ShopDataPrimaryWeapon*>(&d));
      break;
    case ShopData::Type::SecondaryWeapon:
      ShopManagerSecondaryWeapon::Instance()->SetPreview(static_cast<ShopDataSecondWeapon*>(&d));
      break;
    case ShopData::Type::SkillWeapon:
      ShopManagerSkill::Instance()->SetPreview(static_cast<ShopDataSkillWeapon*>(&d));
      break;
  }
}

void Equip(ShopData& d) {
  switch (d.type()) {
    case ShopData::Type::PrimaryWeapon:
      ShopManagerPrimaryWeapon::Instance()->SetSelected(static_cast<ShopDataPrimaryWeapon*>(&d));
      break;
    case ShopData::Type::SecondaryWeapon:
      ShopManagerSecondaryWeapon::Instance()->SetSelected(static_cast<ShopDataSecondWeapon*>(&d));
      break;
    case ShopData::Type::SkillWeapon:
      ShopManagerSkill::Instance()->SetSelected(static_cast<ShopDataSkillWeapon*>(&d));
      break;
  }
}

// A row at 10/10 is a break step, paid in gems, while 9/10 is a plain upgrade, paid in coins.
// Without a level row it is no break step.
bool IsBreakStep(const ShopData& d) {
  const RowRef<WeaponLevelTemplate> row = d.currentLevelTemplate();
  return row && row->level == row->breakLevel;
}

std::string AttributeDescription(ShopData& d, AttributeType type) {
  const AttributeSlot* slot = d.attributeSet().Item(type);
  // A weapon without this attribute gets an empty line of text.
  return slot ? slot->description() : std::string();
}

void ShowPrice(engine::Text* text, int32_t price, int32_t balance) {
  text->SetText(GameManager::KM(price));
  // A balance equal to the price is enough: 100 against 100 stays white, 99 turns red.
  text->SetColor(balance < price ? kUnaffordable : kAffordable);
}

}  // namespace

// Made without a parent; the bottom page passes the object on to the list that asked for it.
GameSceneBottomPageShopItem* GameSceneBottomPageShopItem::Create() {
  engine::GameObject* object = TovUtils::Instantiate(kTemplate);
  if (!object) {
    engine::Log::Error("shop row not made: '{}' is missing", kTemplate);
    return nullptr;
  }
  return object->AddComponent<GameSceneBottomPageShopItem>();
}

bool GameSceneBottomPageShopItem::HasBoundNodes() {
  // The nodes first: a component is looked up only on a node that exists.
  for (engine::GameObject* node : {ccbackground(), ccselected(), ccqualityBg(), ccicon(), ccequipTips(), ccdecsNode(),
                                   ccname(), ccattDesc1(), ccattDesc2(), cclockNode(), ccunlockDesc(), ccbuyNode(),
                                   ccgemBuy(), ccgemBuyPrice(), ccadsBuy(), ccadsBuyTimes(), cccontrolNode(),
                                   ccmaxLevel(), ccupgrade(), ccgoldUpgradePrice(), ccdiscount(),
                                   ccgoldUpgradeDiscount(), ccbreak(), ccgemBreakPrice(), ccequip()})
    if (!node) return false;
  return ccbackground_ScrollRectDrag() && ccqualityBg_Image() && ccqualityBg_ScrollRectDrag() && ccicon_Image() &&
         ccequipTips_Image() && ccname_Text() && ccattDesc1_Text() && ccattDesc2_Text() && ccunlockDesc_Text() &&
         ccgemBuy_ScrollRectDrag() && ccgemBuyPrice_Text() && ccadsBuy_ScrollRectDrag() && ccadsBuyTimes_Text() &&
         ccupgrade_ScrollRectDrag() && ccgoldUpgradePrice_Text() && ccgoldUpgradeDiscount_Text() &&
         ccbreak_ScrollRectDrag() && ccgemBreakPrice_Text() && ccequip_ScrollRectDrag();
}

void GameSceneBottomPageShopItem::Awake() {
  ScreenLocalizer::Localize(gameObject());
  // An unbound row refuses every weapon in OnCellDataChanged. Its weapon pointer therefore stays
  // null, and the methods that would use the nodes return early.
  mBound = HasBoundNodes();
  if (!mBound) {
    engine::Log::Error("shop row '{}' lacks its nodes; it shows no weapon", name());
    return;
  }
  ccqualityBg_ScrollRectDrag()->onClick.Add(this, [this] { OnClickItemInformation(); });
  ccbackground_ScrollRectDrag()->onClick.Add(this, [this] { OnClickItem(); });
  ccupgrade_ScrollRectDrag()->onClick.Add(this, [this] { OnClickUpgrade(); });
  ccequip_ScrollRectDrag()->onClick.Add(this, [this] { OnClickEquip(); });
  ccbreak_ScrollRectDrag()->onClick.Add(this, [this] { OnClickBreak(); });
  ccadsBuy_ScrollRectDrag()->onClick.Add(this, [this] { OnClickAdsBuy(); });
  ccgemBuy_ScrollRectDrag()->onClick.Add(this, [this] { OnClickGemBuy(); });
  // These events are static and outlive the row, so OnDestroy has to remove each of them by the
  // same key.
  IShopManager::onSelectedChanged.Add(this, [this](ShopData* weapon) { OnSelectedWeaponChanged(weapon); });
  IShopManager::onPreviewChanged.Add(this, [this](ShopData* weapon) { OnPreviewWeaponChanged(weapon); });
  IShopManager::onWatchAdsBroadcast.Add(this, [this](ShopData::Type type) { OnWatchAdsBroadcast(type); });
  GameManager::onCoinChanged.Add(this, [this](int32_t count) { OnCoinChanged(count); });
  GameManager::onGemChanged.Add(this, [this](int32_t count) { OnGemChanged(count); });
}

void GameSceneBottomPageShopItem::OnDestroy() {
  // Drops the handlers on the weapon too, which stays with its manager after the row has gone.
  Release();
  IShopManager::onSelectedChanged.Remove(this);
  IShopManager::onPreviewChanged.Remove(this);
  IShopManager::onWatchAdsBroadcast.Remove(this);
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
}

void GameSceneBottomPageShopItem::Update() {
  // However many events mark the row in a frame, it is redrawn once.
  if (!mIsDirty) return;
  ResetState();
  mIsDirty = false;
}

void GameSceneBottomPageShopItem::OnCellDataChanged(const std::any& data) {
  // The pointer form of any_cast gives null for another type instead of throwing, so wrong data
  // and a null weapon end in the same error below. The row then keeps the weapon it had.
  ShopData* const* weapon = std::any_cast<ShopData*>(&data);
  if (!mBound) return;
  if (!weapon || !*weapon) {
    engine::Log::Error("shop row '{}' was given no weapon", name());
    return;
  }
  // A row can be given another weapon as the list reuses it; without this the old weapon's events
  // would still reach it.
  Release();
  mLastShopData = *weapon;
  mLastShopData->onUpgraded.Add(this, [this](ShopData* sender) { OnUpgraded(sender); });
  mLastShopData->onGetted.Add(this,
                              [this](ShopData* sender, const std::string& method) { OnGetted(sender, method); });
  // The redraw below covers any change that was still waiting.
  mIsDirty = false;
  // The tag depends on the weapon's kind, so it is set after the new weapon is stored.
  ccadsBuy_ScrollRectDrag()->SetAdsTag(GetAdsTag());
  ResetState();
}

void GameSceneBottomPageShopItem::Release() {
  // A second call finds no weapon and does nothing, so both a change of data and OnDestroy may
  // call it.
  if (!mLastShopData) return;
  mLastShopData->onUpgraded.Remove(this);
  mLastShopData->onGetted.Remove(this);
  mLastShopData = nullptr;
}

bool GameSceneBottomPageShopItem::IsEquiped() const {
  // Compares the objects themselves, not their keys, so the row must hold the manager's own
  // instance.
  return mLastShopData && SelectedOfKind(mLastShopData->type()) == mLastShopData;
}

bool GameSceneBottomPageShopItem::IsPreview() const {
  return mLastShopData && PreviewOfKind(mLastShopData->type()) == mLastShopData;
}

GameManager::eAdsTag GameSceneBottomPageShopItem::GetAdsTag() const {
  // A row without a weapon falls in with the skill weapons.
  switch (mLastShopData ? mLastShopData->type() : ShopData::Type::SkillWeapon) {
    case ShopData::Type::PrimaryWeapon: return GameManager::eAdsTag::reward_shop_buy_primaryweapon;
    case ShopData::Type::SecondaryWeapon: return GameManager::eAdsTag::reward_shop_buy_secondaryweapon;
    default: return GameManager::eAdsTag::reward_shop_buy_skillweapon;
  }
}

void GameSceneBottomPageShopItem::SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

void GameSceneBottomPageShopItem::ResetState() {
  if (!mLastShopData) return;
  ShopData& d = *mLastShopData;
  // Both flags record what the row now shows; the manager events compare against them to see
  // whether a redraw is due.
  mIsPreview = IsPreview();
  mIsSelected = IsEquiped();
  // The equipped mark is hidden through its alpha, and its node is not switched off.
  ccequipTips_Image()->SetColor({1, 1, 1, mIsSelected ? 1.0f : 0.0f});
  if (const RowRef<QualityTemplate> quality = d.quality())
    ccqualityBg_Image()->SetSprite(VistaAtlas::GetSprite(quality->shopBg));
  ccicon_Image()->SetSprite(VistaAtlas::GetSprite(d.icon()));
  // Follows SetSprite because the size is taken from the sprite.
  ccicon_Image()->SetNativeSize();
  SetActive(ccselected(), mIsPreview);

  // A locked weapon shows its unlock level and nothing to buy or upgrade. The other nodes are
  // switched off explicitly, as the row may have shown an owned weapon before.
  if (d.isLocked()) {
    SetActive(cclockNode(), true);
    SetActive(cccontrolNode(), false);
    SetActive(ccdecsNode(), false);
    SetActive(ccbuyNode(), false);
    ccunlockDesc_Text()->SetText(GameManager::GetText("@4005", d.unlockLevel()));
    return;
  }
  SetActive(cclockNode(), false);
  if (d.getted())
    ShowOwned(d);
  else
    ShowUnowned(d);
}

void GameSceneBottomPageShopItem::ShowOwned(ShopData& d) {
  const RowRef<WeaponLevelTemplate> row = d.currentLevelTemplate();
  // Level 3 with a break at 10 adds " (3/10)" to the name; without a level row the name stands
  // alone.
  ccname_Text()->SetText(d.name() + (row ? engine::Format(" ({0}/{1})", row->level, row->breakLevel) : std::string()));
  // The second line shows energy recovery for skill weapons and the attack rate for the others.
  const AttributeType second =
      d.type() == ShopData::Type::SkillWeapon ? AttributeType::energy_recover : AttributeType::atk_hz;
  ccattDesc1_Text()->SetText(AttributeDescription(d, AttributeType::atk));
  ccattDesc2_Text()->SetText(AttributeDescription(d, second));
  SetActive(cccontrolNode(), true);
  SetActive(ccdecsNode(), true);
  SetActive(ccbuyNode(), false);
  // The equip button appears only once the row is previewed, so a tap on the row comes before it.
  SetActive(ccequip(), mIsPreview && !mIsSelected);

  // Returns before a cost is asked for, as there is no next level to pay for.
  if (d.isMaxLevel()) {
    SetActive(ccmaxLevel(), true);
    SetActive(ccupgrade(), false);
    SetActive(ccbreak(), false);
    return;
  }
  SetActive(ccmaxLevel(), false);
  // One cost serves both cases: the break step reads it as gems, the plain upgrade as coins.
  const int32_t cost = d.upgradeCost();
  if (IsBreakStep(d)) {
    SetActive(ccupgrade(), false);
    SetActive(ccbreak(), true);
    ShowPrice(ccgemBreakPrice_Text(), cost, GameManager::gem());
    return;
  }
  SetActive(ccupgrade(), true);
  SetActive(ccbreak(), false);
  ShowPrice(ccgoldUpgradePrice_Text(), cost, GameManager::coin());
  const AttributeSlot* discount = d.attributeSet().Item(AttributeType::upgrade_discount);
  // No discount slot counts as a factor of 1, which hides the badge.
  const float v = discount ? discount->value() : 1.0f;
  if (v < 1) {
    // A factor of 0.8 gives (1 - 0.8) * 100, shown as "-20%". Rounding matters, as the float
    // result can fall just under 20.
    ccgoldUpgradeDiscount_Text()->SetText(
        engine::Format("-{0}%", GameNumbers::RoundToInt((1 - v) * 100)));
    SetActive(ccdiscount(), true);
  } else {
    SetActive(ccdiscount(), false);
  }
}

void GameSceneBottomPageShopItem::ShowUnowned(ShopData& d) {
  SetActive(cccontrolNode(), false);
  SetActive(ccdecsNode(), false);
  SetActive(ccbuyNode(), true);
  // Videos and gems are separate ways to get the weapon; each button shows when its count or price
  // is at least 1, so both can stand together. One video watched of three reads "1/3".
  if (d.getAdsTimes() >= 1) {
    ccadsBuyTimes_Text()->SetText(engine::Format("{0}/{1}", d.watchAdsTimes(), d.getAdsTimes()));
    SetActive(ccadsBuy(), true);
  } else {
    SetActive(ccadsBuy(), false);
  }
  if (d.getGemPrice() >= 1) {
    ShowPrice(ccgemBuyPrice_Text(), d.getGemPrice(), GameManager::gem());
    SetActive(ccgemBuy(), true);
  } else {
    SetActive(ccgemBuy(), false);
  }
}

void GameSceneBottomPageShopItem::OnSelectedWeaponChanged(ShopData*) {
  // The event reaches every row, so each checks its own weapon and ignores the argument. Only rows
  // whose equipped mark no longer fits are redrawn.
  if (IsEquiped() != mIsSelected) mIsDirty = true;
}

void GameSceneBottomPageShopItem::OnPreviewWeaponChanged(ShopData*) {
  if (IsPreview() != mIsPreview) mIsDirty = true;
}

void GameSceneBottomPageShopItem::OnClickItem() {
  if (!mLastShopData) return;
  ShopData& d = *mLastShopData;
  // The manager is told before the callback, so a listener that asks it already finds the new
  // preview.
  Preview(d);
  if (onPreviewChanged) onPreviewChanged(d.type(), &d);
}

void GameSceneBottomPageShopItem::OnClickEquip() {
  if (!mLastShopData) return;
  ShopData& d = *mLastShopData;
  // Only a weapon the player owns can be worn.
  if (!d.getted()) return;
  Equip(d);
  if (onSelectedChanged) onSelectedChanged(d.type(), &d);
  SampleSound2D::PlayEffect("1006");
}

void GameSceneBottomPageShopItem::AutoEquip() {
  // Previews first, so that a weapon just obtained is both shown and worn.
  OnClickItem();
  OnClickEquip();
}

void GameSceneBottomPageShopItem::OnClickItemInformation() {
  if (mLastShopData) DetailPanel::Create(*mLastShopData);
}

void GameSceneBottomPageShopItem::OnClickUpgrade() {
  // Set before any check, so the row is redrawn even when the upgrade is refused.
  mIsDirty = true;
  if (!mLastShopData) return;
  ShopData& d = *mLastShopData;
  // A break step is turned away here because its cost is in gems.
  if (!d.getted() || d.isMaxLevel() || IsBreakStep(d)) return;
  const int32_t cost = d.upgradeCost();
  // Too few coins opens the box that offers more, and nothing is spent.
  if (GameManager::coin() < cost) {
    SampleSound2D::PlayEffect("1003");
    CurrencyGetfreeBox::ShowGold();
    return;
  }
  // The price and what it buys are stored together or not at all.
  const engine::Prefs::Batch purchase;
  // The cost was read before the upgrade, so the coins taken are the price of the level being
  // left.
  GameManager::ReduceCoin(cost, engine::Format("shop_{0}_{1}_upgrade", ShopData::TypeName(d.type()), d.key()));
  GameManager::PlayQEXEffect("Bottomframe_upgrade", cciconTransform(), 2);
  SampleSound2D::PlayEffect("1004");
  d.Upgrade("upgrade");
}

void GameSceneBottomPageShopItem::OnClickBreak() {
  mIsDirty = true;
  if (!mLastShopData) return;
  ShopData& d = *mLastShopData;
  // At the last row there is nothing to break through to.
  if (!d.getted() || d.isMaxLevel() || !IsBreakStep(d)) return;
  const int32_t cost = d.upgradeCost();
  if (GameManager::gem() < cost) {
    SampleSound2D::PlayEffect("1003");
    CurrencyGetfreeBox::ShowGem();
    return;
  }
  // Keeps the attributes of the current level, which the upgrade is about to replace, so the panel
  // gets both the old and the new values.
  AttributeSet snapshot;
  d.InitAttributeSet(snapshot, d.currentLevelTemplate());
  {
    // The inner scope ends the batch before the display panel opens.
    const engine::Prefs::Batch purchase;
    GameManager::ReduceGem(cost, engine::Format("shop_{0}_{1}_break", ShopData::TypeName(d.type()), d.key()));
    d.Upgrade("break");
  }
  WeaponBreakDisplayPanel::Create(snapshot, d);
  // The snapshot lives only in this call, so the panel must not hold on to it after Create.
  snapshot.Release();
  SampleSound2D::PlayEffect("1005");
}

void GameSceneBottomPageShopItem::OnClickAdsBuy() {
  if (!mLastShopData) return;
  ShopData* d = mLastShopData;
  if (d->getted() || d->isLocked() || d->getAdsTimes() < 1) return;
  // The answer may come after the row is destroyed, so the callback holds it through a Ref. The
  // weapon is held by plain pointer and has to outlive the video.
  const engine::Ref<GameSceneBottomPageShopItem> self = this;
  GameManager::PlayRewardsVideoAds(GetAdsTag(), [self, d](bool watched) {
    if (!watched) return;
    // The video counts toward its weapon even when the row has gone or
    // shows another weapon by now.
    d->WatchAds();
    GameSceneBottomPageShopItem* row = self.Get();
    // Equips only when this video completed the count and the row still shows the weapon. With
    // three needed, the first two only raise the count.
    if (row && row->mLastShopData == d && d->getted()) row->AutoEquip();
  });
}

void GameSceneBottomPageShopItem::OnClickGemBuy() {
  if (!mLastShopData) return;
  ShopData& d = *mLastShopData;
  // A price under 1 means the weapon is not sold for gems, the same rule that hides the button.
  if (d.getted() || d.isLocked() || d.getGemPrice() < 1) return;
  const int32_t price = d.getGemPrice();
  if (GameManager::gem() < price) {
    CurrencyGetfreeBox::ShowGem();
    return;
  }
  {
    // Paying and getting the weapon share one batch, closed before the weapon is equipped.
    const engine::Prefs::Batch purchase;
    GameManager::ReduceGem(price, "shop_buy_" + ShopData::TypeName(d.type()) + "_" + d.key());
    d.Get("gem");
  }
  // Has to follow Get, since OnClickEquip refuses a weapon that is not owned.
  AutoEquip();
}

ENGINE_REGISTER_CLASS(GameSceneBottomPageShopItem, engine::Behaviour) {}
