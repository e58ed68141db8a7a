#pragma once
// A weapon's read-only detail card: quality background, icon, description
// and its main attributes, each with the base value and the talent bonus
// spelled out. It changes nothing and keeps no reference to the weapon.
#include "data/ShopData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class DetailPanel final : public PopupPanel {
  CC_NODE(title)
  CC_ENGINE_COMPONENT(title, Text)
  CC_NODE(qualityBg)
  CC_ENGINE_COMPONENT(qualityBg, Image)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(attDesc1)
  CC_ENGINE_COMPONENT(attDesc1, Text)
  CC_NODE(attDesc2)
  CC_ENGINE_COMPONENT(attDesc2, Text)
  CC_NODE(attDesc3)
  CC_ENGINE_COMPONENT(attDesc3, Text)
  CC_NODE(decsText)
  CC_ENGINE_COMPONENT(decsText, Text)
  CC_NODE(close)
  CC_COMPONENT(close, CustomButton)

 public:
  // Under the root canvas.
  static void Create(ShopData& data);

  void SetDetailInfo(ShopData& data);

  void Awake() override;

 private:
  // The slot's details; empty, and logged, when the set lacks the slot.
  static void ShowDetails(ShopData& data, AttributeType type, engine::Text* line);
};
