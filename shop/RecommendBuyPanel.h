#pragma once
// The reminder after a level played with a weapon on trial: the weapon with
// its last level's attributes and a late no-thanks that plays the
// end-of-level interstitial and goes on to the next level.
#include <vector>

#include "data/ShopData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"
#include "shop/WeaponNameTile.h"

class RecommendBuyPanel final : public PopupPanel {
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(WeaponNameTile)
  CC_COMPONENT(WeaponNameTile, WeaponNameTile)
  CC_NODE(imageNode)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(attributeNode)
  CC_NODE(attrNode)
  CC_NODE(attrNode2)
  CC_NODE(attrNode3)
  CC_NODE(gotoshop)
  CC_COMPONENT(gotoshop, CustomButton)
  CC_NODE(nothanks)
  CC_ENGINE_COMPONENT(nothanks, CanvasGroup)
  CC_COMPONENT(nothanks, CustomButton)

 public:
  static constexpr const char* kTemplate = "UI/Prefabs/RecommendBuyPanel";

  // The weapon that was on trial; it lives in its shop manager.
  ShopData* mShopData = nullptr;

  // Under the popup layer. A reminder that cannot open goes on to the next
  // level at once, so the player is never left on a finished level.
  static void Create(ShopData* shopData);

  void Init(ShopData* shopData);
  // Asks for one interstitial; the reload follows it.
  // The shop opens on this weapon through the loading scene, which removes the popup.
  void OnGotoShop();
  void OnClickNoThanks();

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  bool HasBoundNodes();
  static void GoToNextLevel();

  bool mAnswered = false;
};
