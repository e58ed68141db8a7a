// The setting controls inside the pause popup, used as a player would while
// the game is paused: silent opening, switches stored before their click
// feedback, the quality cycle, and the sensitivity bar with its dead zone.
#include <gtest/gtest.h>

#include <cmath>

#include "PanelsFixture.h"
#include "data/GameManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "panels/PausePopupPanel.h"
#include "panels/SettingElements.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"

namespace {

using engine::Input;
using engine::Prefs;
using engine::Vector2;

class SettingElementsTest : public PanelsFixture {
 protected:
  // Gives null when the popup holds no settings block, so the callers assert the result before
  // they use it.
  SettingElements* Open() {
    PausePopupPanel::Create(popupLayer(), nullptr);
    Seconds(0.5f);  // the window has landed
    engine::GameObject* block = Find("SettingElements");
    return block ? block->GetComponent<SettingElements>() : nullptr;
  }
  engine::Toggle* ToggleOf(const char* name) const { return Find(name)->GetComponent<engine::Toggle>(); }
  std::string QualityLabel() const { return Find("qualityLevel")->GetComponent<engine::Text>()->text(); }
  float DotX() const { return Find("sensitivityDot")->transform()->localPosition().x; }
  // The offset is added in screen pixels, which equal canvas units at scale 1, so dx can be
  // compared directly with the dot's local position.
  Vector2 BarPoint(float dx) const { return CentreOf(Find("sensitivity")) + Vector2{dx, 0}; }
  int Vibrations() const { return native_->Count("TapticImpactMedium"); }
};

// The first two flags say muted and the third says on, so a toggle is expected to show the
// opposite of the first two but the third as it stands.
struct StoredSwitches {
  bool effectsMuted, musicMuted, vibrationOn;
};
class SettingElementsOpening : public SettingElementsTest, public testing::WithParamInterface<StoredSwitches> {};

// The switches are stored before the popup opens, because the toggles take their state from them.
// Setting a toggle in code must not count as a tap: sound 1003, the click that a tapped switch
// plays, and both kinds of vibration have to stay absent.
TEST_P(SettingElementsOpening, ShowsTheStoredSwitchesWithoutSoundOrVibration) {
  const StoredSwitches s = GetParam();
  SampleSound2D::SetIsSoundEffectMute(s.effectsMuted);
  SampleSound2D::SetIsBackgroundMute(s.musicMuted);
  GameApplication::Instance()->SetIsTapticImpactOpened(s.vibrationOn);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(ToggleOf("VoiceToggle")->isOn(), !s.effectsMuted);
  EXPECT_EQ(ToggleOf("MusicToggle")->isOn(), !s.musicMuted);
  EXPECT_EQ(ToggleOf("TapticToggle")->isOn(), s.vibrationOn);
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1003"));
  EXPECT_EQ(native_->Count("TapticImpactMedium"), 0);
  EXPECT_EQ(native_->Count("TapticImpactLight"), 0);
}

// Effects and music appear in all four combinations, so a block that swapped the two would fail on
// the last two cases, where they differ.
INSTANTIATE_TEST_SUITE_P(Stored, SettingElementsOpening,
                         testing::Values(StoredSwitches{false, false, true}, StoredSwitches{true, true, false},
                                         StoredSwitches{true, false, true}, StoredSwitches{false, true, false}),
                         [](const auto& info) -> std::string {
                           // The name is built from the flags: {true, false, true} becomes
                           // EffectsOffMusicOnVibrationOn.
                           return std::string(info.param.effectsMuted ? "EffectsOff" : "EffectsOn") +
                                  (info.param.musicMuted ? "MusicOff" : "MusicOn") +
                                  (info.param.vibrationOn ? "VibrationOn" : "VibrationOff");
                         });

// The order of storing and clicking shows in the mute flag of the click itself. Switching off
// stores 1 first, so the click starts muted; switching on stores 0 first, so the click is heard.
TEST_F(SettingElementsTest, SwitchingEffectsOffIsStoredFirstSoItsOwnClickIsSilent) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Tap(Find("VoiceToggle")));
  EXPECT_TRUE(SampleSound2D::IsSoundEffectMute());
  EXPECT_EQ(Prefs::store()->GetInt("IsSoundEffectMute"), 1);
  // A muted effect still counts as playing, so the test checks that the click was started and,
  // separately, that it is silent.
  ASSERT_TRUE(SampleSound2D::IsEffectPlaying("1003"));
  EXPECT_TRUE(SampleSound2D::QueryEffect("1003")->mute);

  ASSERT_TRUE(Tap(Find("VoiceToggle")));
  EXPECT_EQ(Prefs::store()->GetInt("IsSoundEffectMute"), 0);
  ASSERT_TRUE(SampleSound2D::IsEffectPlaying("1003"));
  EXPECT_FALSE(SampleSound2D::QueryEffect("1003")->mute);

  ASSERT_TRUE(Tap(Find("MusicToggle")));
  EXPECT_EQ(Prefs::store()->GetInt("IsBackgroundMute"), 1);
}

// The setting is stored before the feedback is asked for, so the tap that switches vibration off
// finds it off already. The count is a running total: 0 after the first tap and 1 after the
// second.
TEST_F(SettingElementsTest, SwitchingVibrationOffGivesNoVibrationAndOnGivesAMediumOne) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Tap(Find("TapticToggle")));
  EXPECT_FALSE(GameApplication::Instance()->IsTapticImpactOpened());
  EXPECT_EQ(Prefs::store()->GetInt("IsTapticImpactOpened"), 0);
  EXPECT_EQ(Vibrations(), 0);
  ASSERT_TRUE(Tap(Find("TapticToggle")));
  EXPECT_EQ(Prefs::store()->GetInt("IsTapticImpactOpened"), 1);
  EXPECT_EQ(Vibrations(), 1);
}

TEST_F(SettingElementsTest, TheQualityButtonCyclesThroughTheTiersAndAppliesWhilePaused) {
  // Starts the engine on a level other than 0, so that the 0 found after the first tap must come
  // from the tap.
  engine::QualitySettings::SetQualityLevel(2);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(QualityLabel(), GameManager::GetText("@3007"));
  // The stored value goes 0, 1, 2, 3 and back to 0, while the text keys run downwards: 1 shows
  // @3010, 2 shows @3009, 3 shows @3008, and 0, which is Auto, shows @3007.
  const char* labels[] = {"@3010", "@3009", "@3008", "@3007"};
  const int stored[] = {1, 2, 3, 0};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Tap(Find("quality")));
    EXPECT_EQ(Prefs::store()->GetInt("DevicePerformanceLevel"), stored[i]);
    EXPECT_EQ(QualityLabel(), GameManager::GetText(labels[i]));
    // Only the first step looks at the engine's level. The time scale is still 0 after the extra
    // frame, so the level cannot have waited for game time to pass.
    if (i == 0) {
      Frames(1);
      EXPECT_EQ(engine::Time::timeScale(), 0);
      EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);  // Low, applied at once
    }
  }
}

// A stored quality outside the tiers reads as Auto, so a click goes on from Auto.
TEST_F(SettingElementsTest, AStoredQualityOutsideTheTiersShowsAutoAndAClickGoesOnFromIt) {
  // Written straight to the store before the popup opens. Since 7 is read as 0, the tap stores 1
  // and not 8 or a wrapped value.
  Prefs::SetInt("DevicePerformanceLevel", 7);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(QualityLabel(), GameManager::GetText("@3007"));
  ASSERT_TRUE(Tap(Find("quality")));
  EXPECT_EQ(Prefs::store()->GetInt("DevicePerformanceLevel"), 1);
  EXPECT_EQ(QualityLabel(), GameManager::GetText("@3010"));
}

TEST_F(SettingElementsTest, ATapOnTheBarMovesTheDotThereAndTheReleaseStoresIt) {
  SettingElements* block = Open();
  ASSERT_NE(block, nullptr);
  const float half = block->mHalfLength;
  // The dot's travel stops 30 units short of each end of the 560 unit bar, which leaves 250 units
  // on either side of the centre.
  ASSERT_FLOAT_EQ(half, 560 * 0.5f - 30);
  struct Case {
    float dx, dot;
  };
  // Offsets smaller than 16 snap to the centre, while 16 itself counts: 15.9 gives 0, 16 gives 16
  // / 250 = 0.064, and 100 gives 0.4. The first snap follows the tap at 100, so the dot has to
  // travel back to reach 0.
  for (Case c : {Case{100, 100}, Case{15.9f, 0}, Case{-15.9f, 0}, Case{16, 16}, Case{-16, -16}, Case{0, 0},
                 Case{half, half}, Case{-half, -half}}) {
    SCOPED_TRACE(c.dx);
    TapAt(BarPoint(c.dx));
    EXPECT_NEAR(DotX(), c.dot, 1e-3f);
    EXPECT_NEAR(GameManager::sensitivity(), c.dot / half, 1e-5f);
    EXPECT_NEAR(Prefs::store()->GetFloat("sensitivity"), c.dot / half, 1e-5f);
  }
  // Exactly 0 in the dead zone.
  TapAt(BarPoint(8));
  // The default of 1 tells a stored 0 from a missing key, and the comparison is exact because a
  // tiny remainder would still count as a sensitivity.
  EXPECT_EQ(Prefs::store()->GetFloat("sensitivity", 1), 0.0f);
}

// On such a canvas a screen point has to be converted through the camera to reach the bar's own
// units. The camera is in place before the popup opens, and the check on mCanvasCamera makes sure
// that the block has picked it up.
TEST_F(SettingElementsTest, OnACanvasDrawnThroughACameraTheDotFollowsTheFingerToo) {
  engine::GameObject* eye = engine::GameObject::Create("UICamera");
  eye->transform()->SetPosition({0, 0, -10});
  auto* canvas = canvas_->GetComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(eye->AddComponent<engine::Camera>());
  Frames(1);
  SettingElements* block = Open();
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(block->mCanvasCamera);
  // The canvas spans the screen at scale 1, so 100 pixels are 100 units.
  TapAt(BarPoint(100));
  EXPECT_NEAR(DotX(), 100, 0.05f);
  EXPECT_NEAR(GameManager::sensitivity(), 100 / block->mHalfLength, 1e-3f);
}

TEST_F(SettingElementsTest, DraggingPastTheEndsStopsTheDotThereAndStoresOnlyOnRelease) {
  float seen = 0;
  GameManager::onSensitivityChanged.Add(this, [&](float v) { seen = v; });
  SettingElements* block = Open();
  ASSERT_NE(block, nullptr);
  // The drag goes 900 units out, far past the 250 the dot can travel, so the dot stops at the end
  // and the release stores exactly 1 or -1.
  for (float sign : {1.0f, -1.0f}) {
    Input::PressAt(BarPoint(0));
    Frames(1);
    Input::DragTo(BarPoint(sign * 900));
    Frames(1);
    EXPECT_FLOAT_EQ(DotX(), sign * block->mHalfLength);
    // Nothing may be stored yet for this side. In the first round the key may be missing, and in
    // the second it still holds the 1 from the first, so the check asks only that the new end is
    // not there already.
    EXPECT_FALSE(Prefs::HasKey("sensitivity") && Prefs::store()->GetFloat("sensitivity") == sign);
    Input::ReleaseAt(BarPoint(sign * 900));
    Frames(1);
    EXPECT_FLOAT_EQ(Prefs::store()->GetFloat("sensitivity"), sign);
    EXPECT_FLOAT_EQ(seen, sign);
  }
}

// The pause popup holds the time scale at 0, so a colour change that ran on game time would never
// move. After 0.3 seconds the red channel must have reached 0.6 while pressed and 0.5 once
// released.
TEST_F(SettingElementsTest, TheBarGreysOnPressAndReleaseOnUnscaledTime) {
  ASSERT_NE(Open(), nullptr);
  auto* bar = Find("sensitivity")->GetComponent<engine::Image>();
  Input::PressAt(BarPoint(50));
  Frames(1);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(bar->color().x, 0.6f);
  Input::ReleaseAt(BarPoint(50));
  Frames(1);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(bar->color().x, 0.5f);
}

TEST_F(SettingElementsTest, ABarOfSixtyUnitsOrLessStoresNothing) {
  GameManager::SetSensitivity(0.5f);
  engine::GameObject* block = TovUtils::Instantiate("UI/Prefabs/SettingElements", canvas_->transform());
  ASSERT_NE(block, nullptr);
  // With 60 units the half length is 60 * 0.5 - 30 = 0, so an offset cannot be divided by it. The
  // bar is narrowed before the component is added, so the component never meets another width.
  block->transform()->Find("sensitivity")->gameObject()->rectTransform()->SetSizeDelta({60, 40});
  block->AddComponent<SettingElements>();
  Frames(1);
  EXPECT_FLOAT_EQ(DotX(), 0);
  // The point lies on the bar, which reaches 30 units from its centre, and outside the 16 unit
  // dead zone, so only the missing travel can explain that the stored 0.5 stays.
  TapAt(BarPoint(20));
  EXPECT_FLOAT_EQ(DotX(), 0);
  EXPECT_FLOAT_EQ(Prefs::store()->GetFloat("sensitivity"), 0.5f);
  EXPECT_FLOAT_EQ(GameManager::sensitivity(), 0.5f);
}

}  // namespace
