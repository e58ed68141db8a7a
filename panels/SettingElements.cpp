/*
 * Connects the setting controls to the stored settings. Awake loads the stored values into the
 * switches, the quality label and the dot, and binds the handlers, which then write each change
 * back. On the sensitivity bar the dot itself holds the value during a touch: begin and drag only
 * move it, and the end of the touch turns its position into the number that is stored.
 * mHalfLength, measured once in Awake, is the scale in both directions.
 */
#include "panels/SettingElements.h"

#include <algorithm>
#include <cmath>

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITweens.h"
#include "shell/DevicePerformanceUtil.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"

namespace {
// The dot's margin from each end of the bar.
constexpr float kDotMargin = 30;
// Positions this close to the centre store exactly 0, so the neutral
// setting is easy to hit.
constexpr float kDeadZone = 16;
constexpr float kTintDuration = 0.3f;
const engine::Color kPressedTint{0.6f, 0.6f, 0.6f, 1};
const engine::Color kReleasedTint{0.5f, 0.5f, 0.5f, 1};

// One stop of the quality cycle: a tier, the text key of its label and the tier that a tap leads
// to.
struct QualityStep {
  DevicePerformanceLevel level;
  const char* label;
  DevicePerformanceLevel next;
};
// Each tier named as next needs its own entry here, or StepOf would find nothing for it and the
// cycle would stop there.
constexpr QualityStep kQualityCycle[] = {
    {DevicePerformanceLevel::Auto, "@3007", DevicePerformanceLevel::Low},
    {DevicePerformanceLevel::Low, "@3010", DevicePerformanceLevel::Mid},
    {DevicePerformanceLevel::Mid, "@3009", DevicePerformanceLevel::High},
    {DevicePerformanceLevel::High, "@3008", DevicePerformanceLevel::Auto},
};
// None for a stored value outside the tiers.
const QualityStep* StepOf(DevicePerformanceLevel level) {
  for (const QualityStep& step : kQualityCycle)
    if (step.level == level) return &step;
  return nullptr;
}
}  // namespace

void SettingElements::Awake() {
  if (!ccVoiceToggle() || !ccMusicToggle() || !ccTapticToggle() || !ccsensitivity() || !ccsensitivityDot() ||
      !ccquality() || !ccqualityLevel()) {
    engine::Log::Warning("setting controls '{}' lack a control; they stay inert", name());
    return;
  }
  // A bar 400 wide gives 400 * 0.5 - 30 = 170, so the dot runs from -170 to 170. A bar of 60 gives
  // 0, which the later checks keep from becoming a divisor.
  mHalfLength = ccsensitivity()->rectTransform()->rect().width * 0.5f - kDotMargin;
  if (mHalfLength <= 0) engine::Log::Warning("sensitivity bar of '{}' is too short to set anything", name());
  if (engine::Canvas* canvas = engine::Canvas::Of(gameObject())) mCanvasCamera = canvas->eventCamera();

  // Before the handlers, so opening the block makes no sound or vibration.
  ccVoiceToggle_Toggle()->SetIsOnWithoutNotify(!SampleSound2D::IsSoundEffectMute());
  ccMusicToggle_Toggle()->SetIsOnWithoutNotify(!SampleSound2D::IsBackgroundMute());
  ccTapticToggle_Toggle()->SetIsOnWithoutNotify(GameApplication::Instance()->IsTapticImpactOpened());

  ccVoiceToggle_Toggle()->onValueChanged.Add(this, [this](bool isOn) { OnVoiceToggle(isOn); });
  ccMusicToggle_Toggle()->onValueChanged.Add(this, [this](bool isOn) { OnMusicToggle(isOn); });
  ccTapticToggle_Toggle()->onValueChanged.Add(this, [this](bool isOn) { OnTapticToggle(isOn); });

  VistaEvent* bar = ccsensitivity_VistaEvent();
  bar->onPointerDown.Add(this, [this](engine::PointerEventData& e) { OnTouchSensitivityBegin(e); });
  bar->onDrag.Add(this, [this](engine::PointerEventData& e) { OnDragSensitivity(e); });
  bar->onPointerUp.Add(this, [this](engine::PointerEventData& e) { OnTouchSensitivityEnd(e); });

  ccquality_CustomButton()->onClick.Add(this, [this] { OnClickQuality(); });
  ResetQuality();
  // A stored sensitivity of 0.5 on a half length of 170 puts the dot at 85; a bar without travel
  // keeps it at the centre.
  PlaceDot(mHalfLength > 0 ? mHalfLength * GameManager::sensitivity() : 0);
}

// The switch means sound on while the setting means mute, so the value is negated both here and
// when Awake reads it. The music switch works the same way.
void SettingElements::OnVoiceToggle(bool isOn) {
  SampleSound2D::SetIsSoundEffectMute(!isOn);
  PlaySoundAndTapticImpact();
}

void SettingElements::OnMusicToggle(bool isOn) {
  SampleSound2D::SetIsBackgroundMute(!isOn);
  PlaySoundAndTapticImpact();
}

void SettingElements::OnTapticToggle(bool isOn) {
  // Changed before the feedback is requested, so that request already meets the new setting.
  GameApplication::Instance()->SetIsTapticImpactOpened(isOn);
  PlaySoundAndTapticImpact();
}

void SettingElements::OnClickQuality() {
  // A stored value without an entry in the cycle is left unchanged by a tap.
  if (const QualityStep* step = StepOf(DevicePerformanceUtil::performanceLevel()))
    DevicePerformanceUtil::SetPerformanceLevel(step->next);
  ResetQuality();
}

void SettingElements::ResetQuality() {
  const QualityStep* step = StepOf(DevicePerformanceUtil::performanceLevel());
  // A value outside the cycle is shown with the label of Auto, the first entry.
  ccqualityLevel_Text()->SetText(GameManager::GetText(step ? step->label : kQualityCycle[0].label));
}

void SettingElements::PlaySoundAndTapticImpact() {
  SampleSound2D::PlayEffect("1003");
  GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Medium);
}

void SettingElements::OnTouchSensitivityBegin(engine::PointerEventData& eventData) {
  TintBar(kPressedTint);
  // Moves the dot on the press as well, so a tap without a drag also sets a value.
  OnDragSensitivity(eventData);
}

void SettingElements::OnDragSensitivity(engine::PointerEventData& eventData) {
  if (mHalfLength <= 0) return;
  engine::Vector2 local{0, 0};
  // A position that cannot be mapped onto the bar leaves the dot where it was.
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(ccsensitivity()->rectTransform(),
                                                                        eventData.position, mCanvasCamera.Get(), local))
    return;
  // With a half length of 170, a local x of 200 becomes 170 and one of -10 becomes 0, while 16 is
  // just outside the dead zone and is kept.
  float x = std::clamp(local.x, -mHalfLength, mHalfLength);
  if (std::fabs(x) < kDeadZone) x = 0;
  PlaceDot(x);
}

void SettingElements::OnTouchSensitivityEnd(engine::PointerEventData& /*eventData*/) {
  TintBar(kReleasedTint);
  if (mHalfLength <= 0) return;
  // Reverses the placing done in Awake: a dot at 85 on a half length of 170 stores 0.5. The clamp
  // during the drag keeps the result between -1 and 1.
  GameManager::SetSensitivity(ccsensitivityDotTransform()->localPosition().x / mHalfLength);
}

void SettingElements::PlaceDot(float x) { ccsensitivityDotTransform()->SetLocalPosition({x, 0, 0}); }

void SettingElements::TintBar(const engine::Color& color) {
  engine::Image* bar = ccsensitivity_Image();
  // Ends a tint still running, or after a quick tap the press and release tints would both drive
  // the colour.
  engine::Tweens::Kill(bar);
  // Unscaled, because the pause popup shows these controls while the time scale is 0.
  engine::UITweens::Tint(bar, color, kTintDuration)->SetTimeBase(engine::TimeBase::Unscaled);
}

ENGINE_REGISTER_CLASS(SettingElements, engine::Behaviour) {}
