#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// x / 255, rounded, for x in [0, 255 * 255].
inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
// The same in 16 bits, which holds every step for x in [0, 255 * 255].
inline uint16_t Div255(uint16_t x) {
  const auto y = static_cast<uint16_t>(x + 128);
  return static_cast<uint16_t>(static_cast<uint16_t>(y + (y >> 8)) >> 8);
}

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

// Texel indices along a row in 16.16 fixed point: the i-th pixel of a run
// takes (at + i * step) >> 16, clamped against the steps' rounding. Computed
// from i rather than accumulated so that the run's loop has no carried
// state; the sum wraps as an accumulated one would.
struct TexelWalk {
  int32_t Raw(int32_t i) const {
    const uint32_t sum = static_cast<uint32_t>(at) + static_cast<uint32_t>(i) * static_cast<uint32_t>(step);
    return static_cast<int32_t>(sum) >> 16;
  }
  int32_t Index(int32_t i) const { return std::clamp(Raw(i), int32_t{0}, last); }
  // Whether pixels [from, from + n) need no clamping: the walk is linear, so
  // its two ends, taken without wrapping, tell.
  bool Within(int32_t from, int32_t n) const {
    const int64_t first = at + int64_t{from} * step, final = at + int64_t{from + n - 1} * step;
    return std::min(first, final) >= 0 && std::max(first, final) < (int64_t{last} + 1) << 16;
  }
  int32_t at, step, last;
};

// One axis of a texture across the quad, the same for every row: texel
// u = (local + half) * size / (2 * half) for local = start + x * step.
class TexelAxis {
 public:
  TexelAxis(float step, float half, int size)
      : step_(step), half_(half), scale_(static_cast<float>(size) / (2 * half) * 65536),
        fixedStep_(static_cast<int32_t>(std::lround(step * scale_))), last_(size - 1) {}
  // The walk of a row from its first pixel `lo`.
  TexelWalk From(float start, int lo) const {
    return {static_cast<int32_t>(std::floor((start + static_cast<float>(lo) * step_ + half_) * scale_)), fixedStep_,
            last_};
  }

 private:
  float step_, half_, scale_;
  int32_t fixedStep_, last_;
};

// Where a run reads its texels: a texture and the walks of its two axes.
struct TexelRun {
  const uint8_t* __restrict pixels;
  int32_t width;
  TexelWalk u, v;
  template <bool Clamped>
  size_t Offset(int32_t i) const {
    if constexpr (Clamped) return static_cast<size_t>(v.Index(i) * width + u.Index(i));
    return static_cast<size_t>(v.Raw(i) * width + u.Raw(i));
  }
  bool Within(int32_t from, int32_t n) const { return u.Within(from, n) && v.Within(from, n); }
};

// Pixels per step of a run: the texels are gathered into buffers of this
// many, then blended from them.
constexpr int32_t kRunStep = 256;
// The widest vector of pixels the blend is compiled for.
constexpr int32_t kBlendWidth = 32;

// A run's texels, gathered: colour as RGB and an opaque fourth byte, and the
// alpha that blends them (the source's, or the mask's when there is one).
struct GatheredRun {
  alignas(16) uint8_t colour[kRunStep * 4];
  alignas(16) uint8_t alpha[kRunStep];
};

// Texture rows are not contiguous along a turned run, so this is the one
// part that reads a texel at a time. Always inlined: a call would run the
// plain build of it even from the wide-vector build of the painting loop.
template <int SourceBpp, int MaskBpp, bool Clamped>
[[gnu::always_inline]] inline void GatherRun(GatheredRun& out, int32_t from, int32_t n, const TexelRun& source,
                                             const TexelRun& mask) {
  uint8_t* __restrict colour = out.colour;
  uint8_t* __restrict alpha = out.alpha;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* s = source.pixels + source.Offset<Clamped>(from + i) * SourceBpp;
    if constexpr (SourceBpp == 4)
      std::memcpy(colour + i * 4, s, 4);  // a whole texel in one move
    else
      colour[i * 4] = colour[i * 4 + 1] = colour[i * 4 + 2] = s[0];
    colour[i * 4 + 3] = 255;
    if constexpr (MaskBpp == 4)
      alpha[i] = mask.pixels[mask.Offset<Clamped>(from + i) * 4 + 3];
    else if constexpr (MaskBpp == 1 || SourceBpp == 1)
      alpha[i] = 255;  // a single channel reads as opaque
    else
      alpha[i] = s[3];
  }
}

// (x * f) >> 8 for a factor f in [0, 256]: the product fits 16 bits, so it
// is taken in 16 bits, which vectorises.
inline uint16_t Scale(uint8_t x, uint16_t f) { return static_cast<uint16_t>(static_cast<uint16_t>(x * f) >> 8); }

// Blends n gathered texels over a row. Branch-free and in 16-bit lanes so
// that the compiler vectorises it: every product and sum fits 16 bits, and
// clear or opaque texels come out of the general formula exactly. The
// fourth channel's colour is 255 with factor 256, which gives the alpha
// a + dst alpha * (1 - a).
template <int TargetBpp>
void BlendRun(uint8_t* __restrict dst, const GatheredRun& run, int32_t n, const Tint tint) {
  const uint16_t factor[4] = {static_cast<uint16_t>(tint.r), static_cast<uint16_t>(tint.g),
                              static_cast<uint16_t>(tint.b), 256};
  const auto ta = static_cast<uint16_t>(tint.a);
  const uint8_t* __restrict colour = run.colour;
  const uint8_t* __restrict alpha = run.alpha;
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t a = Scale(alpha[i], ta);
    const auto keep = static_cast<uint16_t>(255 - a);
    for (int k = 0; k < TargetBpp; ++k) {
      uint8_t& d = dst[i * TargetBpp + k];
      const uint16_t c = Scale(colour[i * 4 + k], factor[k]);
      d = static_cast<uint8_t>(Div255(static_cast<uint16_t>(c * a + d * keep)));
    }
  }
}

// A row's covered pixels [lo, hi] and its local coordinates at x = 0.
struct RowSpan {
  int y, lo, hi;
  float lxRow, lyRow;
};

// The covered spans of rows [y0, y1]; returns how many rows have one.
int CoveredSpans(const QuadFrame& f, int x0, int x1, int y0, int y1, RowSpan* spans) {
  int count = 0;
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
    if (lo <= hi) spans[count++] = {y, lo, hi, lxRow, lyRow};
  }
  return count;
}

// The covered spans of the last stamp's quad, kept: a splat stamps the same
// quad into a colour and a height layer one after the other. The buffer
// only grows, so steady painting allocates nothing.
class LastStampSpans {
 public:
  static const std::vector<RowSpan>& Of(const QuadFrame& f, int x0, int y0, int x1, int y1) {
    thread_local LastStampSpans last;
    const Key key{f, x0, y0, x1, y1};
    if (!last.valid_ || !(last.key_ == key)) {
      last.spans_.resize(static_cast<size_t>(y1 - y0 + 1));
      last.spans_.resize(static_cast<size_t>(CoveredSpans(f, x0, x1, y0, y1, last.spans_.data())));
      last.key_ = key;
      last.valid_ = true;
    }
    return last.spans_;
  }

 private:
  struct Key {
    QuadFrame f;
    int x0, y0, x1, y1;
    bool operator==(const Key& o) const {
      return f.cx == o.f.cx && f.cy == o.f.cy && f.cos == o.f.cos && f.sin == o.f.sin && f.halfW == o.f.halfW &&
             f.halfH == o.f.halfH && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
  };
  Key key_{};
  bool valid_ = false;
  std::vector<RowSpan> spans_;
};

// What every row of a stamp shares.
struct StampPlan {
  uint8_t* pixels;
  const uint8_t* end;
  size_t width;
  const uint8_t* source;
  int sourceWidth;
  TexelAxis sourceU, sourceV;
  const uint8_t* mask;
  int maskWidth;
  TexelAxis maskU, maskV;
  Tint tint;
};

// On x86 the pixel work is built also for wider vectors, picked when the
// program loads if the machine has them; the rest stays plain.
#if defined(__x86_64__) && defined(__GNUC__)
#define SHOOTER_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define SHOOTER_WIDE_VECTORS
#endif

template <int TargetBpp, int SourceBpp, int MaskBpp>
SHOOTER_WIDE_VECTORS void PaintSpans(const StampPlan& plan, const RowSpan* spans, int count) {
  GatheredRun run{};
  for (int r = 0; r < count; ++r) {
    const RowSpan& row = spans[r];
    const TexelRun src{plan.source, plan.sourceWidth, plan.sourceU.From(row.lxRow, row.lo),
                       plan.sourceV.From(row.lyRow, row.lo)};
    const TexelRun msk{plan.mask, plan.maskWidth, plan.maskU.From(row.lxRow, row.lo),
                       plan.maskV.From(row.lyRow, row.lo)};
    uint8_t* dst = plan.pixels + (static_cast<size_t>(row.y) * plan.width + static_cast<size_t>(row.lo)) * TargetBpp;
    for (int32_t from = 0, n = row.hi - row.lo + 1; from < n; from += kRunStep) {
      const int32_t pixels = std::min(kRunStep, n - from);
      uint8_t* const at = dst + static_cast<size_t>(from) * TargetBpp;
      // Blended in whole vectors: the pixels past the run take a clear
      // texel, which leaves them as they are.
      const auto room = static_cast<int32_t>((plan.end - at) / TargetBpp);
      const int32_t whole = std::min((pixels + kBlendWidth - 1) / kBlendWidth * kBlendWidth, room);
      // Only the ends of a run may round past the texture's edge.
      if (src.Within(from, pixels) && (MaskBpp != 4 || msk.Within(from, pixels)))
        GatherRun<SourceBpp, MaskBpp, false>(run, from, pixels, src, msk);
      else
        GatherRun<SourceBpp, MaskBpp, true>(run, from, pixels, src, msk);
      std::fill(run.alpha + pixels, run.alpha + whole, uint8_t{0});
      BlendRun<TargetBpp>(at, run, whole, plan.tint);
    }
  }
}

template <int TargetBpp, int SourceBpp, int MaskBpp>
void Stamp(RenderTexture& target, const QuadFrame& f, int x0, int y0, int x1, int y1, const Texture& source,
           const Tint& tint, const Texture* mask) {
  const int mw = mask ? mask->width() : 1, mh = mask ? mask->height() : 1;
  const StampPlan plan{target.pixels().data(),
                       target.pixels().data() + target.pixels().size(),
                       static_cast<size_t>(target.width()),
                       source.pixels().data(),
                       source.width(),
                       TexelAxis(f.cos, f.halfW, source.width()),
                       TexelAxis(f.sin, f.halfH, source.height()),
                       mask ? mask->pixels().data() : nullptr,
                       mw,
                       TexelAxis(f.cos, f.halfW, mw),
                       TexelAxis(f.sin, f.halfH, mh),
                       tint};
  const std::vector<RowSpan>& spans = LastStampSpans::Of(f, x0, y0, x1, y1);
  PaintSpans<TargetBpp, SourceBpp, MaskBpp>(plan, spans.data(), static_cast<int>(spans.size()));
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
  const size_t rowBytes = static_cast<size_t>(tw) * static_cast<size_t>(tb);
  // Nearest texels: the source column of each target column, worked out
  // once; a target row that reads the same source row as the one before is
  // a copy of it (every row, for a fill from a single texel).
  std::vector<size_t> columns(static_cast<size_t>(tw));
  for (int x = 0; x < tw; ++x)
    columns[static_cast<size_t>(x)] = static_cast<size_t>(static_cast<int64_t>(x) * sw / tw) * static_cast<size_t>(sb);
  size_t previous = SIZE_MAX;
  for (int y = 0; y < th; ++y) {
    const size_t sy = static_cast<size_t>(static_cast<int64_t>(y) * sh / th);
    uint8_t* row = dst + static_cast<size_t>(y) * rowBytes;
    if (sy == previous) {
      std::memcpy(row, row - rowBytes, rowBytes);
      continue;
    }
    previous = sy;
    const uint8_t* sourceRow = src + sy * static_cast<size_t>(sw) * static_cast<size_t>(sb);
    for (int x = 0; x < tw; ++x) {
      uint32_t texel[4];
      const uint8_t* p = sourceRow + columns[static_cast<size_t>(x)];
      if (sb == 1)
        Fetch<1>(p, texel);
      else
        Fetch<4>(p, texel);
      uint8_t* q = row + static_cast<size_t>(x) * static_cast<size_t>(tb);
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
