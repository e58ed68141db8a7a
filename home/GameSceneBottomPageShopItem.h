#pragma once
// One row of the bottom page's weapon list: a locked weapon's unlock level,
// an owned weapon's level, two attributes and its next step (coin upgrade,
// gem break-through, or nothing at the last level) with an equip button
// while it is previewed, or an unowned weapon's gem and video prices. A tap
// on the row previews the weapon, a tap on its frame opens its details. The
// list reuses rows for other weapons; every change only marks the row, which
// redraws once on the next frame.
#include <any>
#include <functional>
#include <string>

#include "data/GameManager.h"
#include "data/ShopData.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/IScrollRectSwapperCell.h"
#include "shell/ScrollRectDrag.h"

class GameSceneBottomPageShopItem final : public engine::Behaviour, public IScrollRectSwapperCell {
  CC_NODE(background)
  CC_COMPONENT(background, ScrollRectDrag)
  CC_NODE(selected)
  CC_NODE(qualityBg)
  CC_ENGINE_COMPONENT(qualityBg, Image)
  CC_COMPONENT(qualityBg, ScrollRectDrag)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(equipTips)
  CC_ENGINE_COMPONENT(equipTips, Image)
  CC_NODE(decsNode)
  CC_NODE(name)
  CC_ENGINE_COMPONENT(name, Text)
  CC_NODE(attDesc1)
  CC_ENGINE_COMPONENT(attDesc1, Text)
  CC_NODE(attDesc2)
  CC_ENGINE_COMPONENT(attDesc2, Text)
  CC_NODE(lockNode)
  CC_NODE(unlockDesc)
  CC_ENGINE_COMPONENT(unlockDesc, Text)
  CC_NODE(buyNode)
  CC_NODE(gemBuy)
  CC_COMPONENT(gemBuy, ScrollRectDrag)
  CC_NODE(gemBuyPrice)
  CC_ENGINE_COMPONENT(gemBuyPrice, Text)
  CC_NODE(adsBuy)
  CC_COMPONENT(adsBuy, ScrollRectDrag)
  CC_NODE(adsBuyTimes)
  CC_ENGINE_COMPONENT(adsBuyTimes, Text)
  CC_NODE(controlNode)
  CC_NODE(maxLevel)
  CC_NODE(upgrade)
  CC_COMPONENT(upgrade, ScrollRectDrag)
  CC_NODE(goldUpgradePrice)
  CC_ENGINE_COMPONENT(goldUpgradePrice, Text)
  CC_NODE(discount)
  CC_NODE(goldUpgradeDiscount)
  CC_ENGINE_COMPONENT(goldUpgradeDiscount, Text)
  CC_NODE(break)
  CC_COMPONENT(break, ScrollRectDrag)
  CC_NODE(gemBreakPrice)
  CC_ENGINE_COMPONENT(gemBreakPrice, Text)
  CC_NODE(equip)
  CC_COMPONENT(equip, ScrollRectDrag)

 public:
  static constexpr const char* kTemplate = "UI/Prefabs/GameSceneBottomPageShopItem";

  std::function<void(ShopData::Type, ShopData*)> onPreviewChanged;
  std::function<void(ShopData::Type, ShopData*)> onSelectedChanged;

  // The weapon lives in its shop manager.
  ShopData* mLastShopData = nullptr;
  bool mIsDirty = true;
  bool mIsPreview = true;
  bool mIsSelected = true;

  // Without a parent; none (logged) without the template.
  static GameSceneBottomPageShopItem* Create();

  // The list binds a weapon (a ShopData*) and the row redraws at once.
  void OnCellDataChanged(const std::any& data) override;
  void ResetState();
  void Release();
  bool IsEquiped() const;
  bool IsPreview() const;
  GameManager::eAdsTag GetAdsTag() const;

  // Each checks the weapon's state and the balance at the tap, not the
  // last redraw, so a stale row never spends or grants.
  void OnClickItem();
  void OnClickItemInformation();
  void OnClickEquip();
  void OnClickUpgrade();
  void OnClickBreak();
  void OnClickAdsBuy();
  void OnClickGemBuy();
  void AutoEquip();

  void OnCoinChanged(int32_t) { mIsDirty = true; }
  void OnGemChanged(int32_t) { mIsDirty = true; }
  void OnWatchAdsBroadcast(ShopData::Type) { mIsDirty = true; }
  void OnUpgraded(ShopData*) { mIsDirty = true; }
  void OnGetted(ShopData*, const std::string&) { mIsDirty = true; }
  void OnSelectedWeaponChanged(ShopData* weapon);
  void OnPreviewWeaponChanged(ShopData* weapon);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void SetActive(engine::GameObject* object, bool active);
  bool HasBoundNodes();
  void ShowOwned(ShopData& d);
  void ShowUnowned(ShopData& d);

  bool mBound = false;
};
