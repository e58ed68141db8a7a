#pragma once
// The weapon shop's bottom panel: the shown weapon's quality, stars and two
// attributes, and what the player can do with it now: go and play while it
// is locked, buy it with videos or gems while it is not owned, upgrade,
// break through or equip it once owned. Every change only marks it dirty;
// it redraws once on the next frame. After each level-up the free (video)
// buttons wait out a short countdown.
#include <string>

#include "data/GameManager.h"
#include "data/ShopData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"

class WeaponSceneShopItem final : public engine::Behaviour {
  CC_NODE(qualityBg)
  CC_ENGINE_COMPONENT(qualityBg, Image)
  CC_NODE(qualityName)
  CC_ENGINE_COMPONENT(qualityName, Text)
  CC_NODE(stars)
  CC_NODE(decsNode)
  CC_NODE(attDesc1)
  CC_ENGINE_COMPONENT(attDesc1, Text)
  CC_NODE(attDesc2)
  CC_ENGINE_COMPONENT(attDesc2, Text)
  CC_NODE(buyNode)
  CC_NODE(gemBuy)
  CC_COMPONENT(gemBuy, CustomButton)
  CC_NODE(gemBuyPrice)
  CC_ENGINE_COMPONENT(gemBuyPrice, Text)
  CC_NODE(adsBuy)
  CC_COMPONENT(adsBuy, CustomButton)
  CC_NODE(adsBuyTimes)
  CC_ENGINE_COMPONENT(adsBuyTimes, Text)
  CC_NODE(controlNode)
  CC_NODE(upgrade)
  CC_COMPONENT(upgrade, CustomButton)
  CC_NODE(goldUpgradePrice)
  CC_ENGINE_COMPONENT(goldUpgradePrice, Text)
  CC_NODE(discount)
  CC_NODE(goldUpgradeDiscount)
  CC_ENGINE_COMPONENT(goldUpgradeDiscount, Text)
  CC_NODE(upgradeGetfree)
  CC_COMPONENT(upgradeGetfree, CustomButton)
  CC_NODE(upgradeGetfreeCountdown)
  CC_ENGINE_COMPONENT(upgradeGetfreeCountdown, Image)
  CC_NODE(break)
  CC_COMPONENT(break, CustomButton)
  CC_NODE(gemBreakPrice)
  CC_ENGINE_COMPONENT(gemBreakPrice, Text)
  CC_NODE(breakGetfree)
  CC_COMPONENT(breakGetfree, CustomButton)
  CC_NODE(breakGetfreeCountdown)
  CC_ENGINE_COMPONENT(breakGetfreeCountdown, Image)
  CC_NODE(equip)
  CC_COMPONENT(equip, CustomButton)
  CC_NODE(lockNode)
  CC_NODE(lockIcon)
  CC_NODE(unlockDesc)
  CC_ENGINE_COMPONENT(unlockDesc, Text)
  CC_NODE(unlock)
  CC_COMPONENT(unlock, CustomButton)

 public:
  // After the shown weapon went up a level, by any payment.
  engine::Event<> onUpgrade;
  // After the shown weapon was acquired (and equipped).
  engine::Event<> onGetted;

  // None (logged) when the template is missing or lacks a bound node.
  static WeaponSceneShopItem* Create(engine::Transform* parent);

  // The weapon lives in its shop manager, which outlives the shop.
  void SetShopData(ShopData* data);
  ShopData* shopData() const { return mLastShopData; }

  // Each tap checks the weapon's state and the balance again: the redraw
  // lags a frame behind, and a stale button must not spend.
  void OnClickUse();
  void OnClickGotoUnlock();
  void OnClickUpgrade();
  void OnClickGetfreeUpgrade();
  void OnClickBreak();
  void OnClickGetfreeBreak();
  void OnClickAdsBuy();
  void OnClickGemBuy();

  void OnUpgraded(ShopData* sender);
  void OnGetted(ShopData* sender, const std::string& method);
  void OnCoinChanged(int32_t) { mIsDirty = true; }
  void OnGemChanged(int32_t) { mIsDirty = true; }
  void OnWatchAdsBroadcast(ShopData::Type) { mIsDirty = true; }

  GameManager::eAdsTag GetAdsTag(const std::string& behaviour) const;
  // The video buttons' countdown, restarted by every level-up.
  void ResetAdValidTime();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool HasBoundNodes();
  void RefreshState();
  void ShowStars();
  void ShowLocked();
  void ShowOwned();
  void ShowForSale();
  void ReleaseShopData();
  void SelectLastWeapon();
  // Changes the active state only when it differs, so layouts are not
  // rebuilt for nothing.
  static void SetActive(engine::GameObject* object, bool active);

  ShopData* mLastShopData = nullptr;
  bool mIsDirty = false;
  bool mBound = false;
};
