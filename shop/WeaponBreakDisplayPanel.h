#pragma once
// The popup after a break-through, paid or granted: the weapon's icon, its
// new level and cap, and its two main attributes before (as their full
// description) beside after (the bare number). It changes nothing: the
// caller has paid and upgraded before it opens, and it keeps neither set.
#include <vector>

#include "data/AttributeSet.h"
#include "data/ShopData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class WeaponBreakDisplayPanel final : public PopupPanel {
  CC_NODE(title)
  CC_NODE(light)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(detailNode)
  CC_NODE(level)
  CC_ENGINE_COMPONENT(level, Text)
  CC_NODE(levelNext)
  CC_ENGINE_COMPONENT(levelNext, Text)
  CC_NODE(att1)
  CC_ENGINE_COMPONENT(att1, Text)
  CC_NODE(att1Next)
  CC_ENGINE_COMPONENT(att1Next, Text)
  CC_NODE(att2)
  CC_ENGINE_COMPONENT(att2, Text)
  CC_NODE(att2Next)
  CC_ENGINE_COMPONENT(att2Next, Text)
  CC_NODE(confirm)
  CC_COMPONENT(confirm, CustomButton)

 public:
  // Under the popup layer; attributeSetOld holds the weapon's attributes
  // from before the break-through, data is the weapon after it.
  static void Create(const AttributeSet& attributeSetOld, ShopData& data);

  void SetInfo(const AttributeSet& attributeSetOld, ShopData& data);

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  // One row of the table; left empty, and logged, when either set lacks it.
  void ShowAttribute(const AttributeSet& attributeSetOld, ShopData& data, AttributeType type, engine::Text* before,
                     engine::Text* after);
};
