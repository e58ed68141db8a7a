#pragma once
// The offer a turret makes when the hero walks up to it: a rewarded video
// upgrades the turret, or the player declines and boards it as it is. The
// panel only asks; the level script swaps and boards in its answer.
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class BatteryUpgradePanel final : public PopupPanel {
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(node)
  CC_NODE(title)
  CC_ENGINE_COMPONENT(title, Image)
  CC_NODE(display)
  CC_NODE(battery)
  CC_NODE(Image)
  CC_ENGINE_COMPONENT(Image, Image)
  CC_NODE(battery2)
  CC_NODE(highLevelBattery)
  CC_ENGINE_COMPONENT(highLevelBattery, Image)
  CC_NODE(desc)
  CC_ENGINE_COMPONENT(desc, Image)
  CC_NODE(power)
  CC_ENGINE_COMPONENT(power, Text)
  CC_ENGINE_COMPONENT(power, Shadow)
  CC_NODE(getfree)
  CC_ENGINE_COMPONENT(getfree, Image)
  CC_ENGINE_COMPONENT(getfree, CanvasGroup)
  CC_COMPONENT(getfree, CustomButton)
  CC_NODE(nothanks)
  CC_ENGINE_COMPONENT(nothanks, CanvasGroup)
  CC_COMPONENT(nothanks, CustomButton)

 public:
  // True: upgrade the turret. Raised at most once.
  engine::Event<bool> onUpgrade;

  // Under the popup layer. A panel that cannot open declines at once, so the
  // waiting level script goes on.
  static void Create(std::function<void(bool)> onUpgrade);

  // The buttons wait for the video's answer, so a second tap cannot start a
  // second video; a failed video gives them back.
  void OnClickGetfree();
  void OnClickClose();

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  void Answer(bool upgrade);
  std::vector<CustomButton*> buttons();

  bool mAnswered = false;
};
