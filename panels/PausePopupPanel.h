#pragma once
// The popup of the pause button during a level. While it exists the game
// stands still: the time scale is 0 from its creation to its destruction.
// It plays on, hands control to the caller to leave the level, and holds the
// setting controls, which work while paused.
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"
#include "shell/VistaEvent.h"

class PausePopupPanel : public PopupPanel {
  CC_ROOT(PausePopupPanel)
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(frame)
  CC_ENGINE_COMPONENT(frame, Image)
  CC_NODE(SettingElements)
  CC_NODE(Voice)
  CC_ENGINE_COMPONENT(Voice, Image)
  CC_NODE(Image)
  CC_ENGINE_COMPONENT(Image, Image)
  CC_NODE(VoiceToggle)
  CC_ENGINE_COMPONENT(VoiceToggle, Toggle)
  CC_NODE(Background)
  CC_ENGINE_COMPONENT(Background, Image)
  CC_NODE(Checkmark)
  CC_ENGINE_COMPONENT(Checkmark, Image)
  CC_NODE(Music)
  CC_ENGINE_COMPONENT(Music, Image)
  CC_NODE(MusicToggle)
  CC_ENGINE_COMPONENT(MusicToggle, Toggle)
  CC_NODE(Taptic)
  CC_ENGINE_COMPONENT(Taptic, Image)
  CC_NODE(TapticToggle)
  CC_ENGINE_COMPONENT(TapticToggle, Toggle)
  CC_NODE(sensitivity)
  CC_ENGINE_COMPONENT(sensitivity, Image)
  CC_COMPONENT(sensitivity, VistaEvent)
  CC_NODE(sensitivityDot)
  CC_ENGINE_COMPONENT(sensitivityDot, Image)
  CC_NODE(quality)
  CC_ENGINE_COMPONENT(quality, Image)
  CC_ENGINE_COMPONENT(quality, CanvasGroup)
  CC_COMPONENT(quality, CustomButton)
  CC_NODE(qualityLevel)
  CC_ENGINE_COMPONENT(qualityLevel, Text)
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
