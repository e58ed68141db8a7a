// A picture of another size than the screen shows the screen as a device of
// that size lays it out: a square stays square, and the screen and its
// layout are as they were once the picture is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "UIFixture.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenPicture.h"

namespace engine {
namespace {

class ScreenPictureTest : public UIFixture {};

// The size of the box the white pixels of the picture span.
Vector2 WhiteSpan(const Texture& picture) {
  int x0 = picture.width(), x1 = -1, y0 = picture.height(), y1 = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.GetPixel(x, y) == Color(1, 1, 1, 1)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  return {static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

TEST_F(ScreenPictureTest, APictureOfAnotherShapeLaysTheScreenOutForItInsteadOfStretchingIt) {
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({720, 1280});
  // A square, and a bar held to the top of the screen.
  Image* square = MakeImage("square", canvas, {0, 0}, {200, 200});
  Image* bar = MakeImage("bar", canvas, {0, 0}, {200, 40});
  bar->rectTransform()->SetAnchorMin({0.5f, 1});
  bar->rectTransform()->SetAnchorMax({0.5f, 1});
  bar->rectTransform()->SetAnchoredPosition({0, -20});
  bar->SetColor(Color(1, 0, 0, 1));
  CanvasUpdateRegistry::Current().Update();
  const Rect squareBefore = square->rectTransform()->rect();
  const Vector2 barBefore = bar->rectTransform()->anchoredPosition();
  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{720, 1600}, std::pair{540, 960}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const std::shared_ptr<Texture> picture = ScreenPicture::Take(width, height);
    // Matched to the width: 200 of 720 units across, and as many down.
    const Vector2 span = WhiteSpan(*picture);
    EXPECT_NEAR(span.x, 200.0f * static_cast<float>(width) / 720, 2);
    EXPECT_NEAR(span.y, span.x, 2);
    // The bar still stands at the picture's top edge.
    const float unit = static_cast<float>(width) / 720;
    EXPECT_EQ(picture->GetPixel(width / 2, static_cast<int>(20 * unit)), Color(1, 0, 0, 1));
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(square->rectTransform()->rect(), squareBefore);
    EXPECT_EQ(bar->rectTransform()->anchoredPosition(), barBefore);
  }
}

}  // namespace
}  // namespace engine
