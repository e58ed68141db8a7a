#pragma once
// The popup of the pause button during a level. While it exists the game
// stands still: the time scale is 0 from its creation to its destruction.
// It plays on, hands control to the caller to leave the level, and holds the
// setting controls, which work while paused.
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class PausePopupPanel : public PopupPanel {
  CC_ROOT(PausePopupPanel)
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(frame)
  CC_ENGINE_COMPONENT(frame, Image)
  CC_NODE(SettingElements)
  CC_NODE(MainPageBtn)
  CC_ENGINE_COMPONENT(MainPageBtn, Image)
  CC_ENGINE_COMPONENT(MainPageBtn, CanvasGroup)
  CC_COMPONENT(MainPageBtn, CustomButton)
  CC_NODE(ContinueBtn)
  CC_ENGINE_COMPONENT(ContinueBtn, Image)
  CC_ENGINE_COMPONENT(ContinueBtn, CanvasGroup)
  CC_COMPONENT(ContinueBtn, CustomButton)

 public:
  // This popup's own handlers of the main-page button.
  engine::Event<> onClickMainMenu;

  // Pauses the game from this call on; gobackCallback runs on each tap of
  // the main-page button. Nothing (logged) when the template cannot be made.
  static void Create(engine::Transform* parent, std::function<void()> gobackCallback);

  void Awake() override;
  void OnDestroy() override;
  // The popup stays and the game stays paused: the handler is expected to
  // leave the scene, which destroys the popup and so restores the time scale.
  void OnMainPage();
};
