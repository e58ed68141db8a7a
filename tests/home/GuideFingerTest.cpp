// The tutorial finger as the home screen uses it: one finger at a time on a
// lifted control, a cover that fades in on unscaled time, and nothing left
// behind however the finger ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "shell/GuideFinger.h"
#include "panels/PanelFixture.h"
#include "shell/TovUtils.h"

namespace hometest {
namespace {

using engine::GameObject;

// Gives the tests bare controls to point at, and ways to see what the finger added to them.
class Finger : public PanelFixture {
 protected:
  // Nothing here adds a canvas or raycaster, so finding them later shows that Show put them there.
  GameObject* Control(const std::string& name) {
    GameObject* control = GameObject::CreateUI(name);
    control->rectTransform()->SetParent(topLayer_->transform(), false);
    return control;
  }
  // Needs both parts. A control with only one of them does not count as lifted.
  static bool Lifted(GameObject* control) {
    return control->GetComponent<engine::Canvas>() && control->GetComponent<engine::GraphicRaycaster>();
  }
  // Searches the whole canvas by name and is null once the cover is gone.
  GameObject* Cover() { return TovUtils::FindGameObjectByName(canvas_.Get(), "cover"); }
};

TEST_F(Finger, ShowLiftsTheControlAndFadesTheCoverOnUnscaledTime) {
  GameObject* control = Control("weapon");
  // Stops scaled time before Show, so a fade tied to it would never leave 0.
  engine::Time::SetTimeScale(0);
  GuideFinger::Show(control->transform());
  ASSERT_TRUE(GuideFinger::sLastGuideFinger);
  EXPECT_EQ(GuideFinger::sLastGuideFinger->transform()->parent(), control->transform());
  ASSERT_TRUE(Lifted(control));
  EXPECT_TRUE(control->GetComponent<engine::Canvas>()->overrideSorting());
  EXPECT_EQ(control->GetComponent<engine::Canvas>()->sortingOrder(), 100);
  GameObject* cover = Cover();
  ASSERT_TRUE(cover);
  EXPECT_FLOAT_EQ(cover->GetComponent<engine::Image>()->color().a, 0.0f);
  Seconds(0.3f);
  Frames(1);
  // The cover ends half transparent, so the screen behind it stays visible.
  EXPECT_FLOAT_EQ(cover->GetComponent<engine::Image>()->color().a, 0.5f);
  EXPECT_FLOAT_EQ(cover->GetComponent<engine::Image>()->color().r, 0.04f);
}

TEST_F(Finger, TheHandTapsOnTheControlOverAndOverByItself) {
  GuideFinger::Show(Control("weapon")->transform());
  ASSERT_TRUE(GuideFinger::sLastGuideFinger);
  engine::Transform* hand = GuideFinger::sLastGuideFinger->transform()->Find("hand");
  ASSERT_TRUE(hand);
  // Frames of 1/64 s through two taps of 0.8 s: the hand comes in, presses
  // and goes back out, each time alike.
  std::vector<engine::Vector3> path;
  // 51 frames of 1/64 s make about 0.797 s, close to one tap of 0.8 s.
  for (int i = 0; i < 2 * 51; ++i) {
    Frames(1);
    path.push_back(hand->localPosition());
  }
  // Looks at the first tap only. Distance is measured from the hand's local origin, its resting
  // place.
  const auto [nearest, farthest] = std::minmax_element(
      path.begin(), path.begin() + 51, [](const auto& a, const auto& b) { return glm::length(a) < glm::length(b); });
  EXPECT_LT(glm::length(*nearest), 0.5f) << "it presses on its resting place";
  EXPECT_GT(glm::length(*farthest), 20.0f) << "and lifts well off it";
  // Compares the same moment of two taps. 51 frames fall about 0.003 s short of a full tap, hence
  // the tolerance.
  EXPECT_LT(glm::distance(path[10], path[10 + 51]), 1.0f) << "the next tap goes the same way";
}

TEST_F(Finger, ASecondShowMovesTheOneFingerAndRestoresTheFirstControl) {
  GameObject* first = Control("weapon");
  GameObject* second = Control("skill");
  GuideFinger::Show(first->transform());
  GuideFinger::Show(second->transform());
  // No frame has run since the second Show, so the first control is restored at once.
  EXPECT_FALSE(Lifted(first));
  EXPECT_FALSE(TovUtils::FindGameObjectByName(first, "finger"));
  EXPECT_TRUE(Lifted(second));
  EXPECT_EQ(GuideFinger::sLastGuideFinger->transform()->parent(), second->transform());
  int covers = 0;
  // Adds 1 for each direct child of the canvas named "cover". A cover left from the first Show
  // would make it 2.
  for (engine::Transform* child : canvas_->transform()->children()) covers += child->gameObject()->name() == "cover";
  EXPECT_EQ(covers, 1);
}

TEST_F(Finger, HideAndTheControlsEndLeaveNothingBehind) {
  GameObject* control = Control("weapon");
  GuideFinger::Show(control->transform());
  GuideFinger::Hide();
  // Everything is checked without running a frame, so Hide must clean up at once.
  EXPECT_FALSE(GuideFinger::sLastGuideFinger);
  EXPECT_FALSE(Lifted(control));
  EXPECT_FALSE(Cover());
  EXPECT_FALSE(TovUtils::FindGameObjectByName(control, "finger"));
  GuideFinger::Hide();  // without a finger: nothing

  GuideFinger::Show(control->transform());
  // The control goes away without Hide. The finger is its child and goes with it, but the cover
  // hangs under the canvas and has to be removed separately.
  engine::Destroy(control);
  // Destruction and the clean-up after it get one frame to finish.
  Frames(1);
  EXPECT_FALSE(GuideFinger::sLastGuideFinger);
  EXPECT_FALSE(Cover());
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace hometest
