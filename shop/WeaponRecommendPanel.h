#pragma once
// The home screen's offer of a weapon the player does not own, shown at its
// last level: a rewarded video plays the coming level with it on trial, or
// the player declines. The panel answers at most once, after a watched video.
#include <functional>
#include <vector>

#include "data/AttributeSlot.h"
#include "data/ShopData.h"
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"
#include "shop/WeaponNameTile.h"

class WeaponRecommendPanel final : public PopupPanel {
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
  CC_NODE(descBox)
  CC_NODE(description)
  CC_ENGINE_COMPONENT(description, Text)
  CC_NODE(getfree)
  CC_COMPONENT(getfree, CustomButton)
  CC_NODE(gotoshop)
  CC_COMPONENT(gotoshop, CustomButton)
  CC_NODE(nothanks)
  CC_ENGINE_COMPONENT(nothanks, CanvasGroup)
  CC_COMPONENT(nothanks, CustomButton)

 public:
  static constexpr const char* kTemplate = "UI/Prefabs/WeaponRecommendPanel";

  // The trial handler: raised once, after a watched video.
  engine::Event<> onTrial;
  // The offered weapon; it lives in its shop manager.
  ShopData* mShopData = nullptr;

  // Under the popup layer; nothing opens (logged) without its template.
  static void Create(ShopData* shopData, std::function<void()> onTrial);

  // What the weapon offers share: the icon drawing the eye, the three rows
  // of the last level's attributes (attack, then fire rate, or energy
  // recovery and energy per kill for a skill), and the decline button that
  // appears after 2 s of game time.
  static void ShowIcon(engine::Image* icon, const ShopData& shopData);
  static void ShowMaxAttributes(ShopData& shopData, engine::GameObject* row, engine::GameObject* row2,
                                engine::GameObject* row3);
  static void SetAttributeNode(ShopData& shopData, engine::GameObject* node, AttributeType type);
  static void PopInLate(engine::Transform* nothanks);

  void Init(ShopData* shopData);
  // The buttons wait for the video's answer.
  void OnClickGetfree();
  // The shop opens on this weapon through the loading scene, which removes the popup.
  void OnGotoShop();
  void OnClickNoThanks();

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  bool HasBoundNodes();

  bool mAnswered = false;
};
