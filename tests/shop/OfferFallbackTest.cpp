// An offer that cannot open (no template, or one without its buttons)
// declines at once, so the level script waiting on it goes on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OfferFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "shell/TovUtils.h"
#include "shop/BatteryUpgradePanel.h"
#include "shop/MechaConfirmPanel.h"

namespace {

struct FallbackCase {
  const char* name;
  // The template the offer finds in place of its own; none for a missing one.
  const char* standInPath;
  std::function<void(std::function<void(bool)>)> create;
};

class OfferFallback : public OfferFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(OfferFallback, DeclinesAtOnceAndLeavesNothingOpen) {
  const FallbackCase c = GetParam();
  const std::string standIn = c.standInPath;
  TovUtils::OverrideResourcesLoad([standIn](const std::string&) -> engine::AnyResource {
    if (standIn.empty()) return {};
    return engine::Resources::Load<engine::Template>(standIn);
  });
  c.create([this](bool answer) { Record(answer); });
  TovUtils::OverrideResourcesLoad(nullptr);
  EXPECT_EQ(answers_, std::vector<bool>{false});
  Frames(1);
  EXPECT_EQ(popupLayer_->transform()->childCount(), 0);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  EXPECT_EQ(VideosShown(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, OfferFallback,
    ::testing::Values(FallbackCase{"TurretWithoutTemplate", "", BatteryUpgradePanel::Create},
                      FallbackCase{"TurretWithoutButtons", "UI/Prefabs/tips", BatteryUpgradePanel::Create},
                      FallbackCase{"MechaWithoutTemplate", "", MechaConfirmPanel::Create},
                      FallbackCase{"MechaWithoutButtons", "UI/Prefabs/tips", MechaConfirmPanel::Create}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
