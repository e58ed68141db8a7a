// A full-screen panel shrinks to the device's safe area when it is made.
#include <gtest/gtest.h>

#include "UIKitFixture.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "shell/ScreenAdapter.h"

namespace {

// The fixture adds nothing of its own. The test sets a safe area, stretches a panel over its
// parent and only then adds the component, because the panel is adjusted during that call.
class ScreenAdapterTest : public UIKitFixture {};

TEST_F(ScreenAdapterTest, AFullScreenPanelTakesTheSafeAreaInsets) {
  engine::DeviceInfo info = engine::Device::Info();
  // The rectangle starts 60 pixels above the bottom edge and ends 88 below the top.
  info.safeArea = engine::Rect{0, 60, static_cast<float>(info.screenWidth),
                               static_cast<float>(info.screenHeight) - 88 - 60};
  engine::Device::Set(info);
  engine::GameObject* panel = MakeUI("panel");
  engine::RectTransform* rt = panel->rectTransform();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  // Taken before the panel shrinks: the expected insets convert screen pixels to panel units by
  // the full height.
  const float w = rt->rect().width, h = rt->rect().height;
  panel->AddComponent<ScreenAdapter>();
  EXPECT_FLOAT_EQ(rt->offsetMin().x, 0);
  EXPECT_NEAR(rt->offsetMin().y, h * 60 / static_cast<float>(info.screenHeight), 1e-3);
  EXPECT_NEAR(rt->offsetMax().y, -h * 88 / static_cast<float>(info.screenHeight), 1e-3);
  EXPECT_FLOAT_EQ(rt->offsetMax().x, -w * 0);
}

}  // namespace
