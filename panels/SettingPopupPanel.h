#pragma once
// The settings popup of the home screen: the setting controls, the version
// line and the rows each edition shows (agreement, privacy and health texts,
// support, quit). While the remote switch "cheating" is on, tapping the
// version line a set number of times and then leaving it for 2 s opens the
// developer panel in its place.
#include <cstdint>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"
#include "shell/VistaUnderLine.h"

class SettingPopupPanel : public PopupPanel {
  CC_ROOT(SettingPopupPanel)
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(frame)
  CC_ENGINE_COMPONENT(frame, Image)
  CC_NODE(SettingElements)
  CC_NODE(funcGrid)
  CC_ENGINE_COMPONENT(funcGrid, GridLayoutGroup)
  CC_NODE(userprivacy)
  CC_ENGINE_COMPONENT(userprivacy, GridLayoutGroup)
  CC_NODE(privacy)
  CC_ENGINE_COMPONENT(privacy, Text)
  CC_COMPONENT(privacy, VistaUnderLine)
  CC_ENGINE_COMPONENT(privacy, CanvasGroup)
  CC_COMPONENT(privacy, CustomButton)
  CC_NODE(user)
  CC_ENGINE_COMPONENT(user, Text)
  CC_COMPONENT(user, VistaUnderLine)
  CC_ENGINE_COMPONENT(user, CanvasGroup)
  CC_COMPONENT(user, CustomButton)
  CC_NODE(healthMsg)
  CC_ENGINE_COMPONENT(healthMsg, Text)
  CC_COMPONENT(healthMsg, VistaUnderLine)
  CC_ENGINE_COMPONENT(healthMsg, CanvasGroup)
  CC_COMPONENT(healthMsg, CustomButton)
  CC_NODE(support)
  CC_NODE(quit)
  CC_ENGINE_COMPONENT(quit, CanvasGroup)
  CC_COMPONENT(quit, CustomButton)
  CC_NODE(image)
  CC_ENGINE_COMPONENT(image, Image)
  CC_NODE(close)
  CC_ENGINE_COMPONENT(close, Image)
  CC_COMPONENT(close, CustomButton)
  CC_NODE(version)
  CC_ENGINE_COMPONENT(version, Text)
  CC_ENGINE_COMPONENT(version, CanvasGroup)
  CC_COMPONENT(version, CustomButton)

 public:
  // Taps on the version line that open the developer panel.
  static constexpr int32_t kShowCheatingTaps = 7;

  // Taps on the version line counted by this popup.
  int32_t mClickVersionTimes = 0;

  // None (logged) when the template cannot be made.
  static SettingPopupPanel* Create(engine::Transform* parent);

  void Awake() override;

  void OnClickVersion();
  void OnClickUser();
  void OnClickPrivacy();
  void OnClickHealthMsg();
  void OnClickQuit();
  // The developer panel replaces this popup.
  void OnShowCheating();

 private:
  void ShowRows();
  // The links an edition shows share their row's width.
  void FitLinksToTheirRow(int links);
  void FitFrameToRows();
};
