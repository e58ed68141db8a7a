// Popups as the game opens them: the opening animation on its two clocks,
// the open-popup count and its event, Close from a button inside the popup,
// and the cover that keeps taps from what lies under it.
#include <gtest/gtest.h>

#include <vector>

#include "UIKitFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Transform;

// A popup with two parts that pop in.
class PartsPopup : public PopupPanel {
 public:
  std::vector<Transform*> popupTransforms() override {
    return {TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "partA")->transform(),
            TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "partB")->transform()};
  }
};

class PopupPanelTest : public UIKitFixture {
 protected:
  // The popup's tree as a template gives it, then the component.
  template <typename P = PopupPanel>
  P* Open(bool frameAsDirectChild = true) {
    GameObject* root = MakeUI("popup", nullptr, {0, 0}, {1080, 1920});
    MakeImage("bg", root, {0, 0}, {1080, 1920});
    GameObject* holder = frameAsDirectChild ? root : MakeUI("holder", root);
    GameObject* frame = MakeUI("frame", holder, {0, 0}, {600, 600});
    MakeUI("partA", frame);
    MakeUI("partB", frame);
    return root->AddComponent<P>();
  }
  static GameObject* Child(PopupPanel* popup, const char* name) {
    return TovUtils::FindGameObjectByNameInAllChildren(popup->gameObject(), name);
  }
  void SetUp() override {
    UIKitFixture::SetUp();
    PopupPanel::onPopupChanged.Add(this, [this](int count) { counts_.push_back(count); });
  }
  std::vector<int> counts_;
};

// The background and window run on unscaled time, the parts on game time,
// so while paused the parts wait at scale zero.
class PopupOpening : public PopupPanelTest, public ::testing::WithParamInterface<float> {};

TEST_P(PopupOpening, BackgroundAndFrameOnUnscaledTimePartsOnGameTime) {
  const float timeScale = GetParam();
  engine::Time::SetTimeScale(timeScale);
  PopupPanel* popup = Open<PartsPopup>();
  auto* bg = Child(popup, "bg")->GetComponent<engine::Image>();
  Transform* frame = Child(popup, "frame")->transform();
  EXPECT_FLOAT_EQ(bg->color().w, 0.3f);
  EXPECT_FLOAT_EQ(frame->localPosition().y, 150);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(bg->color().w, 0.7f);
  EXPECT_FLOAT_EQ(bg->color().x, 0.04f);
  EXPECT_FLOAT_EQ(frame->localPosition().y, 0);
  EXPECT_NEAR(frame->localEulerAngles().x, 0, 1e-3);
  Seconds(0.375f);
  // Part B starts at 0.3 s and is full size at 0.6 s of game time.
  const float expected = timeScale > 0 ? 1.0f : 0.0f;
  EXPECT_FLOAT_EQ(Child(popup, "partA")->transform()->localScale().x, expected);
  EXPECT_FLOAT_EQ(Child(popup, "partB")->transform()->localScale().x, expected);
}

INSTANTIATE_TEST_SUITE_P(
    RunningAndPaused, PopupOpening, ::testing::Values(1.0f, 0.0f), [](const auto& info) -> std::string {
      return info.param == 0 ? "Paused" : info.param < 1 ? "Slow" : info.param > 1 ? "Fast" : "Normal";
    });

TEST_F(PopupPanelTest, AFrameBelowTheRootIsNotAnimated) {
  PopupPanel* popup = Open(false);
  EXPECT_FLOAT_EQ(Child(popup, "frame")->transform()->localPosition().y, 0);
}

TEST_F(PopupPanelTest, OpeningAndClosingCountsWithCloseHandlersFirst) {
  PopupPanel* first = Open();
  Open();
  EXPECT_EQ(counts_, (std::vector<int>{1, 2}));
  bool closedWhileAlive = false;
  first->onClose.Add(this, [&] { closedWhileAlive = PopupPanel::sPopupCount == 2 && first->gameObject()->alive(); });
  first->Close();
  EXPECT_TRUE(closedWhileAlive);
  EXPECT_EQ(PopupPanel::sPopupCount, 2);
  Frames(1);
  EXPECT_EQ(counts_, (std::vector<int>{1, 2, 1}));
}

TEST_F(PopupPanelTest, ThePopupsCoverTakesTheTapMeantForAButtonUnderIt) {
  engine::Image* under = MakeImage("play", nullptr, {0, 0}, {200, 100});
  auto* button = under->gameObject()->AddComponent<CustomButton>();
  button->graphic = under;
  int clicks = 0;
  button->onClick.Add(this, [&] { ++clicks; });
  PopupPanel* popup = Open();
  Input::Tap(CentreOf(under->gameObject()));
  Frames(1);
  EXPECT_EQ(clicks, 0);
  popup->Close();
  Frames(1);
  Input::Tap(CentreOf(under->gameObject()));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PopupPanelTest, AButtonInsideClosesItsPopupSafely) {
  PopupPanel* popup = Open();
  engine::Image* closeImage = MakeImage("close", Child(popup, "frame"), {200, 200}, {80, 80});
  auto* close = closeImage->gameObject()->AddComponent<CustomButton>();
  close->graphic = closeImage;
  close->onClick.Add(popup, [popup] { popup->Close(); });
  const engine::Ref<GameObject> popupObject = popup->gameObject();
  Seconds(0.5f);
  ASSERT_TRUE(Input::Click(closeImage->gameObject()));
  Frames(2);
  EXPECT_FALSE(popupObject);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1003"));
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
