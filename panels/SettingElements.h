#pragma once
// The block of setting controls that the settings and pause popups share:
// sound, music and vibration switches, the quality cycle and the camera
// drag sensitivity. Every change is stored at once and takes effect at once.
// The popup adds it to its child "SettingElements"; it reads the stored
// settings only then.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/VistaEvent.h"

namespace engine {
class Camera;
}

class SettingElements : public engine::Behaviour {
  CC_ROOT(SettingElements)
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

 public:
  // How far the dot may travel either side of the bar's centre; not
  // positive for a bar of 60 units or less, which then stores nothing.
  float mHalfLength = 0;
  // Maps pointer positions onto the bar; none for an overlay canvas.
  engine::Ref<engine::Camera> mCanvasCamera;

  void Awake() override;

  void OnVoiceToggle(bool isOn);
  void OnMusicToggle(bool isOn);
  void OnTapticToggle(bool isOn);
  void OnClickQuality();
  void OnTouchSensitivityBegin(engine::PointerEventData& eventData);
  void OnDragSensitivity(engine::PointerEventData& eventData);
  void OnTouchSensitivityEnd(engine::PointerEventData& eventData);

  // The label of the stored quality choice, not of the tier Auto detected.
  void ResetQuality();
  void PlaySoundAndTapticImpact();

 private:
  void PlaceDot(float x);
  void TintBar(const engine::Color& color);
};
