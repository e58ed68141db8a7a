#pragma once
// The hidden developer panel for testing on a device: adds coins and gems,
// moves the saved level back or forward, shows the level and the device's
// performance data, toggles a frame-rate overlay and opens the native ad
// debugger and the node debugger. Not a popup: no opening animation, not
// counted among open popups, and its labels are developer texts.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"

class CheatingBox : public engine::Behaviour {
  CC_ROOT(CheatingBox)
  CC_NODE(close)
  CC_ENGINE_COMPONENT(close, Image)
  CC_ENGINE_COMPONENT(close, CanvasGroup)
  CC_COMPONENT(close, CustomButton)
  CC_NODE(grid)
  CC_ENGINE_COMPONENT(grid, GridLayoutGroup)
  CC_NODE(addcoin100)
  CC_ENGINE_COMPONENT(addcoin100, Image)
  CC_ENGINE_COMPONENT(addcoin100, Button)
  CC_NODE(Text)
  CC_ENGINE_COMPONENT(Text, Text)
  CC_NODE(addcoin10000)
  CC_ENGINE_COMPONENT(addcoin10000, Image)
  CC_ENGINE_COMPONENT(addcoin10000, Button)
  CC_NODE(addgem100)
  CC_ENGINE_COMPONENT(addgem100, Image)
  CC_ENGINE_COMPONENT(addgem100, Button)
  CC_NODE(addgem10000)
  CC_ENGINE_COMPONENT(addgem10000, Image)
  CC_ENGINE_COMPONENT(addgem10000, Button)
  CC_NODE(showaddebugger)
  CC_ENGINE_COMPONENT(showaddebugger, Image)
  CC_ENGINE_COMPONENT(showaddebugger, Button)
  CC_NODE(showFrame)
  CC_ENGINE_COMPONENT(showFrame, Image)
  CC_ENGINE_COMPONENT(showFrame, Button)
  CC_NODE(showNodeDebugger)
  CC_ENGINE_COMPONENT(showNodeDebugger, Image)
  CC_ENGINE_COMPONENT(showNodeDebugger, Button)
  CC_NODE(level)
  CC_ENGINE_COMPONENT(level, Text)
  CC_NODE(preLevel)
  CC_ENGINE_COMPONENT(preLevel, Image)
  CC_ENGINE_COMPONENT(preLevel, Button)
  CC_NODE(nextLevel)
  CC_ENGINE_COMPONENT(nextLevel, Image)
  CC_ENGINE_COMPONENT(nextLevel, Button)

 public:
  // The name of the frame-rate overlay under the root canvas.
  static constexpr const char* kFrameOverlayName = "FPS_Cheating";

  // A level jump is stored at once, but the running scene follows only
  // after a reload, which closing then does.
  bool needReloadScene = false;

  // Under the root canvas; nothing (logged) without one.
  static void Create();

  void Awake() override;

  void OnClickAddCoin100();
  void OnClickAddCoin10000();
  void OnClickAddGem100();
  void OnClickAddGem10000();
  void OnClickNextLevel();
  void OnClickPreLevel();
  void OnClickShowAdDebugger();
  void OnClickShowFrame();
  void OnClickShowNodeDebugger();
  void OnClickClose();
  void RefreshLevel();
};
