#pragma once
// A self-running overlay that announces a newly unlocked weapon: its name
// and icon, then, 2 s later, the icon flies to the bottom page's tab of the
// weapon's type, where a sound, a heavy vibration and an effect mark its
// arrival, and the overlay removes itself. It is no popup: no buttons, not
// counted among open popups, not to be dismissed.
#include "data/ShopData.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class RecommendUnlockPanel final : public engine::Behaviour {
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(title)
  CC_ENGINE_COMPONENT(title, CanvasGroup)
  CC_NODE(name)
  CC_ENGINE_COMPONENT(name, Text)
  CC_NODE(imageNode)
  CC_ENGINE_COMPONENT(imageNode, CanvasGroup)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)

 public:
  static constexpr const char* kTemplate = "UI/Prefabs/RecommendUnlockPanel";

  // The announced weapon; it lives in its shop manager.
  ShopData* mShopData = nullptr;

  // Under the popup layer; nothing opens (logged) without its template.
  static void Create(ShopData* shopData);
  // The tab the icon flies to: "featureGrid/primaryWeapon", ".../secondWeapon"
  // or ".../skillWeapon".
  static const char* TargetPath(ShopData::Type type);

  void Init(ShopData* shopData);
  // The exit: without its tab on screen the icon flies nowhere, and the
  // overlay goes all the same.
  void OnHide();

  void Awake() override;

 private:
  bool HasBoundNodes();
};
