#include "engine/render/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// x / 255, rounded, for x in [0, 255 * 255], in 16 bits (which hold every step).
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
// the exact test. The ends stay floats (a steep row can put them far beyond
// int's range) and the row is empty once lo passes hi.
// The step's inverse is the caller's, worked out once a stamp (a division a
// row costs more than the rest of the row's narrowing).
inline void NarrowRow(float start, float step, float inverse, float half, float& lo, float& hi) {
  if (std::abs(step) < 1e-12f) {
    if (!(start >= -half && start < half)) hi = lo - 1;
    return;
  }
  float t0 = (-half - start) * inverse, t1 = (half - start) * inverse;
  if (step < 0) std::swap(t0, t1);
  lo = std::max(lo, std::floor(t0) - 1);
  hi = std::min(hi, std::ceil(t1) + 1);
}

// Texel positions are walked in 16.16 fixed point, which reaches this many
// texels a side (and keeps every index within 16 bits).
constexpr int kMostTexels = 32767;
bool Walkable(const Texture& t) { return t.width() <= kMostTexels && t.height() <= kMostTexels; }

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

// The walk's position i pixels on, wrapping as the walk's own sum does.
int32_t Advanced(const TexelWalk& walk, int32_t i) {
  const uint32_t sum = static_cast<uint32_t>(walk.at) + static_cast<uint32_t>(i) * static_cast<uint32_t>(walk.step);
  return static_cast<int32_t>(sum);
}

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
  int32_t step() const { return fixedStep_; }
  int32_t last() const { return last_; }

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
[[gnu::always_inline]] inline int CoveredSpansOf(const QuadFrame& f, int x0, int x1, int y0, int y1,
                                                 RowSpan* spans) {
  int count = 0;
  const float inverseCos = 1 / f.cos, inverseSin = 1 / f.sin;
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - f.cy;
    // Local coordinates along the row: lx = lxRow + x * cos, ly = lyRow + x * sin.
    const float lxRow = f.Lx(0.5f - f.cx, dy), lyRow = f.Ly(0.5f - f.cx, dy);
    auto covered = [&](int x) {
      const float lx = lxRow + static_cast<float>(x) * f.cos, ly = lyRow + static_cast<float>(x) * f.sin;
      return lx >= -f.halfW && lx < f.halfW && ly >= -f.halfH && ly < f.halfH;
    };
    float from = static_cast<float>(x0), to = static_cast<float>(x1);
    NarrowRow(lxRow, f.cos, inverseCos, f.halfW, from, to);
    NarrowRow(lyRow, f.sin, inverseSin, f.halfH, from, to);
    if (from > to) continue;
    int lo = static_cast<int>(from), hi = static_cast<int>(to);
    // Both local coordinates change monotonically along the row, so the
    // covered pixels are one run: trim the ends to it.
    while (lo <= hi && !covered(lo)) ++lo;
    while (hi >= lo && !covered(hi)) --hi;
    if (lo <= hi) spans[count++] = {y, lo, hi, lxRow, lyRow};
  }
  return count;
}

#if defined(__x86_64__) && defined(__GNUC__)
// With SSE4.1 a floor or a ceiling is one instruction (the same value).
__attribute__((target("sse4.1"))) int CoveredSpansSse41(const QuadFrame& f, int x0, int x1, int y0, int y1,
                                                        RowSpan* spans) {
  return CoveredSpansOf(f, x0, x1, y0, y1, spans);
}

const bool kHasSse41 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.1") != 0;
}();
#endif

int CoveredSpans(const QuadFrame& f, int x0, int x1, int y0, int y1, RowSpan* spans) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (kHasSse41) return CoveredSpansSse41(f, x0, x1, y0, y1, spans);
#endif
  return CoveredSpansOf(f, x0, x1, y0, y1, spans);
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

// The brush's alpha as a convex outline: for each of kShapeDirections
// directions, the least and greatest projection onto it of the texel
// squares whose alpha is above 0 (in texels). Worked out once per brush
// from its rows narrowed to where they have alpha, and kept under the
// texture's version, so a brush whose pixels change is worked out again.
// The directions: across, along the diagonals and down.
constexpr int kShapeDirections = 4;
constexpr float kDirectionCos[kShapeDirections] = {1, 0.70710678f, 0, -0.70710678f};
constexpr float kDirectionSin[kShapeDirections] = {0, 0.70710678f, 1, 0.70710678f};
struct BrushShape {
  uint64_t version = 0;
  bool clear = true;  // no texel has alpha
  float lo[kShapeDirections], hi[kShapeDirections];
};

void WorkOut(BrushShape& shape, const Texture& brush) {
  const uint8_t* p = brush.pixels().data();
  const int w = brush.width(), h = brush.height();
  shape.clear = true;
  std::fill(std::begin(shape.lo), std::end(shape.lo), INFINITY);
  std::fill(std::begin(shape.hi), std::end(shape.hi), -INFINITY);
  for (int v = 0; v < h; ++v) {
    const uint8_t* row = p + static_cast<size_t>(v) * static_cast<size_t>(w) * 4;
    int first = 0, last = w - 1;
    while (first < w && row[first * 4 + 3] == 0) ++first;
    if (first == w) continue;
    while (row[last * 4 + 3] == 0) --last;
    shape.clear = false;
    // The corners of the row's texel squares from first to last.
    const float us[2] = {static_cast<float>(first), static_cast<float>(last + 1)};
    const float vs[2] = {static_cast<float>(v), static_cast<float>(v + 1)};
    for (int k = 0; k < kShapeDirections; ++k)
      for (float u : us)
        for (float vv : vs) {
          const float projection = u * kDirectionCos[k] + vv * kDirectionSin[k];
          shape.lo[k] = std::min(shape.lo[k], projection);
          shape.hi[k] = std::max(shape.hi[k], projection);
        }
  }
}

const BrushShape& ShapeOf(const Texture& brush) {
  thread_local std::array<BrushShape, 4> kept;
  thread_local size_t next = 0;
  brush.pixels();  // draws still queued on it change it first
  for (const BrushShape& s : kept)
    if (s.version == brush.version()) return s;
  BrushShape& s = kept[next++ % kept.size()];
  WorkOut(s, brush);
  s.version = brush.version();
  return s;
}

// A brush's outline across one stamp: the pixels of a row that may reach a
// texel with alpha, from the row's local coordinates. Projection k of the
// texel position under pixel x is a[k] + x * b[k]; the positions the texel
// walks take lie within a small part of a texel of it, which the margin
// covers, and the pixel bounds are rounded outwards by more than a pixel.
class ShapeAcross {
 public:
  // None: every covered pixel may be painted.
  ShapeAcross() = default;
  ShapeAcross(const BrushShape& shape, const QuadFrame& f, int width, int height, int x1, int y1) {
    const float su = static_cast<float>(width) / (2 * f.halfW), sv = static_cast<float>(height) / (2 * f.halfH);
    // Far outside the brush's scale the floats are too coarse to narrow by.
    const float reach = (std::abs(f.cx) + std::abs(f.cy) + f.halfW + f.halfH + static_cast<float>(x1 + y1) + 2) *
                        std::max(su, sv);
    if (!(reach < kMostProjection)) return;
    active_ = true;
    clear_ = shape.clear;
    for (int k = 0; k < kShapeDirections; ++k) {
      const float c = kDirectionCos[k] * su, s = kDirectionSin[k] * sv;
      cu_[k] = c, cv_[k] = s;
      a0_[k] = f.halfW * c + f.halfH * s;
      // Along the row the projection may not change at all: a tiny step
      // keeps the bounds finite and far outside the row, or spanning it.
      const float b = f.cos * c + f.sin * s;
      rb_[k] = 1 / std::copysign(std::max(std::abs(b), 1e-12f), b);
      lo_[k] = shape.lo[k] - kMargin;
      hi_[k] = shape.hi[k] + kMargin;
    }
  }

  void Narrow(float lxRow, float lyRow, int& lo, int& hi) const {
    if (!active_) return;
    float from = static_cast<float>(lo), to = static_cast<float>(hi);
    for (int k = 0; k < kShapeDirections; ++k) {
      const float a = a0_[k] + lxRow * cu_[k] + lyRow * cv_[k];
      const float t0 = (lo_[k] - a) * rb_[k], t1 = (hi_[k] - a) * rb_[k];
      from = std::max(from, std::min(t0, t1) - 2);
      to = std::min(to, std::max(t0, t1) + 2);
    }
    if (clear_ || !(from <= to)) {
      hi = lo - 1;
      return;
    }
    // from is at least lo (so not negative) and to at most hi.
    lo = static_cast<int>(from);
    hi = std::min(hi, static_cast<int>(to) + 1);
  }

 private:
  static constexpr float kMargin = 1.5f;
  static constexpr float kMostProjection = 1e6f;
  bool active_ = false, clear_ = false;
  float cu_[kShapeDirections], cv_[kShapeDirections], a0_[kShapeDirections], rb_[kShapeDirections];
  float lo_[kShapeDirections], hi_[kShapeDirections];
};

// What every row of a stamp shares.
struct StampPlan {
  uint8_t* pixels;
  const uint8_t* end;
  size_t width;
  const uint8_t* source;
  int sourceWidth, sourceHeight;
  TexelAxis sourceU, sourceV;
  const uint8_t* mask;
  int maskWidth, maskHeight;
  TexelAxis maskU, maskV;
  Tint tint;
};

// The pixels of a row a stamp paints, from `lo` on, and where they read
// their source and mask.
struct RowWalks {
  TexelRun source, mask;
  int y, lo, n;
  uint8_t* Target(const StampPlan& plan, int bpp) const {
    return plan.pixels + (static_cast<size_t>(y) * plan.width + static_cast<size_t>(lo)) * static_cast<size_t>(bpp);
  }
};

// The walks of every row of a stamp, each narrowed to the pixels the shape
// of the brush's alpha may reach, worked out before any wide form runs:
// those are compiled for instruction sets with fused multiply-add, which
// would round the positions differently from the plain form. Rows left
// empty are dropped. The buffer only grows, so steady painting allocates
// nothing.
[[gnu::always_inline]] inline int RowWalksInto(RowWalks* walks, const StampPlan& plan, const RowSpan* spans,
                                                int count, const ShapeAcross& shape) {
  int kept = 0;
  for (int r = 0; r < count; ++r) {
    const RowSpan& row = spans[r];
    int lo = row.lo, hi = row.hi;
    shape.Narrow(row.lxRow, row.lyRow, lo, hi);
    if (lo > hi) continue;
    // The walks start at the row's first covered pixel; the narrowed run
    // takes them up where it starts, as an index into the row would.
    auto from = [&](const TexelAxis& axis, float start) {
      TexelWalk walk = axis.From(start, row.lo);
      walk.at = Advanced(walk, lo - row.lo);
      return walk;
    };
    TexelRun source{plan.source, plan.sourceWidth, from(plan.sourceU, row.lxRow), from(plan.sourceV, row.lyRow)};
    TexelRun mask{plan.mask, plan.maskWidth, {}, {}};
    if (plan.mask) mask = {plan.mask, plan.maskWidth, from(plan.maskU, row.lxRow), from(plan.maskV, row.lyRow)};
    walks[kept++] = {source, mask, row.y, lo, hi - lo + 1};
  }
  return kept;
}

#if defined(__x86_64__) && defined(__GNUC__)
// As the spans, with one-instruction floors where the machine has them.
__attribute__((target("sse4.1"))) int RowWalksSse41(RowWalks* walks, const StampPlan& plan, const RowSpan* spans,
                                                    int count, const ShapeAcross& shape) {
  return RowWalksInto(walks, plan, spans, count, shape);
}
#endif

const RowWalks* RowWalksOf(const StampPlan& plan, const RowSpan* spans, int& count, const ShapeAcross& shape) {
  thread_local std::vector<RowWalks> walks;
  if (walks.size() < static_cast<size_t>(count)) walks.resize(static_cast<size_t>(count));
#if defined(__x86_64__) && defined(__GNUC__)
  if (kHasSse41) {
    count = RowWalksSse41(walks.data(), plan, spans, count, shape);
    return walks.data();
  }
#endif
  count = RowWalksInto(walks.data(), plan, spans, count, shape);
  return walks.data();
}

// A run painted by the plain form: texels gathered, then blended.
template <int TargetBpp, int SourceBpp, int MaskBpp>
void PaintRun(const StampPlan& plan, GatheredRun& run, uint8_t* dst, int32_t n, const TexelRun& src,
              const TexelRun& msk) {
  for (int32_t from = 0; from < n; from += kRunStep) {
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

#if defined(__x86_64__) && defined(__GNUC__)
#define SHOOTER_AVX2 1
#define SHOOTER_AVX2_STEP __attribute__((target("avx2"), always_inline)) inline

// With AVX2, RGBA sources (and masks) are painted eight pixels at a time in
// registers: the eight texels are fetched with one gather, eight clear
// texels leave the row untouched, eight opaque ones replace it, and the
// blend is the plain form's integer arithmetic lane by lane, so the pixels
// are the same.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();  // this may run before the library's own start-up
  return __builtin_cpu_supports("avx2") != 0;
}();

// One texture's walk as every run of a stamp shares it: each lane's
// offset from the run's first pixel (lane * step) and eight pixels' step
// along both axes, the last texel as (v << 16 | u) and the row pitch as
// (width << 16 | 1).
struct WideAxes {
  const uint8_t* pixels;
  __m256i uLanes, vLanes, uStep, vStep, last, pitch;
};

SHOOTER_AVX2_STEP __m256i WideLanes(int32_t step) {
  return _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step));
}

SHOOTER_AVX2_STEP __m256i WideStep(int32_t step) {
  return _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(step) * 8));
}

SHOOTER_AVX2_STEP WideAxes Widen(const uint8_t* pixels, int width, const TexelAxis& u, const TexelAxis& v) {
  return {pixels,
          WideLanes(u.step()),
          WideLanes(v.step()),
          WideStep(u.step()),
          WideStep(v.step()),
          _mm256_set1_epi32(v.last() << 16 | u.last()),
          _mm256_set1_epi32(width << 16 | 1)};
}

// Where the next eight pixels of a run read: both walks' 16.16 positions.
struct WideWalk {
  __m256i u, v;
};

SHOOTER_AVX2_STEP WideWalk WideStart(const TexelRun& run, const WideAxes& axes) {
  return {_mm256_add_epi32(_mm256_set1_epi32(run.u.at), axes.uLanes),
          _mm256_add_epi32(_mm256_set1_epi32(run.v.at), axes.vLanes)};
}

SHOOTER_AVX2_STEP void WideAdvance(WideWalk& w, const WideAxes& axes) {
  w.u = _mm256_add_epi32(w.u, axes.uStep);
  w.v = _mm256_add_epi32(w.v, axes.vStep);
}

// The eight texels under the walk, which then steps on by eight pixels. A
// lane's index (position >> 16) is its high half: u's is moved down beside
// v's, both are clamped (inside the texture a clamp changes nothing) and
// v * width + u is one multiply-add.
SHOOTER_AVX2_STEP __m256i WideFetch(WideWalk& w, const WideAxes& axes) {
  const __m256i uv = _mm256_blend_epi16(_mm256_srli_epi32(w.u, 16), w.v, 0xAA);
  const __m256i index = _mm256_min_epi16(_mm256_max_epi16(uv, _mm256_setzero_si256()), axes.last);
  WideAdvance(w, axes);
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(axes.pixels), _mm256_madd_epi16(index, axes.pitch), 4);
}

// The texels' colour scaled by the tint's factors, in 16-bit lanes.
SHOOTER_AVX2_STEP __m256i WideTint(__m256i colour, __m256i factor) {
  return _mm256_srli_epi16(_mm256_mullo_epi16(colour, factor), 8);
}

// Source-over of 16-bit channels: c * a + d * (255 - a), which fits 16
// bits, divided by 255 rounded ((x + 128) * 257 >> 16 is exact there).
SHOOTER_AVX2_STEP __m256i WideOver(__m256i colour, __m256i factor, __m256i a, __m256i d) {
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(WideTint(colour, factor), a), _mm256_mullo_epi16(d, keep));
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Eight RGBA texels with their fourth byte opaque, which with factor 256
// gives the blended alpha a + d * (1 - a).
SHOOTER_AVX2_STEP __m256i WideColour(__m256i texels) {
  return _mm256_or_si256(texels, _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u)));
}

// Eight RGBA pixels; `a` holds each pixel's alpha in its 32-bit lane.
SHOOTER_AVX2_STEP __m256i WideOverRgba(__m256i texels, __m256i factor, __m256i a, __m256i d) {
  const __m256i zero = _mm256_setzero_si256(), colour = WideColour(texels);
  const __m256i pairs = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
  const __m256i lo = WideOver(_mm256_unpacklo_epi8(colour, zero), factor, _mm256_unpacklo_epi32(pairs, pairs),
                              _mm256_unpacklo_epi8(d, zero));
  const __m256i hi = WideOver(_mm256_unpackhi_epi8(colour, zero), factor, _mm256_unpackhi_epi32(pairs, pairs),
                              _mm256_unpackhi_epi8(d, zero));
  return _mm256_packus_epi16(lo, hi);
}

// Eight opaque RGBA texels, tinted: what the blend gives at a = 255.
SHOOTER_AVX2_STEP __m256i WideOpaqueRgba(__m256i texels, __m256i factor) {
  const __m256i zero = _mm256_setzero_si256(), colour = WideColour(texels);
  return _mm256_packus_epi16(WideTint(_mm256_unpacklo_epi8(colour, zero), factor),
                             WideTint(_mm256_unpackhi_epi8(colour, zero), factor));
}

// The low bytes of eight 32-bit lanes, in order.
SHOOTER_AVX2_STEP __m128i WideBytes(__m256i lanes) {
  const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(lanes, lanes), _mm256_setzero_si256());
  return _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
}

// Eight single-channel pixels (the low eight bytes of `d`) take the red.
// Every lane's value stays below 2^16, so the 16-bit forms serve.
SHOOTER_AVX2_STEP __m128i WideOverRed(__m256i texels, __m256i factor, __m256i a, __m128i d) {
  const __m256i red = _mm256_and_si256(texels, _mm256_set1_epi32(255));
  return WideBytes(WideOver(red, factor, a, _mm256_cvtepu8_epi32(d)));
}

SHOOTER_AVX2_STEP __m128i WideOpaqueRed(__m256i texels, __m256i factor) {
  return WideBytes(WideTint(_mm256_and_si256(texels, _mm256_set1_epi32(255)), factor));
}

// What every run of a wide stamp shares.
struct WideStamp {
  WideAxes source, mask;
  __m256i tintAlpha, factor;
};

template <int TargetBpp, int MaskBpp>
SHOOTER_AVX2_STEP void PaintRunWide(const WideStamp& stamp, uint8_t* dst, int32_t n, const TexelRun& src,
                                    const TexelRun& msk) {
  WideWalk source = WideStart(src, stamp.source), mask{};
  if constexpr (MaskBpp == 4) mask = WideStart(msk, stamp.mask);
  const __m256i opaque = _mm256_set1_epi32(255), lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (int32_t i = 0; i < n; i += 8) {
    const int32_t left = n - i;
    __m256i texels{}, alpha;
    if constexpr (MaskBpp == 4) {
      alpha = _mm256_srli_epi32(WideFetch(mask, stamp.mask), 24);
    } else {
      texels = WideFetch(source, stamp.source);
      alpha = _mm256_srli_epi32(texels, 24);
    }
    __m256i a = _mm256_srli_epi32(_mm256_mullo_epi16(alpha, stamp.tintAlpha), 8);
    if (left < 8) a = _mm256_and_si256(a, _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes));
    if (_mm256_testz_si256(a, a)) {
      if constexpr (MaskBpp == 4) WideAdvance(source, stamp.source);  // its texels are not needed
      continue;
    }
    if constexpr (MaskBpp == 4) texels = WideFetch(source, stamp.source);
    uint8_t* const at = dst + static_cast<size_t>(i) * TargetBpp;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, opaque)) == -1) {
      if constexpr (TargetBpp == 4)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), WideOpaqueRgba(texels, stamp.factor));
      else
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), WideOpaqueRed(texels, stamp.factor));
      continue;
    }
    // The row's last pixels are painted through a spare block so that
    // nothing past the run is touched.
    alignas(32) uint8_t spare[8 * TargetBpp];
    uint8_t* const io = left < 8 ? spare : at;
    if (left < 8) std::memcpy(spare, at, static_cast<size_t>(left) * TargetBpp);
    if constexpr (TargetBpp == 4) {
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(io));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(io), WideOverRgba(texels, stamp.factor, a, d));
    } else {
      const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(io));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(io), WideOverRed(texels, stamp.factor, a, d));
    }
    if (left < 8) std::memcpy(at, spare, static_cast<size_t>(left) * TargetBpp);
  }
}

template <int TargetBpp, int MaskBpp>
__attribute__((target("avx2"))) void PaintSpansWide(const StampPlan& plan, const RowWalks* walks,
                                                    int count) {
  const Tint& tint = plan.tint;
  const WideStamp stamp{
      Widen(plan.source, plan.sourceWidth, plan.sourceU, plan.sourceV),
      Widen(plan.mask, plan.maskWidth, plan.maskU, plan.maskV),
      _mm256_set1_epi32(static_cast<int32_t>(tint.a)),
      TargetBpp == 4 ? _mm256_set1_epi64x(static_cast<int64_t>(tint.r | tint.g << 16 | uint64_t{tint.b} << 32 |
                                                               uint64_t{256} << 48))
                     : _mm256_set1_epi32(static_cast<int32_t>(tint.r))};
  for (int r = 0; r < count; ++r) {
    const RowWalks& row = walks[r];
    PaintRunWide<TargetBpp, MaskBpp>(stamp, row.Target(plan, TargetBpp), row.n, row.source, row.mask);
  }
}

// GCC 12's AVX-512 headers start some vectors from an undefined value
// (clang has no such warning).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define SHOOTER_AVX512_STEP __attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline

// With AVX-512, the same blend sixteen pixels at a time: lanes past the run
// and clear texels are masked off the loads and stores, so a run needs
// neither a spare block nor a branch but the one that skips sixteen clear
// texels.
const bool kHasAvx512 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
         __builtin_cpu_supports("avx512vl") != 0;
}();

// As WideAxes, for sixteen lanes.
struct Axes16 {
  const uint8_t* pixels;
  __m512i uLanes, vLanes, uStep, vStep, last, pitch;
};

SHOOTER_AVX512_STEP __m512i Lanes16(int32_t step) {
  return _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                            _mm512_set1_epi32(step));
}

SHOOTER_AVX512_STEP __m512i Step16(int32_t step) {
  return _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(step) * 16));
}

SHOOTER_AVX512_STEP Axes16 Widen16(const uint8_t* pixels, int width, const TexelAxis& u, const TexelAxis& v) {
  return {pixels,
          Lanes16(u.step()),
          Lanes16(v.step()),
          Step16(u.step()),
          Step16(v.step()),
          _mm512_set1_epi32(v.last() << 16 | u.last()),
          _mm512_set1_epi32(width << 16 | 1)};
}

struct Walk16 {
  __m512i u, v;
};

SHOOTER_AVX512_STEP Walk16 Start16(const TexelRun& run, const Axes16& axes) {
  return {_mm512_add_epi32(_mm512_set1_epi32(run.u.at), axes.uLanes),
          _mm512_add_epi32(_mm512_set1_epi32(run.v.at), axes.vLanes)};
}

// The sixteen texel offsets under the walk, which then steps on; as
// WideFetch, clamped in 16-bit halves.
SHOOTER_AVX512_STEP __m512i Offsets16(Walk16& w, const Axes16& axes) {
  const __m512i uv = _mm512_mask_blend_epi16(0xAAAAAAAAu, _mm512_srli_epi32(w.u, 16), w.v);
  const __m512i index = _mm512_min_epi16(_mm512_max_epi16(uv, _mm512_setzero_si512()), axes.last);
  w.u = _mm512_add_epi32(w.u, axes.uStep);
  w.v = _mm512_add_epi32(w.v, axes.vStep);
  return _mm512_madd_epi16(index, axes.pitch);
}

SHOOTER_AVX512_STEP __m512i Over16(__m512i colour, __m512i factor, __m512i a, __m512i d) {
  const __m512i tinted = _mm512_srli_epi16(_mm512_mullo_epi16(colour, factor), 8);
  const __m512i keep = _mm512_sub_epi16(_mm512_set1_epi16(255), a);
  const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(tinted, a), _mm512_mullo_epi16(d, keep));
  return _mm512_mulhi_epu16(_mm512_add_epi16(x, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

// Sixteen RGBA pixels; `a` holds each pixel's alpha in its 32-bit lane.
SHOOTER_AVX512_STEP __m512i OverRgba16(__m512i texels, __m512i factor, __m512i a, __m512i d) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i colour = _mm512_or_si512(texels, _mm512_set1_epi32(static_cast<int32_t>(0xFF000000u)));
  const __m512i pairs = _mm512_or_si512(a, _mm512_slli_epi32(a, 16));
  const __m512i lo = Over16(_mm512_unpacklo_epi8(colour, zero), factor, _mm512_unpacklo_epi32(pairs, pairs),
                            _mm512_unpacklo_epi8(d, zero));
  const __m512i hi = Over16(_mm512_unpackhi_epi8(colour, zero), factor, _mm512_unpackhi_epi32(pairs, pairs),
                            _mm512_unpackhi_epi8(d, zero));
  return _mm512_packus_epi16(lo, hi);
}

// The sixteen texels at the offsets. Sixteen plain loads: on the cores this
// was measured on they beat a gather instruction.
SHOOTER_AVX512_STEP __m512i Gather16(__m512i offsets, const int* base) {
  alignas(64) int32_t at[16], out[16];
  _mm512_store_si512(at, offsets);
  for (int k = 0; k < 16; ++k) out[k] = base[at[k]];
  return _mm512_load_si512(out);
}

struct Stamp16 {
  Axes16 source, mask;
  __m512i tintAlpha, factor;
  bool sameGrid;  // source and mask are the same size: a texel of one lies where the other's does
};

template <int TargetBpp, int MaskBpp>
SHOOTER_AVX512_STEP void PaintRun16(const Stamp16& stamp, uint8_t* dst, int32_t n, const TexelRun& src,
                                    const TexelRun& msk) {
  Walk16 source = Start16(src, stamp.source), mask{};
  if constexpr (MaskBpp == 4) mask = Start16(msk, stamp.mask);
  const int* const sourcePixels = reinterpret_cast<const int*>(stamp.source.pixels);
  for (int32_t i = 0; i < n; i += 16) {
    const int32_t left = n - i;
    const auto inRun = static_cast<__mmask16>(left < 16 ? (1u << left) - 1 : 0xFFFFu);
    __m512i texels{}, alpha;
    __m512i maskOffsets{};
    if constexpr (MaskBpp == 4) {
      maskOffsets = Offsets16(mask, stamp.mask);
      alpha = _mm512_srli_epi32(Gather16(maskOffsets, reinterpret_cast<const int*>(stamp.mask.pixels)), 24);
    } else {
      texels = Gather16(Offsets16(source, stamp.source), sourcePixels);
      alpha = _mm512_srli_epi32(texels, 24);
    }
    const __m512i a = _mm512_srli_epi32(_mm512_mullo_epi16(alpha, stamp.tintAlpha), 8);
    const __mmask16 live = _mm512_mask_test_epi32_mask(inRun, a, a);
    if constexpr (MaskBpp == 4) {
      // The source's walk steps on even when no texel is needed.
      const __m512i offsets = stamp.sameGrid ? maskOffsets : Offsets16(source, stamp.source);
      if (!live) continue;
      texels = Gather16(offsets, sourcePixels);
    } else if (!live) {
      continue;
    }
    uint8_t* const at = dst + static_cast<size_t>(i) * TargetBpp;
    if constexpr (TargetBpp == 4) {
      const __m512i d = _mm512_maskz_loadu_epi32(live, at);
      _mm512_mask_storeu_epi32(at, live, OverRgba16(texels, stamp.factor, a, d));
    } else {
      const __m512i d = _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(live, at));
      const __m512i red = _mm512_and_si512(texels, _mm512_set1_epi32(255));
      _mm_mask_storeu_epi8(at, live, _mm512_cvtepi32_epi8(Over16(red, stamp.factor, a, d)));
    }
  }
}

template <int TargetBpp, int MaskBpp>
__attribute__((target("avx512f,avx512bw,avx512vl"))) void PaintSpans16(const StampPlan& plan, const RowWalks* walks,
                                                                       int count) {
  const Tint& tint = plan.tint;
  const Stamp16 stamp{
      Widen16(plan.source, plan.sourceWidth, plan.sourceU, plan.sourceV),
      Widen16(plan.mask, plan.maskWidth, plan.maskU, plan.maskV),
      _mm512_set1_epi32(static_cast<int32_t>(tint.a)),
      TargetBpp == 4 ? _mm512_set1_epi64(static_cast<int64_t>(tint.r | tint.g << 16 | uint64_t{tint.b} << 32 |
                                                              uint64_t{256} << 48))
                     : _mm512_set1_epi32(static_cast<int32_t>(tint.r)),
      plan.maskWidth == plan.sourceWidth && plan.maskHeight == plan.sourceHeight};
  for (int r = 0; r < count; ++r) {
    const RowWalks& row = walks[r];
    PaintRun16<TargetBpp, MaskBpp>(stamp, row.Target(plan, TargetBpp), row.n, row.source, row.mask);
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

using StampForm = Graphics::StampForm;

StampForm WidestStampForm() {
#if SHOOTER_AVX2
  if (kHasAvx512) return StampForm::Avx512;
  if (kHasAvx2) return StampForm::Avx2;
#endif
  return StampForm::Plain;
}

StampForm gStampForm = WidestStampForm();

template <int TargetBpp, int SourceBpp, int MaskBpp>
void PaintSpans(const StampPlan& plan, const RowSpan* spans, int count, const ShapeAcross& shape) {
  const RowWalks* const walks = RowWalksOf(plan, spans, count, shape);
#if SHOOTER_AVX2
  if constexpr (SourceBpp == 4 && MaskBpp != 1) {
    if (gStampForm == StampForm::Avx512) return PaintSpans16<TargetBpp, MaskBpp>(plan, walks, count);
    if (gStampForm == StampForm::Avx2) return PaintSpansWide<TargetBpp, MaskBpp>(plan, walks, count);
  }
#endif
  GatheredRun run{};
  for (int r = 0; r < count; ++r) {
    const RowWalks& row = walks[r];
    PaintRun<TargetBpp, SourceBpp, MaskBpp>(plan, run, row.Target(plan, TargetBpp), row.n, row.source, row.mask);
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
                       source.height(),
                       TexelAxis(f.cos, f.halfW, source.width()),
                       TexelAxis(f.sin, f.halfH, source.height()),
                       mask ? mask->pixels().data() : nullptr,
                       mw,
                       mh,
                       TexelAxis(f.cos, f.halfW, mw),
                       TexelAxis(f.sin, f.halfH, mh),
                       tint};
  // The texture whose alpha is painted by gives the shape to narrow rows to;
  // a single channel reads as opaque everywhere.
  ShapeAcross shape;
  if constexpr (MaskBpp == 4 || (MaskBpp == 0 && SourceBpp == 4)) {
    const Texture& alpha = MaskBpp == 4 ? *mask : source;
    shape = ShapeAcross(ShapeOf(alpha), f, alpha.width(), alpha.height(), x1, y1);
  }
  const std::vector<RowSpan>& spans = LastStampSpans::Of(f, x0, y0, x1, y1);
  PaintSpans<TargetBpp, SourceBpp, MaskBpp>(plan, spans.data(), static_cast<int>(spans.size()), shape);
}

// A source drawn through a mask of its own size draws as one texture of the
// source's colour and the mask's alpha: the same pixels for one texel read
// a pixel instead of two. Kept under both textures' versions, so either
// changing makes it anew; the kept textures are reused, so steady painting
// allocates nothing.
const Texture& ThroughMask(const Texture& source, const Texture& mask) {
  struct Kept {
    uint64_t source = 0, mask = 0;
    std::unique_ptr<Texture> texture;
  };
  thread_local std::array<Kept, 2> kept;
  thread_local size_t next = 0;
  const uint8_t* s = source.pixels().data();  // draws still queued on them change them first
  const uint8_t* m = mask.pixels().data();
  for (const Kept& k : kept)
    if (k.texture && k.source == source.version() && k.mask == mask.version()) return *k.texture;
  Kept& k = kept[next++ % kept.size()];
  if (!k.texture || k.texture->width() != source.width() || k.texture->height() != source.height())
    k.texture = std::make_unique<Texture>(source.width(), source.height());
  std::vector<uint8_t>& out = k.texture->pixels();
  for (size_t i = 0; i < out.size(); i += 4) {
    std::memcpy(&out[i], s + i, 3);
    out[i + 3] = m[i + 3];
  }
  k.source = source.version();
  k.mask = mask.version();
  return *k.texture;
}

template <int TargetBpp, int SourceBpp>
void StampWithMask(RenderTexture& target, const QuadFrame& f, int x0, int y0, int x1, int y1,
                   const Texture& source, const Tint& tint, const Texture* mask) {
  if (!mask)
    Stamp<TargetBpp, SourceBpp, 0>(target, f, x0, y0, x1, y1, source, tint, nullptr);
  else if (mask->bytesPerPixel() == 1)
    Stamp<TargetBpp, SourceBpp, 1>(target, f, x0, y0, x1, y1, source, tint, mask);
  else if (SourceBpp == 4 && mask->width() == source.width() && mask->height() == source.height())
    Stamp<TargetBpp, 4, 0>(target, f, x0, y0, x1, y1, ThroughMask(source, *mask), tint, nullptr);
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

void Graphics::LimitStampForm(StampForm widest) { gStampForm = std::min(widest, WidestStampForm()); }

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
  for (const Texture* t : {&source, mask})
    if (t && !Walkable(*t)) {
      Log::Error("Graphics.DrawTexture: a texture of {} x {} is too large to draw from (at most {} a side)",
                 t->width(), t->height(), kMostTexels);
      return;
    }
  const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0), x1 = static_cast<int>(fx1), y1 = static_cast<int>(fy1);
  const Tint t(tint);
  if (target.bytesPerPixel() == 1)
    StampFromSource<1>(target, f, x0, y0, x1, y1, source, t, mask);
  else
    StampFromSource<4>(target, f, x0, y0, x1, y1, source, t, mask);
}

}  // namespace engine
