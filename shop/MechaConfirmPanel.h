#pragma once
// The offer a mecha makes when the hero reaches it. The first ride of the
// installation is free and cannot be declined; every later one costs a
// rewarded video, or the level goes on on foot.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class MechaConfirmPanel final : public PopupPanel {
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(node)
  CC_NODE(title)
  CC_ENGINE_COMPONENT(title, Image)
  CC_NODE(light)
  CC_ENGINE_COMPONENT(light, Image)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(description)
  CC_ENGINE_COMPONENT(description, Image)
  CC_NODE(getfree)
  CC_ENGINE_COMPONENT(getfree, Image)
  CC_COMPONENT(getfree, CustomButton)
  CC_NODE(Image)
  CC_ENGINE_COMPONENT(Image, Image)
  CC_NODE(nothanks)
  CC_ENGINE_COMPONENT(nothanks, CanvasGroup)
  CC_COMPONENT(nothanks, CustomButton)
  CC_NODE(noadsGet)
  CC_ENGINE_COMPONENT(noadsGet, Image)
  CC_COMPONENT(noadsGet, CustomButton)

 public:
  static constexpr const char* kNoadsGetTimesKey = "mecha_noadsget_times";

  // True: board the mecha. Raised once.
  engine::Event<bool> onConfirm;

  // The free rides taken, stored at once.
  static int32_t noadsGetTimes();
  static void SetNoadsGetTimes(int32_t times);

  // Under the popup layer. A panel that cannot open declines at once, so the
  // waiting level script goes on.
  static void Create(std::function<void(bool)> confirmCallback);

  void OnClickNoadsGet();
  // The buttons wait for the video's answer, so a second tap cannot start a
  // second video; a failed video gives them back.
  void OnClickGetfree();
  void OnClickNoThanks();

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  // Destroys the panel, then raises onConfirm.
  void Answer(bool board);
  std::vector<CustomButton*> buttons();

  bool mAnswered = false;
};
