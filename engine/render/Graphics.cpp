#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// x / 255, rounded, for x in [0, 255 * 255].
inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// A tint as fixed-point factors of 256, so that white keeps a texel exact.
struct Tint {
  explicit Tint(const Color& c)
      : r(ToFixed(c.r)), g(ToFixed(c.g)), b(ToFixed(c.b)), a(ToFixed(c.a)) {}
  static uint32_t ToFixed(float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 256)); }
  uint32_t r, g, b, a;
};

template <int Bpp>
inline void Fetch(const uint8_t* p, uint32_t out[4]) {
  if constexpr (Bpp == 1) {
    out[0] = out[1] = out[2] = p[0];
    out[3] = 255;
  } else {
    out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = p[3];
  }
}

// The quad's centre, rotation and half size. A point at (dx, dy) from the
// centre lies at (lx, ly) in the unturned quad; coverage is decided on these
// (exact for an unturned quad whose edges fall on pixel centres), the texel
// from u = lx / w + 0.5, v = ly / h + 0.5.
struct QuadFrame {
  float cx, cy, cos, sin, halfW, halfH;
  float Lx(float dx, float dy) const { return dx * cos - dy * sin; }
  float Ly(float dx, float dy) const { return dx * sin + dy * cos; }
};

// Narrows [lo, hi] to the pixels of a row where start + x * step lies in
// [-half, half), widened by one on each side; the caller trims the ends with
// the exact test.
bool NarrowRow(float start, float step, float half, int& lo, int& hi) {
  if (std::abs(step) < 1e-12f) return start >= -half && start < half;
  float t0 = (-half - start) / step, t1 = (half - start) / step;
  if (step < 0) std::swap(t0, t1);
  // Clamped as floats: a steep row can put the ends far beyond int's range.
  const float flo = static_cast<float>(lo), fhi = static_cast<float>(hi);
  lo = static_cast<int>(std::clamp(std::floor(t0) - 1, flo, fhi + 1));
  hi = static_cast<int>(std::clamp(std::ceil(t1) + 1, flo - 1, fhi));
  return lo <= hi;
}

// Texel coordinates along a row in 16.16 fixed point, so that a pixel costs
// two additions; indices are clamped against the steps' rounding.
class TexelWalk {
 public:
  // u = (local + half) * size / (2 * half) at the row's first pixel `lo`,
  // for local = start + x * step.
  TexelWalk(float start, float step, float half, int size, int lo) : size_(size) {
    const float scale = static_cast<float>(size) / (2 * half) * 65536;
    at_ = static_cast<int32_t>(std::floor((start + static_cast<float>(lo) * step + half) * scale));
    step_ = static_cast<int32_t>(std::lround(step * scale));
  }
  int Next() {
    const int index = std::clamp(at_ >> 16, 0, size_ - 1);
    at_ += step_;
    return index;
  }

 private:
  int32_t at_;
  int32_t step_;
  int size_;
};

template <int TargetBpp, int SourceBpp, int MaskBpp>
void Stamp(RenderTexture& target, const QuadFrame& f, int x0, int y0, int x1, int y1, const Texture& source,
           const Tint& tint, const Texture* mask) {
  const size_t tw = static_cast<size_t>(target.width());
  const int sw = source.width(), sh = source.height();
  const int mw = mask ? mask->width() : 1, mh = mask ? mask->height() : 1;
  uint8_t* const dstBase = target.pixels().data();
  const uint8_t* const srcBase = source.pixels().data();
  const uint8_t* const maskBase = mask ? mask->pixels().data() : nullptr;
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - f.cy;
    // Local coordinates along the row: lx = lxRow + x * cos, ly = lyRow + x * sin.
    const float lxRow = f.Lx(0.5f - f.cx, dy), lyRow = f.Ly(0.5f - f.cx, dy);
    auto covered = [&](int x) {
      const float lx = lxRow + static_cast<float>(x) * f.cos, ly = lyRow + static_cast<float>(x) * f.sin;
      return lx >= -f.halfW && lx < f.halfW && ly >= -f.halfH && ly < f.halfH;
    };
    int lo = x0, hi = x1;
    if (!NarrowRow(lxRow, f.cos, f.halfW, lo, hi) || !NarrowRow(lyRow, f.sin, f.halfH, lo, hi)) continue;
    // Both local coordinates change monotonically along the row, so the
    // covered pixels are one run: trim the ends to it.
    while (lo <= hi && !covered(lo)) ++lo;
    while (hi >= lo && !covered(hi)) --hi;
    if (lo > hi) continue;
    TexelWalk su(lxRow, f.cos, f.halfW, sw, lo), sv(lyRow, f.sin, f.halfH, sh, lo);
    TexelWalk mu(lxRow, f.cos, f.halfW, mw, lo), mv(lyRow, f.sin, f.halfH, mh, lo);
    uint8_t* dst = dstBase + (static_cast<size_t>(y) * tw + static_cast<size_t>(lo)) * TargetBpp;
    for (int x = lo; x <= hi; ++x, dst += TargetBpp) {
      uint32_t s[4];
      const int sx = su.Next(), sy = sv.Next();
      Fetch<SourceBpp>(srcBase + (static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)) * SourceBpp, s);
      uint32_t alpha = s[3];
      if constexpr (MaskBpp != 0) {
        uint32_t m[4];
        const int mx = mu.Next(), my = mv.Next();
        Fetch<MaskBpp>(maskBase + (static_cast<size_t>(my) * static_cast<size_t>(mw) + static_cast<size_t>(mx)) * MaskBpp, m);
        alpha = m[3];
      }
      const uint32_t a = (alpha * tint.a) >> 8;
      if (a == 0) continue;
      // Brushes are mostly clear or opaque: an opaque texel needs no blend.
      if (a == 255) {
        dst[0] = static_cast<uint8_t>((s[0] * tint.r) >> 8);
        if constexpr (TargetBpp == 4) {
          dst[1] = static_cast<uint8_t>((s[1] * tint.g) >> 8);
          dst[2] = static_cast<uint8_t>((s[2] * tint.b) >> 8);
          dst[3] = 255;
        }
        continue;
      }
      const uint32_t keep = 255 - a;
      dst[0] = static_cast<uint8_t>(Div255(((s[0] * tint.r) >> 8) * a + dst[0] * keep));
      if constexpr (TargetBpp == 4) {
        dst[1] = static_cast<uint8_t>(Div255(((s[1] * tint.g) >> 8) * a + dst[1] * keep));
        dst[2] = static_cast<uint8_t>(Div255(((s[2] * tint.b) >> 8) * a + dst[2] * keep));
        dst[3] = static_cast<uint8_t>(a + Div255(dst[3] * keep));
      }
    }
  }
}

template <int TargetBpp, int SourceBpp>
void StampWithMask(RenderTexture& target, const QuadFrame& f, int x0, int y0, int x1, int y1,
                   const Texture& source, const Tint& tint, const Texture* mask) {
  if (!mask)
    Stamp<TargetBpp, SourceBpp, 0>(target, f, x0, y0, x1, y1, source, tint, nullptr);
  else if (mask->bytesPerPixel() == 1)
    Stamp<TargetBpp, SourceBpp, 1>(target, f, x0, y0, x1, y1, source, tint, mask);
  else
    Stamp<TargetBpp, SourceBpp, 4>(target, f, x0, y0, x1, y1, source, tint, mask);
}

template <int TargetBpp>
void StampFromSource(RenderTexture& target, const QuadFrame& f, int x0, int y0, int x1, int y1,
                     const Texture& source, const Tint& tint, const Texture* mask) {
  if (source.bytesPerPixel() == 1)
    StampWithMask<TargetBpp, 1>(target, f, x0, y0, x1, y1, source, tint, mask);
  else
    StampWithMask<TargetBpp, 4>(target, f, x0, y0, x1, y1, source, tint, mask);
}

}  // namespace

void Graphics::Blit(const Texture& source, RenderTexture& target) {
  const int tw = target.width(), th = target.height(), sw = source.width(), sh = source.height();
  const int sb = source.bytesPerPixel(), tb = target.bytesPerPixel();
  const uint8_t* src = source.pixels().data();
  uint8_t* dst = target.pixels().data();
  for (int y = 0; y < th; ++y) {
    const size_t sy = static_cast<size_t>(static_cast<int64_t>(y) * sh / th);
    for (int x = 0; x < tw; ++x) {
      const size_t sx = static_cast<size_t>(static_cast<int64_t>(x) * sw / tw);
      uint32_t texel[4];
      const uint8_t* p = src + (sy * static_cast<size_t>(sw) + sx) * static_cast<size_t>(sb);
      if (sb == 1)
        Fetch<1>(p, texel);
      else
        Fetch<4>(p, texel);
      uint8_t* q = dst + (static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)) * static_cast<size_t>(tb);
      for (int i = 0; i < tb; ++i) q[i] = static_cast<uint8_t>(texel[i]);
    }
  }
}

void Graphics::DrawTexture(RenderTexture& target, const Rect& quad, float radians, const Texture& source,
                           const Color& tint, const Texture* mask) {
  const float w = quad.width, h = quad.height;
  if (!(w > 0) || !(h > 0) || !std::isfinite(radians) || !std::isfinite(quad.x) || !std::isfinite(quad.y)) return;
  const Vector2 centre = quad.center();
  QuadFrame f{centre.x, centre.y, std::cos(radians), std::sin(radians), w / 2, h / 2};
  // The rotated quad's bounding box, clipped to the target.
  const float hx = (std::abs(f.cos) * w + std::abs(f.sin) * h) * 0.5f;
  const float hy = (std::abs(f.sin) * w + std::abs(f.cos) * h) * 0.5f;
  const float fx0 = std::max(std::floor(centre.x - hx), 0.0f), fy0 = std::max(std::floor(centre.y - hy), 0.0f);
  const float fx1 = std::min(std::ceil(centre.x + hx), static_cast<float>(target.width() - 1));
  const float fy1 = std::min(std::ceil(centre.y + hy), static_cast<float>(target.height() - 1));
  if (fx0 > fx1 || fy0 > fy1) return;
  const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0), x1 = static_cast<int>(fx1), y1 = static_cast<int>(fy1);
  const Tint t(tint);
  if (target.bytesPerPixel() == 1)
    StampFromSource<1>(target, f, x0, y0, x1, y1, source, t, mask);
  else
    StampFromSource<4>(target, f, x0, y0, x1, y1, source, t, mask);
}

}  // namespace engine
