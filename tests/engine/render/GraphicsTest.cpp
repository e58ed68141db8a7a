// CPU drawing into render textures: coverage by pixel centres, rotation,
// source-over blending, masks, single-channel targets, fills, and the
// stamp against its plain per-pixel form.
#include "engine/render/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "engine/render/RenderTexture.h"
#include "support/EngineTest.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Graphics;
using engine::Rect;
using engine::RenderTexture;
using engine::Texture;
using engine::TextureFormat;

constexpr float kPi = std::numbers::pi_v<float>;

// Red over its top half, blue under it.
Texture TopRed() {
  Texture t(2, 2);
  t.SetPixel(0, 0, {1, 0, 0, 1});
  t.SetPixel(1, 0, {1, 0, 0, 1});
  t.SetPixel(0, 1, {0, 0, 1, 1});
  t.SetPixel(1, 1, {0, 0, 1, 1});
  return t;
}

// The covered columns of a row: [first, last], or {-1, -1}.
std::pair<int, int> CoveredSpan(const Texture& t, int row) {
  int first = -1, last = -1;
  for (int x = 0; x < t.width(); ++x)
    if (t.GetPixel(x, row).a > 0) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

TEST(Graphics, PixelsWhoseCentreLiesInTheQuadAreCovered) {
  RenderTexture layer(1024, 1024, 0, TextureFormat::RGBA32);
  // The quad of a 0.15 stamp at the middle of a 1024 layer: 435.2 to 588.8.
  Graphics::DrawTexture(layer, {435.2f, 435.2f, 153.6f, 153.6f}, 0, *Texture::White(), Color(1));
  EXPECT_EQ(CoveredSpan(layer, 512), std::make_pair(435, 588));
  EXPECT_EQ(CoveredSpan(layer, 435), std::make_pair(435, 588));
  EXPECT_EQ(CoveredSpan(layer, 588), std::make_pair(435, 588));
  EXPECT_EQ(CoveredSpan(layer, 434), std::make_pair(-1, -1));
  EXPECT_EQ(CoveredSpan(layer, 589), std::make_pair(-1, -1));

  // Edges on pixel centres: the left and top one inside, the others outside.
  RenderTexture small(8, 8, 0, TextureFormat::RGBA32);
  Graphics::DrawTexture(small, {1.5f, 1.5f, 3, 3}, 0, *Texture::White(), Color(1));
  EXPECT_EQ(CoveredSpan(small, 1), std::make_pair(1, 3));
  EXPECT_EQ(CoveredSpan(small, 4), std::make_pair(-1, -1));
}

TEST(Graphics, QuadsOutsideOrPartlyOutsideTheTargetAreClipped) {
  RenderTexture t(16, 16, 0, TextureFormat::RGBA32);
  Graphics::DrawTexture(t, {-4, -4, 8, 8}, 0.3f, *Texture::White(), Color(1));
  Graphics::DrawTexture(t, {100, 100, 8, 8}, 0, *Texture::White(), Color(1));
  Graphics::DrawTexture(t, {12, 12, 8, 8}, 0, *Texture::White(), Color(1));
  EXPECT_GT(t.GetPixel(0, 0).a, 0);
  EXPECT_GT(t.GetPixel(15, 15).a, 0);
  EXPECT_EQ(t.GetPixel(8, 8).a, 0);

  // A huge quad turned a quarter covers all, though its rows end far beyond int's range.
  RenderTexture all(8, 8, 0, TextureFormat::RGBA32);
  Graphics::DrawTexture(all, {4 - 5e6f, 4 - 5e6f, 1e7f, 1e7f}, kPi / 2, *Texture::White(), Color(1));
  for (int y = 0; y < 8; ++y) EXPECT_EQ(CoveredSpan(all, y), std::make_pair(0, 7)) << y;
}

// Long runs are painted piecewise and in whole vectors: the pixels beside a
// run, and past the target's last row, stay as they were.
TEST(Graphics, LongRunsCoverExactlyTheirPixels) {
  struct Case {
    Rect quad;
    int row, first, last;  // the one covered row's columns
  };
  const Case cases[] = {
      {{10, 1, 260, 1}, 1, 10, 269},   // longer than a piece, ends mid-row
      {{0, 3, 300, 1}, 3, 0, 299},     // the whole last row, up to the buffer's end
      {{290, 3, 30, 1}, 3, 290, 299},  // clipped at the buffer's end
  };
  for (const Case& c : cases) {
    RenderTexture t(300, 4, 0, TextureFormat::RGBA32);
    const Color ground(0.2f, 0.4f, 0.6f, 0.8f);
    t.Fill(ground);
    const Color before = t.GetPixel(0, 0);
    Graphics::DrawTexture(t, c.quad, 0, *Texture::White(), Color(1));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 300; ++x) {
        const bool covered = y == c.row && x >= c.first && x <= c.last;
        ASSERT_EQ(t.GetPixel(x, y), covered ? Color(1) : before) << x << "," << y << " of " << c.first;
      }
  }
}

TEST(Graphics, RotationTurnsTheSourceCounterClockwiseAboutTheQuadCentre) {
  const Texture source = TopRed();
  struct Case {
    float radians;
    int redX, redY, blueX, blueY;
  };
  // A 20-pixel quad centred at (20, 20) of a 40 x 40 target.
  for (const Case& c : {Case{0, 20, 12, 20, 28}, Case{kPi / 2, 12, 20, 28, 20}, Case{kPi, 20, 28, 20, 12}}) {
    RenderTexture t(40, 40, 0, TextureFormat::RGBA32);
    Graphics::DrawTexture(t, {10, 10, 20, 20}, c.radians, source, Color(1));
    EXPECT_EQ(t.GetPixel(c.redX, c.redY), Color(1, 0, 0, 1)) << c.radians;
    EXPECT_EQ(t.GetPixel(c.blueX, c.blueY), Color(0, 0, 1, 1)) << c.radians;
  }
  // Turned by 45 degrees the corners of the unturned square are bare, the
  // points along the axes reach further out.
  RenderTexture t(40, 40, 0, TextureFormat::RGBA32);
  Graphics::DrawTexture(t, {10, 10, 20, 20}, kPi / 4, *Texture::White(), Color(1));
  EXPECT_EQ(t.GetPixel(11, 11).a, 0);
  EXPECT_EQ(t.GetPixel(20, 7).a, 1);
  EXPECT_EQ(t.GetPixel(32, 20).a, 1);
  EXPECT_EQ(t.GetPixel(20, 4).a, 0);
}

TEST(Graphics, TintedSourceIsBlendedOverTheTargetByItsAlpha) {
  RenderTexture t(4, 4, 0, TextureFormat::RGBA32);
  t.Fill({0, 0, 1, 1});
  Texture half(1, 1);
  half.SetPixel(0, 0, {1, 1, 1, 128 / 255.0f});
  Graphics::DrawTexture(t, {0, 0, 2, 4}, 0, half, Color(1, 0, 0, 1));
  const Color blended = t.GetPixel(0, 0) * 255.0f;
  EXPECT_NEAR(blended.r, 128, 1);
  EXPECT_NEAR(blended.g, 0, 0.5f);
  EXPECT_NEAR(blended.b, 127, 1);
  EXPECT_EQ(blended.a, 255);
  EXPECT_EQ(t.GetPixel(3, 0), Color(0, 0, 1, 1));  // outside the quad

  // Over transparent black the alpha adds up.
  RenderTexture clear(1, 1, 0, TextureFormat::RGBA32);
  Graphics::DrawTexture(clear, {0, 0, 1, 1}, 0, half, Color(1, 1, 1, 1));
  Graphics::DrawTexture(clear, {0, 0, 1, 1}, 0, half, Color(1, 1, 1, 1));
  EXPECT_NEAR(clear.GetPixel(0, 0).a * 255, 128 + 127 * 127 / 255.0f, 1);
}

TEST(Graphics, MaskGivesTheShapeAndASingleChannelTargetTakesRed) {
  RenderTexture height(8, 8, 0, TextureFormat::R8);
  Texture mask(2, 1);  // left half clear, right half opaque
  mask.SetPixel(1, 0, {0, 0, 0, 1});
  Texture bump(1, 1);
  bump.SetPixel(0, 0, {200 / 255.0f, 0, 0, 0});  // its own alpha does not count
  Graphics::DrawTexture(height, {0, 0, 8, 8}, 0, bump, Color(1), &mask);
  EXPECT_EQ(height.pixels()[2], 0);
  EXPECT_EQ(height.pixels()[6], 200);
}

// The plain form of a stamp, one pixel at a time, as the header describes
// it: coverage by pixel centres over the quad's clipped bounding box, the
// texel by a 16.16 walk from each row's first covered pixel, the blend in
// integers (factors of 256 for the tint, rounded division by 255).
struct Walk {
  int32_t at, step, last;
  int32_t Index(int32_t i) const {
    const auto sum = static_cast<uint32_t>(at) + static_cast<uint32_t>(i) * static_cast<uint32_t>(step);
    return std::clamp(static_cast<int32_t>(sum) >> 16, int32_t{0}, last);
  }
};

Walk WalkOf(float start, float step, float half, int size) {
  const float scale = static_cast<float>(size) / (2 * half) * 65536;
  return {static_cast<int32_t>(std::floor((start + half) * scale)), static_cast<int32_t>(std::lround(step * scale)),
          size - 1};
}

uint32_t Fixed(float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); }
uint32_t Over(uint32_t c, uint32_t a, uint32_t d) {
  const uint32_t x = c * a + d * (255 - a) + 128;
  return (x + (x >> 8)) >> 8;
}

void PlainStamp(RenderTexture& target, const Rect& quad, float radians, const Texture& source, const Color& tint,
                const Texture* mask) {
  const float w = quad.width, h = quad.height, c = std::cos(radians), s = std::sin(radians);
  const engine::Vector2 centre = quad.center();
  const float hx = (std::abs(c) * w + std::abs(s) * h) * 0.5f, hy = (std::abs(s) * w + std::abs(c) * h) * 0.5f;
  const int x0 = static_cast<int>(std::max(std::floor(centre.x - hx), 0.0f));
  const int y0 = static_cast<int>(std::max(std::floor(centre.y - hy), 0.0f));
  const int x1 = static_cast<int>(std::min(std::ceil(centre.x + hx), static_cast<float>(target.width() - 1)));
  const int y1 = static_cast<int>(std::min(std::ceil(centre.y + hy), static_cast<float>(target.height() - 1)));
  const uint32_t factor[4] = {Fixed(tint.r), Fixed(tint.g), Fixed(tint.b), 256}, ta = Fixed(tint.a);
  const int tb = target.bytesPerPixel(), sb = source.bytesPerPixel();
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - centre.y, dx = 0.5f - centre.x;
    const float lxRow = dx * c - dy * s, lyRow = dx * s + dy * c;
    auto lx = [&](int x) { return lxRow + static_cast<float>(x) * c; };
    auto ly = [&](int x) { return lyRow + static_cast<float>(x) * s; };
    int lo = -1;
    for (int x = x0; x <= x1; ++x) {
      if (!(lx(x) >= -w / 2 && lx(x) < w / 2 && ly(x) >= -h / 2 && ly(x) < h / 2)) continue;
      if (lo < 0) lo = x;
      auto texel = [&](const Texture& t) {
        const Walk u = WalkOf(lx(lo), c, w / 2, t.width()), v = WalkOf(ly(lo), s, h / 2, t.height());
        return &t.pixels()[static_cast<size_t>(v.Index(x - lo) * t.width() + u.Index(x - lo)) *
                           static_cast<size_t>(t.bytesPerPixel())];
      };
      const uint8_t* texelS = texel(source);
      uint32_t alpha = sb == 4 ? texelS[3] : 255;
      if (mask) alpha = mask->bytesPerPixel() == 4 ? texel(*mask)[3] : 255;
      const uint32_t a = (alpha * ta) >> 8;
      uint8_t* d = &target.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(target.width()) + static_cast<size_t>(x)) *
                                    static_cast<size_t>(tb)];
      for (int k = 0; k < tb; ++k) {
        const uint32_t channel = k == 3 ? 255 : texelS[sb == 4 ? k : 0];
        d[k] = static_cast<uint8_t>(Over((channel * factor[k]) >> 8, a, d[k]));
      }
    }
  }
}

// Random stamps of every kind of target, source and mask, turned, tinted,
// of any size and partly outside, give exactly the plain form's pixels, in
// every vector form the machine has.
class GraphicsStampForm : public testing::TestWithParam<Graphics::StampForm> {
 protected:
  void SetUp() override { Graphics::LimitStampForm(GetParam()); }
  void TearDown() override { Graphics::LimitStampForm(Graphics::StampForm::Avx512); }
};

std::string FormName(const testing::TestParamInfo<Graphics::StampForm>& info) {
  const char* const names[] = {"Plain", "Avx2", "Avx512"};
  return names[static_cast<size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Forms, GraphicsStampForm,
                         testing::Values(Graphics::StampForm::Plain, Graphics::StampForm::Avx2,
                                         Graphics::StampForm::Avx512),
                         FormName);

TEST_P(GraphicsStampForm, StampsGiveThePixelsOfThePlainPerPixelForm) {
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto brush = [&](TextureFormat format) {
    Texture t(std::uniform_int_distribution<int>(1, 40)(random), std::uniform_int_distribution<int>(1, 40)(random),
              format);
    // Clear, opaque and partly clear texels, in runs as a splat has them.
    for (uint8_t& b : t.pixels()) b = std::array<uint8_t, 4>{0, 255, 0, static_cast<uint8_t>(random())}[random() % 4];
    // Mostly a blob with clear texels round it (none at all now and then),
    // which stamps narrow their rows to.
    const float radius = std::array<float, 4>{0, 0.15f, 0.3f, 0.5f}[random() % 4];
    const float cu = uniform(0.2f, 0.8f) * static_cast<float>(t.width());
    const float cv = uniform(0.2f, 0.8f) * static_cast<float>(t.height());
    if (t.bytesPerPixel() == 4 && radius > 0)
      for (int v = 0; v < t.height(); ++v)
        for (int u = 0; u < t.width(); ++u)
          if (std::hypot((static_cast<float>(u) - cu) / static_cast<float>(t.width()),
                         (static_cast<float>(v) - cv) / static_cast<float>(t.height())) > radius)
            t.pixels()[static_cast<size_t>(v * t.width() + u) * 4 + 3] = 0;
    return t;
  };
  const TextureFormat formats[] = {TextureFormat::RGBA32, TextureFormat::R8};
  for (int i = 0; i < 3000; ++i) {
    const TextureFormat targetFormat = formats[i % 2];
    RenderTexture fast(97, 61, 0, targetFormat);
    for (uint8_t& b : fast.pixels()) b = static_cast<uint8_t>(random());
    RenderTexture plain(97, 61, 0, targetFormat);
    plain.pixels() = fast.pixels();
    const Texture source = brush(formats[i / 2 % 2]);
    const Texture maskTexture = brush(formats[i / 4 % 2]);
    const Texture* mask = i % 3 == 0 ? nullptr : &maskTexture;
    const float side = uniform(0.5f, 150);
    const Rect quad{uniform(-40, 120), uniform(-40, 80), side * uniform(0.5f, 2), side};
    const float radians = i % 5 == 0 ? 0 : uniform(-7, 7);
    const Color tint(uniform(0, 1), uniform(0, 1), uniform(0, 1), i % 7 < 4 ? 1 : uniform(0, 1));
    Graphics::DrawTexture(fast, quad, radians, source, tint, mask);
    PlainStamp(plain, quad, radians, source, tint, mask);
    ASSERT_EQ(fast.pixels(), plain.pixels()) << "stamp " << i;
  }
}

// What a stamp keeps of its brush's shape follows the brush's pixels:
// after the brush changes, by any of the ways that write it, the stamp
// paints what the brush then holds.
TEST(Graphics, ABrushChangedAfterItsShapeWasKeptStampsWhatItNowHolds) {
  Texture brush(16, 16), bump(16, 16);  // a mask of its source's size draws with it as one texture
  for (size_t i = 0; i < bump.pixels().size(); ++i) bump.pixels()[i] = static_cast<uint8_t>(i * 37);
  auto stampMatchesPlain = [&](const std::string& after) {
    for (const float radians : {0.0f, 0.7f}) {
      RenderTexture fast(48, 48, 0, TextureFormat::RGBA32), plain(48, 48, 0, TextureFormat::RGBA32);
      RenderTexture fastHeight(48, 48, 0, TextureFormat::R8), plainHeight(48, 48, 0, TextureFormat::R8);
      const Rect quad{4, 4, 40, 40};
      Graphics::DrawTexture(fast, quad, radians, brush, Color(1, 0.5f, 0.25f, 1));
      PlainStamp(plain, quad, radians, brush, Color(1, 0.5f, 0.25f, 1), nullptr);
      Graphics::DrawTexture(fastHeight, quad, radians, bump, Color(1), &brush);
      PlainStamp(plainHeight, quad, radians, bump, Color(1), &brush);
      EXPECT_EQ(fast.pixels(), plain.pixels()) << after << ", turned by " << radians;
      EXPECT_EQ(fastHeight.pixels(), plainHeight.pixels()) << after << ", as a mask, turned by " << radians;
    }
  };
  brush.SetPixel(2, 3, Color(1, 1, 1, 1));  // one opaque texel near a corner
  stampMatchesPlain("one texel");
  brush.SetPixel(13, 12, Color(0, 1, 0, 1));
  stampMatchesPlain("a texel set at the far corner");
  brush.pixels()[(14 * 16 + 1) * 4 + 3] = 200;
  stampMatchesPlain("a texel written through the pixels");
  brush.Fill(Color(0, 0, 0, 0));
  brush.SetPixel(8, 8, Color(1, 0, 0, 1));
  stampMatchesPlain("filled clear, one texel set");
  Texture other(16, 16);
  other.Fill(Color(0, 0, 1, 1));
  brush = other;
  stampMatchesPlain("assigned an opaque brush");
}

// Queued stamps give, at every read and whoever reads, the pixels of the
// same stamps drawn at once, in the order they were asked for among
// stamps drawn at once; a clear forgets them.
TEST(Graphics, QueuedStampsGiveThePixelsOfStampsDrawnAtOnce) {
  std::mt19937 random(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto source = std::make_shared<Texture>(9, 7);
  for (uint8_t& b : source->pixels()) b = static_cast<uint8_t>(random());
  const auto mask = std::make_shared<const Texture>(*source);
  RenderTexture queued(64, 48, 0, TextureFormat::RGBA32), direct(64, 48, 0, TextureFormat::RGBA32);
  for (int i = 0; i < 60; ++i) {
    const Rect quad{uniform(-10, 60), uniform(-10, 40), uniform(1, 30), uniform(1, 30)};
    const float radians = uniform(-4, 4);
    const Color tint(uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0, 1));
    const std::shared_ptr<const Texture> through = i % 2 ? mask : nullptr;
    if (i % 9 == 8)
      Graphics::DrawTexture(queued, quad, radians, *source, tint, through.get());
    else
      queued.QueueDraw(quad, radians, source, tint, through);
    Graphics::DrawTexture(direct, quad, radians, *source, tint, through.get());
    if (i % 20 == 19) {
      EXPECT_EQ(queued.GetPixel(30, 20), direct.GetPixel(30, 20)) << "stamp " << i;
      EXPECT_EQ(Texture(queued).pixels(), direct.pixels()) << "stamp " << i;
      EXPECT_EQ(queued.queuedDraws(), 0u);
    }
  }
  // Past the most that may wait, the oldest are drawn first.
  for (size_t i = 0; i < RenderTexture::kMostQueued + 50; ++i) {
    const Rect quad{uniform(-5, 60), uniform(-5, 45), 3, 3};
    const Color tint(uniform(0, 1), uniform(0, 1), uniform(0, 1), 1);
    queued.QueueDraw(quad, 0.3f, source, tint, mask);
    Graphics::DrawTexture(direct, quad, 0.3f, *source, tint, mask.get());
  }
  EXPECT_EQ(queued.queuedDraws(), RenderTexture::kMostQueued);
  EXPECT_EQ(queued.pixels(), direct.pixels());

  queued.QueueDraw({0, 0, 64, 48}, 0, source, Color(1));
  queued.Clear();
  EXPECT_EQ(queued.GetPixel(5, 5), Color(0));

  // A render texture as the source is read as it is when the stamp is asked for.
  auto paint = std::make_shared<RenderTexture>(4, 4, 0, TextureFormat::RGBA32);
  paint->Fill(Color(1, 0, 0, 1));
  queued.QueueDraw({0, 0, 64, 48}, 0, paint, Color(1));
  paint->Fill(Color(0, 1, 0, 1));
  EXPECT_EQ(queued.GetPixel(5, 5), Color(1, 0, 0, 1));
}

TEST(Graphics, TexturesTooLargeToWalkDrawNothingAndSaySo) {
  engine::LogCapture log;
  const Texture wide(40000, 1), tall(1, 40000);
  RenderTexture t(4, 4, 0, TextureFormat::RGBA32);
  Graphics::DrawTexture(t, {0, 0, 4, 4}, 0.5f, wide, Color(1));
  Graphics::DrawTexture(t, {0, 0, 4, 4}, 0, *Texture::White(), Color(1), &tall);
  for (uint8_t v : t.pixels()) EXPECT_EQ(v, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("40000 x 1"));
}

TEST(Graphics, BlitScalesTheSourceOverTheWholeTarget) {
  RenderTexture rgba(4, 4, 0, TextureFormat::RGBA32);
  Graphics::Blit(TopRed(), rgba);
  EXPECT_EQ(rgba.GetPixel(3, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(rgba.GetPixel(0, 2), Color(0, 0, 1, 1));
  RenderTexture r8(3, 3, 0, TextureFormat::R8);
  Graphics::Blit(*Texture::White(), r8);
  for (uint8_t v : r8.pixels()) EXPECT_EQ(v, 255);
  Graphics::Blit(r8, rgba);
  EXPECT_EQ(rgba.GetPixel(2, 2), Color(1));
}

TEST(Graphics, DegenerateQuadsDrawNothing) {
  RenderTexture t(4, 4, 0, TextureFormat::RGBA32);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Rect& r : {Rect{0, 0, 0, 4}, Rect{0, 0, -2, 4}, Rect{nan, 0, 2, 2}, Rect{0, 0, nan, 2}})
    Graphics::DrawTexture(t, r, 0, *Texture::White(), Color(1));
  Graphics::DrawTexture(t, {0, 0, 4, 4}, nan, *Texture::White(), Color(1));
  for (uint8_t v : t.pixels()) EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace rendertest
