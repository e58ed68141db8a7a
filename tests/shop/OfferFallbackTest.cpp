// An offer that cannot open (no template, or one without its buttons)
// declines at once, so the level script waiting on it goes on; one with no
// answer to give opens nothing and says so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WeaponOfferFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "shell/TovUtils.h"
#include "shop/BatteryUpgradePanel.h"
#include "shop/MechaConfirmPanel.h"
#include "shop/RecommendMaxLevelTrialPanel.h"
#include "shop/RecommendUnlockPanel.h"
#include "shop/WeaponRecommendPanel.h"

namespace {

struct FallbackCase {
  const char* name;
  // The template the offer finds in place of its own; none for a missing one.
  const char* standInPath;
  std::function<void(std::function<void(bool)>)> create;
};

// The offer finds the template at standInPath in place of its own.
void StandIn(const std::string& standInPath) {
  TovUtils::OverrideResourcesLoad([standInPath](const std::string&) -> engine::AnyResource {
    if (standInPath.empty()) return {};
    return engine::Resources::Load<engine::Template>(standInPath);
  });
}

class OfferFallback : public WeaponOfferFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(OfferFallback, DeclinesAtOnceAndLeavesNothingOpen) {
  const FallbackCase c = GetParam();
  StandIn(c.standInPath);
  c.create([this](bool answer) { Record(answer); });
  TovUtils::OverrideResourcesLoad(nullptr);
  EXPECT_EQ(answers_, std::vector<bool>{false});
  Frames(1);
  EXPECT_EQ(popupLayer_->transform()->childCount(), 0);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  EXPECT_EQ(VideosShown(), 0);
}

void MaxLevelTrial(std::function<void(bool)> answer) {
  RecommendMaxLevelTrialPanel::Create(WeaponOfferFixture::Primary(1), std::move(answer));
}

INSTANTIATE_TEST_SUITE_P(
    Offers, OfferFallback,
    ::testing::Values(FallbackCase{"TurretWithoutTemplate", "", BatteryUpgradePanel::Create},
                      FallbackCase{"TurretWithoutButtons", "UI/Prefabs/tips", BatteryUpgradePanel::Create},
                      FallbackCase{"MechaWithoutTemplate", "", MechaConfirmPanel::Create},
                      FallbackCase{"MechaWithoutButtons", "UI/Prefabs/tips", MechaConfirmPanel::Create},
                      FallbackCase{"MaxLevelTrialWithoutTemplate", "", MaxLevelTrial},
                      FallbackCase{"MaxLevelTrialWithoutNodes", "UI/Prefabs/tips", MaxLevelTrial}),
    [](const auto& info) { return std::string(info.param.name); });

// Those without an answer to give open nothing, with an error.
struct SilentCase {
  const char* name;
  const char* standInPath;
  std::function<void()> create;
};

class SilentOfferFallback : public WeaponOfferFixture, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentOfferFallback, OpensNothingAndSaysSo) {
  const SilentCase c = GetParam();
  StandIn(c.standInPath);
  c.create();
  TovUtils::OverrideResourcesLoad(nullptr);
  Frames(1);
  EXPECT_EQ(popupLayer_->transform()->childCount(), 0);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "cannot open"));
}

void TrialOffer() { WeaponRecommendPanel::Create(WeaponOfferFixture::Primary(1), [] { FAIL() << "no trial"; }); }
void Announcement() { RecommendUnlockPanel::Create(WeaponOfferFixture::Primary(1)); }

INSTANTIATE_TEST_SUITE_P(Offers, SilentOfferFallback,
                         ::testing::Values(SilentCase{"TrialWithoutTemplate", "", TrialOffer},
                                           SilentCase{"TrialWithoutNodes", "UI/Prefabs/tips", TrialOffer},
                                           SilentCase{"AnnouncementWithoutTemplate", "", Announcement},
                                           SilentCase{"AnnouncementWithoutNodes", "UI/Prefabs/tips", Announcement}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
