#pragma once
// An offer of one weapon at its last level for a rewarded video. For a
// weapon the player owns each row shows the value now beside the last
// level's; for one not owned, the last level's values alone. The opener
// gets exactly one answer: true after a watched video, false on decline.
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

class RecommendMaxLevelTrialPanel final : public PopupPanel {
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(title)
  CC_NODE(titleName)
  CC_ENGINE_COMPONENT(titleName, Text)
  CC_NODE(imageNode)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(attributeNode)
  CC_NODE(attrNode)
  // The level row's, being the first of their names below the panel.
  CC_NODE(attDesc)
  CC_ENGINE_COMPONENT(attDesc, Text)
  CC_NODE(maxDesc)
  CC_ENGINE_COMPONENT(maxDesc, Text)
  CC_NODE(attrNode2)
  CC_NODE(attrNode3)
  CC_NODE(attrNode4)
  CC_NODE(descBox)
  CC_NODE(description)
  CC_ENGINE_COMPONENT(description, Text)
  CC_NODE(getfree)
  CC_COMPONENT(getfree, CustomButton)
  CC_NODE(nothanks)
  CC_ENGINE_COMPONENT(nothanks, CanvasGroup)
  CC_COMPONENT(nothanks, CustomButton)

 public:
  static constexpr const char* kTemplate = "UI/Prefabs/RecommendMaxLevelTrialPanel";

  // True: the video was watched. Raised once.
  engine::Event<bool> onTrial;
  // The offered weapon; it lives in its shop manager.
  ShopData* mShopData = nullptr;

  // Under the popup layer. A panel that cannot open declines at once.
  static void Create(ShopData* shopData, std::function<void(bool)> onTrial);

  void Init(ShopData* shopData);
  void SetAttributeNode(engine::GameObject* node, AttributeType type);
  // The buttons wait for the video's answer.
  void OnClickGetfree();
  void OnClickNoThanks();

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  bool HasBoundNodes();
  void Answer(bool trial);

  bool mAnswered = false;
};
