// The canvases drawn as the screen shows them: sliced and filled images,
// texts, masks, faded groups and the order of canvases, each checked by the
// pixels it must set and those it must leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "UIFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRasterizer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

namespace engine {
namespace {

const Color kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1), kGreen(0, 1, 0, 1), kBlack(0, 0, 0, 1), kWhite(1, 1, 1, 1);

class CanvasRasterizerTest : public UIFixture {
 protected:
  // The screen (1080 x 1920) at full size, black, with the canvases drawn.
  RenderTexture& Draw() {
    Frames(1);  // the UI update places the canvases
    target_ = std::make_shared<RenderTexture>(1080, 1920, 0, TextureFormat::RGBA32);
    target_->Fill(kBlack);
    CanvasRasterizer::Render(*target_);
    return *target_;
  }
  // A texture pixel at a screen point (origin at the bottom left).
  Color At(float x, float y) const {
    return target_->GetPixel(static_cast<int>(x), 1919 - static_cast<int>(y));
  }
  // A 32 x 32 sprite: an 8-pixel red border round a blue centre.
  static std::shared_ptr<const Sprite> FramedSprite() {
    auto sheet = std::make_shared<Texture>(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        sheet->SetPixel(x, y, x < 8 || x >= 24 || y < 8 || y >= 24 ? kRed : kBlue);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "framed";
    sprite->rect = {0, 0, 32, 32};
    sprite->border = {8, 8, 8, 8};
    sprite->texture = sheet;
    return sprite;
  }
  // A sprite of a whole sheet drawn texel by texel; `border` as Sprite's.
  template <typename F>
  static std::shared_ptr<const Sprite> SpriteOf(int w, int h, F texel, Vector4 border = Vector4(0)) {
    auto sheet = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sheet->SetPixel(x, y, texel(x, y));
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "drawn";
    sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    sprite->border = border;
    sprite->texture = sheet;
    return sprite;
  }
  static bool Near(const Color& a, const Color& b, float tolerance = 2.0f / 255) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
  }
  std::shared_ptr<RenderTexture> target_;
};

// Screen centre: (540, 960); an image centred at (0, 0) of 200 x 100 covers
// x 440..640, y 910..1010.
TEST_F(CanvasRasterizerTest, SlicedImagesKeepTheirBordersWhereSimpleOnesStretchThem) {
  Canvas* canvas = MakeCanvas();
  Image* sliced = MakeImage("sliced", canvas, {-300, 0}, {200, 100});
  sliced->SetSprite(FramedSprite());
  sliced->SetType(Image::Type::Sliced);
  Image* simple = MakeImage("simple", canvas, {300, 0}, {200, 100});
  simple->SetSprite(FramedSprite());
  Draw();
  // Sliced, at x 140..340: the border stays 8 pixels wide.
  EXPECT_EQ(At(143, 960), kRed);
  EXPECT_EQ(At(160, 960), kBlue);
  EXPECT_EQ(At(240, 913), kRed);
  EXPECT_EQ(At(240, 930), kBlue);
  EXPECT_EQ(At(336, 1006), kRed);
  // Simple, at x 740..940: the border is stretched to a quarter of the width.
  EXPECT_EQ(At(760, 960), kRed);
  EXPECT_EQ(At(840, 960), kBlue);
  // Nothing outside the rects.
  EXPECT_EQ(At(139, 960), kBlack);
  EXPECT_EQ(At(240, 1011), kBlack);
  EXPECT_EQ(At(540, 960), kBlack);
}

TEST_F(CanvasRasterizerTest, FilledImagesShowTheirFilledPartOnly) {
  Canvas* canvas = MakeCanvas();
  struct Case {
    Image::FillMethod method;
    int origin;
    Vector2 centre;
  };
  // Half of each: the left half, the bottom half, and from the bottom
  // clockwise round the centre (the left half).
  const Case cases[] = {{Image::FillMethod::Horizontal, 0, {-300, 400}},
                        {Image::FillMethod::Vertical, 0, {0, 400}},
                        {Image::FillMethod::Radial360, 0, {300, 400}}};
  for (const Case& c : cases) {
    Image* image = MakeImage("filled", canvas, c.centre, {200, 200});
    image->SetColor(kGreen);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(0.5f);
  }
  Draw();
  // Horizontal at x 140..340, y 1260..1460.
  EXPECT_EQ(At(145, 1360), kGreen);
  EXPECT_EQ(At(235, 1300), kGreen);
  EXPECT_EQ(At(245, 1300), kBlack);
  EXPECT_EQ(At(335, 1360), kBlack);
  // Vertical at x 440..640.
  EXPECT_EQ(At(540, 1265), kGreen);
  EXPECT_EQ(At(540, 1355), kGreen);
  EXPECT_EQ(At(540, 1365), kBlack);
  // Radial at x 740..940: left of the centre line filled, right of it not.
  EXPECT_EQ(At(745, 1265), kGreen);
  EXPECT_EQ(At(835, 1455), kGreen);
  EXPECT_EQ(At(845, 1455), kBlack);
  EXPECT_EQ(At(935, 1265), kBlack);
}

TEST_F(CanvasRasterizerTest, TextsDrawTheirGlyphsInsideTheirRectAndShadowsBehindThem) {
  Canvas* canvas = MakeCanvas();
  GameObject* label = MakeUI("label", canvas, {0, 0}, {400, 120});
  auto* text = label->AddComponent<Text>();
  text->SetText("HI");
  text->SetFontSize(100);
  text->SetAlignment(TextAnchor::MiddleCenter);
  text->SetColor(kWhite);
  auto* shadow = label->AddComponent<Shadow>();
  shadow->SetEffectColor(kRed);
  shadow->SetEffectDistance({6, -6});
  Draw();
  int white = 0, red = 0, outside = 0;
  for (int y = 0; y < 1920; ++y)
    for (int x = 0; x < 1080; ++x) {
      const Color c = target_->GetPixel(x, y);
      if (c == kBlack) continue;
      const bool inRect = x >= 330 && x < 750 && y >= 890 && y < 1040;  // the rect, and the shadow's reach
      if (!inRect) ++outside;
      if (c == kWhite) ++white;
      if (c == kRed) ++red;
    }
  // Two glyphs of about 70 x 73 pixels: thick strokes, many pixels fully covered.
  EXPECT_GT(white, 2000);
  EXPECT_GT(red, 100);
  EXPECT_EQ(outside, 0);
  // The H's left stem at the middle of its height is white; the gap between
  // its stems is black.
  const std::vector<GlyphQuad> glyphs = text->glyphQuads();
  ASSERT_EQ(glyphs.size(), 2u);
  const Rect h = glyphs[0].box;
  EXPECT_EQ(At(540 + h.x + 4, 960 + h.center().y), kWhite);
  EXPECT_EQ(At(540 + h.center().x, 960 + h.y + h.height * 0.8f), kBlack);
}

TEST_F(CanvasRasterizerTest, MasksClipTheirChildrenAndAHiddenMaskGraphicIsNotDrawn) {
  Canvas* canvas = MakeCanvas();
  GameObject* viewport = MakeUI("viewport", canvas, {-250, 0}, {100, 100});
  viewport->AddComponent<RectMask2D>();
  MakeImage("content", viewport, {0, 0}, {300, 300})->SetColor(kRed);
  Image* shape = MakeImage("shape", canvas, {250, 0}, {100, 100});
  shape->SetColor(kBlue);
  shape->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
  MakeImage("inside", shape, {0, 0}, {300, 300})->SetColor(kGreen);
  Draw();
  // RectMask2D at x 240..340: the child shows inside it only.
  EXPECT_EQ(At(245, 960), kRed);
  EXPECT_EQ(At(335, 1005), kRed);
  EXPECT_EQ(At(235, 960), kBlack);
  EXPECT_EQ(At(290, 1015), kBlack);
  // Mask at x 740..840: the child shows inside it, the mask's own blue never.
  EXPECT_EQ(At(745, 960), kGreen);
  EXPECT_EQ(At(735, 960), kBlack);
  EXPECT_EQ(At(790, 1015), kBlack);
}

TEST_F(CanvasRasterizerTest, PlainImagesKeepTheirTintOnEveryRow) {
  Canvas* canvas = MakeCanvas();
  MakeImage("grey", canvas, {0, 0}, {200, 100})->SetColor(Color(0.5f, 0.25f, 0.75f, 1));
  Draw();
  // x 440..640, y 910..1010: the first row, the middle and the last alike.
  for (float y : {1009.5f, 960.0f, 910.5f}) EXPECT_TRUE(Near(At(540, y), Color(0.5f, 0.25f, 0.75f, 1))) << y;
  EXPECT_EQ(At(540, 1011), kBlack);
}

TEST_F(CanvasRasterizerTest, TiledImagesRepeatTheirSpriteAtItsSizeAndKeepTheirBorders) {
  Canvas* canvas = MakeCanvas();
  // 32 x 32, its left half red and its right half blue: tiles every 32.
  Image* plain = MakeImage("plain", canvas, {0, 300}, {100, 32});
  plain->SetSprite(SpriteOf(32, 32, [](int x, int) { return x < 16 ? kRed : kBlue; }));
  plain->SetType(Image::Type::Tiled);
  // An 8-pixel white border round a centre of green and blue halves: the
  // centre repeats every 16 between borders that keep their size.
  Image* framed = MakeImage("framed", canvas, {0, -300}, {100, 48});
  framed->SetSprite(SpriteOf(
      32, 32,
      [](int x, int y) { return x < 8 || x >= 24 || y < 8 || y >= 24 ? kWhite : x < 16 ? kGreen : kBlue; },
      {8, 8, 8, 8}));
  framed->SetType(Image::Type::Tiled);
  Draw();
  // Plain at x 490..590, y 1244..1276; the last tile is cut at 4 pixels.
  const float row = 1260;
  EXPECT_EQ(At(498, row), kRed);
  EXPECT_EQ(At(514, row), kBlue);
  EXPECT_EQ(At(530, row), kRed);
  EXPECT_EQ(At(546, row), kBlue);
  EXPECT_EQ(At(562, row), kRed);
  EXPECT_EQ(At(578, row), kBlue);
  EXPECT_EQ(At(588, row), kRed);
  EXPECT_EQ(At(591, row), kBlack);
  // Framed at x 490..590, y 636..684: borders 8 wide, then tiles from 498.
  const float middle = 660;
  EXPECT_EQ(At(494, middle), kWhite);
  EXPECT_EQ(At(502, middle), kGreen);
  EXPECT_EQ(At(510, middle), kBlue);
  EXPECT_EQ(At(518, middle), kGreen);
  EXPECT_EQ(At(526, middle), kBlue);
  EXPECT_EQ(At(578, middle), kGreen);  // the tile from 578, cut at 582
  EXPECT_EQ(At(586, middle), kWhite);
  EXPECT_EQ(At(540, 640), kWhite);     // the bottom border
}

TEST_F(CanvasRasterizerTest, AMaskClipsToItsSpritesShapeShownOrNot) {
  Canvas* canvas = MakeCanvas();
  // A disc on a clear 32 x 32 sheet, drawn at 128 x 128.
  auto disc = SpriteOf(32, 32, [](int x, int y) {
    const float dx = static_cast<float>(x) + 0.5f - 16, dy = static_cast<float>(y) + 0.5f - 16;
    return dx * dx + dy * dy < 14 * 14 ? kWhite : Color(0);
  });
  for (bool shown : {false, true}) {
    Image* mask = MakeImage(shown ? "shown" : "hidden", canvas, {shown ? 250.0f : -250.0f, 0}, {128, 128});
    mask->SetSprite(disc);
    mask->SetColor(kBlue);
    mask->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(shown);
    MakeImage("inside", mask, {0, 0}, {300, 300})->SetColor(kGreen);
  }
  Draw();
  for (float left : {226.0f, 726.0f}) {  // the hidden mask's rect at x 226..354, the shown one's at 726..854
    const float centre = left + 64;
    EXPECT_EQ(At(centre, 960), kGreen) << left;
    EXPECT_EQ(At(centre + 50, 960), kGreen) << left;  // inside the disc (radius 56)
    EXPECT_EQ(At(left + 4, 900), kBlack) << left;     // inside the rect, outside the disc
    EXPECT_EQ(At(left + 4, 1020), kBlack) << left;
    EXPECT_EQ(At(centre, 1030), kBlack) << left;      // outside the rect
  }
}

TEST_F(CanvasRasterizerTest, RichTextColoursAreDrawn) {
  Canvas* canvas = MakeCanvas();
  auto* text = MakeUI("label", canvas, {0, 0}, {400, 120})->AddComponent<Text>();
  text->SetText("<color=#FF0000>H</color>H");
  text->SetFontSize(100);
  text->SetAlignment(TextAnchor::MiddleCenter);
  text->SetColor(kWhite);
  Draw();
  const std::vector<GlyphQuad> glyphs = text->glyphQuads();
  ASSERT_EQ(glyphs.size(), 2u);
  // The colours the pixels take in each glyph's box.
  auto count = [&](const Rect& box, const Color& colour) {
    int n = 0;
    for (float y = box.y; y < box.yMax(); ++y)
      for (float x = box.x; x < box.xMax(); ++x) n += At(540 + x, 960 + y) == colour;
    return n;
  };
  EXPECT_GT(count(glyphs[0].box, kRed), 500);
  EXPECT_EQ(count(glyphs[0].box, kWhite), 0);
  EXPECT_GT(count(glyphs[1].box, kWhite), 500);
  EXPECT_EQ(count(glyphs[1].box, kRed), 0);
}

TEST_F(CanvasRasterizerTest, GroupsFadeWhatIsBelowThemAndCanvasesDrawBySortingOrder) {
  Canvas* below = MakeCanvas("below", 0);
  Canvas* above = MakeCanvas("above", 5);
  // Made first, drawn last: its order is higher.
  MakeImage("top", above, {0, 0}, {100, 100})->SetColor(kBlue);
  MakeImage("under", below, {0, 0}, {300, 100})->SetColor(kRed);
  GameObject* group = MakeUI("group", below, {0, 300}, {200, 200});
  group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* inner = MakeUI("inner", group, {0, 0}, {200, 200});
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  MakeImage("faded", inner, {-50, 0}, {100, 200})->SetColor(kWhite);
  GameObject* alone = MakeUI("alone", group, {50, 0}, {100, 200});
  auto* ignoring = alone->AddComponent<CanvasGroup>();
  ignoring->SetIgnoreParentGroups(true);
  MakeImage("whole", alone, {0, 0}, {100, 200})->SetColor(kWhite);
  Draw();
  EXPECT_EQ(At(540, 960), kBlue);
  EXPECT_EQ(At(420, 960), kRed);
  // A quarter of white over black, where both groups fade; whole where one ignores its parents.
  EXPECT_TRUE(Near(At(490, 1260), Color(0.25f, 0.25f, 0.25f, 1))) << At(490, 1260).r;
  EXPECT_EQ(At(590, 1260), kWhite);
  EXPECT_EQ(At(540, 1365), kBlack);
}

}  // namespace
}  // namespace engine
