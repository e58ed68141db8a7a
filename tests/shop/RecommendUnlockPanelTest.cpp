// The unlock announcement run to its end: the icon flies to the bottom
// page's tab of the weapon's own type, arrives once with sound, vibration
// and effect, and the overlay removes itself; game time paces all but the
// dimming, and a missing tab leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WeaponOfferFixture.h"
#include "engine/core/Time.h"
#include "shell/GameApplication.h"
#include "shell/PopupPanel.h"
#include "shell/SampleSound2D.h"
#include "shop/RecommendUnlockPanel.h"

namespace {

using engine::GameObject;

// Runs the announcement by elapsed seconds and checks what has happened at chosen moments: before
// the arrival, just after it, and once the overlay should be gone. AddTabs builds the tabs that
// the icon can fly to, and it has to run before the flight looks for them; a test that leaves it
// out covers the missing tab. Arrival is seen from outside, by the effect object under a tab, the
// sound and the count of native vibration calls.
class UnlockAnnouncement : public WeaponOfferFixture {
 protected:
  // The bottom page's tab grid, its three tabs apart on the screen.
  void AddTabs() {
    // The name matters, because Tab finds the tabs by the path "featureGrid/" plus their own name.
    GameObject* grid = GameObject::CreateUI("featureGrid");
    grid->rectTransform()->SetParent(canvas_->transform(), false);
    // The tabs stand at -300, 0 and 300, so an icon that flew to the wrong one would miss the
    // position check by far.
    float x = -300;
    for (const char* name : {"primaryWeapon", "secondWeapon", "skillWeapon"}) {
      GameObject* tab = GameObject::CreateUI(name);
      tab->rectTransform()->SetParent(grid->transform(), false);
      tab->rectTransform()->SetAnchoredPosition({x, -800});
      x += 300;
    }
  }
  RecommendUnlockPanel* Open(ShopData* weapon) {
    RecommendUnlockPanel::Create(weapon);
    Frames(1);
    const std::vector<RecommendUnlockPanel*> panels = popupLayer_->GetComponentsInChildren<RecommendUnlockPanel>();
    return panels.empty() ? nullptr : panels.front();
  }
  static GameObject* Tab(const char* name) { return GameObject::Find(std::string("featureGrid/") + name); }
  static bool HasArrivalEffect(const char* tab) { return TovUtils::FindGameObjectByName(Tab(tab), "unlock_get"); }
  int Vibrations() const { return native_->Count("TapticImpactHeavy"); }
};

struct FlightCase {
  const char* name;
  // A function, because the shop data is not there yet when the parameters are built.
  std::function<ShopData*()> weapon;
  const char* tab;
};
class UnlockFlight : public UnlockAnnouncement, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(UnlockFlight, ArrivesOnceAtItsOwnTabAndLeavesNothingBehind) {
  const FlightCase c = GetParam();
  AddTabs();
  RecommendUnlockPanel* panel = Open(c.weapon());
  ASSERT_TRUE(panel);
  // The reference turns false once the object is destroyed, so it can be asked safely at the end,
  // when a plain pointer could not.
  const engine::Ref<GameObject> overlay = panel->gameObject();
  EXPECT_EQ(panel->ccname_Text()->text(), c.weapon()->name());
  EXPECT_EQ(PopupPanel::sPopupCount, 0) << "no popup";

  // The checks close in on the arrival: nothing at 2.55 seconds, everything at 2.65.
  Seconds(2.55f);
  EXPECT_EQ(Vibrations(), 0);
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1047"));
  Seconds(0.1f);
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1047"));
  // All three tabs are looked at, so an effect on a second tab fails as well as one missing from
  // the right tab.
  for (const char* tab : {"primaryWeapon", "secondWeapon", "skillWeapon"})
    EXPECT_EQ(HasArrivalEffect(tab), tab == std::string(c.tab)) << tab;
  const engine::Vector3 arrived = panel->ccimageNodeTransform()->position();
  const engine::Vector3 target = Tab(c.tab)->transform()->position();
  EXPECT_NEAR(arrived.x, target.x, 0.01f);
  EXPECT_NEAR(arrived.y, target.y, 0.01f);

  // At about 3.25 seconds the overlay has gone, and the vibration count is still 1, so its removal
  // did not repeat the arrival.
  Seconds(0.6f);
  EXPECT_FALSE(overlay);
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnlockFlight,
    ::testing::Values(FlightCase{"Primary", [] { return WeaponOfferFixture::Primary(1); }, "primaryWeapon"},
                      FlightCase{"Secondary", [] { return WeaponOfferFixture::Secondary(0); }, "secondWeapon"},
                      FlightCase{"Skill", [] { return WeaponOfferFixture::Skill(0); }, "skillWeapon"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnlockAnnouncement, AStoppedGameHoldsItOnScreenWhileTheDimmingRunsOn) {
  AddTabs();
  RecommendUnlockPanel* panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  engine::Time::SetTimeScale(0);
  // Five seconds is longer than the whole announcement, so if its end ran on wall time the overlay
  // would be gone by now. The dimming must have reached its full 0.65 in the same stretch.
  Seconds(5);
  ASSERT_TRUE(OpenPanel<RecommendUnlockPanel>());
  EXPECT_FLOAT_EQ(panel->ccbg_Image()->color().a, 0.65f);
  EXPECT_FLOAT_EQ(panel->cctitleTransform()->localScale().x, 0) << "the pop-ins wait for the game";
  EXPECT_EQ(Vibrations(), 0);
  engine::Time::SetTimeScale(1);
  // Nearly the whole run is still ahead when game time starts again, hence a wait as long as for a
  // fresh announcement.
  Seconds(3.3f);
  EXPECT_FALSE(OpenPanel<RecommendUnlockPanel>());
  EXPECT_EQ(Vibrations(), 1);
}

// AddTabs is left out here. The icon must stay where it was past the moment of arrival, with no
// vibration and no error, and the overlay must still remove itself on time.
TEST_F(UnlockAnnouncement, WithoutItsTabItFliesNowhereAndStillGoes) {
  const engine::Ref<RecommendUnlockPanel> panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  const engine::Vector3 start = panel->ccimageNodeTransform()->position();
  Seconds(2.7f);
  EXPECT_EQ(panel->ccimageNodeTransform()->position(), start);
  Seconds(0.6f);
  EXPECT_FALSE(panel);
  EXPECT_EQ(Vibrations(), 0);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(UnlockAnnouncement, TheArrivalFollowsTheHapticsSwitch) {
  GameApplication::Instance()->SetIsTapticImpactOpened(false);
  AddTabs();
  ASSERT_TRUE(Open(Skill(0)));
  Seconds(2.7f);
  // The effect proves that the icon did arrive; without this check, zero vibrations could just
  // mean that the flight never ended.
  EXPECT_TRUE(HasArrivalEffect("skillWeapon")) << "it arrived";
  EXPECT_EQ(Vibrations(), 0);
}

}  // namespace
