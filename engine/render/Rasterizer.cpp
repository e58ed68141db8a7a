#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParallelFor.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// The nearest depth drawn, whatever the camera's near plane says.
constexpr float kMinDepth = 1e-3f;

// A vertex on its way to the screen: clip position, camera-space depth and
// what is interpolated across the triangle.
struct ClipVertex {
  Vector4 clip;
  float depth;
  Vector3 normal;
  Vector2 uv;
  Vector2 uv2;
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  return {a.clip + (b.clip - a.clip) * t, a.depth + (b.depth - a.depth) * t, a.normal + (b.normal - a.normal) * t,
          a.uv + (b.uv - a.uv) * t, a.uv2 + (b.uv2 - a.uv2) * t};
}

// Keeps the part of the triangle at or beyond a camera-space depth: up to
// four vertices. Clipping on the depth itself (not on clip z) keeps w
// positive even for a camera whose near plane is at 0.
int ClipNear(const ClipVertex in[3], ClipVertex out[4], float minDepth) {
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % 3];
    const float da = a.depth - minDepth, db = b.depth - minDepth;
    if (da >= 0) out[n++] = a;
    if ((da >= 0) != (db >= 0)) out[n++] = Lerp(a, b, da / (da - db));
  }
  return n;
}

// A texture as the shading reads it: its bytes, settled before the drawing
// starts, so that the pixels' threads only read. No bytes read as white.
struct TextureView {
  const uint8_t* pixels = nullptr;
  int width = 1, height = 1, bpp = 4;
  float columns = 1, rows = 1;  // width and height, as floats
  float lastColumn = 0, lastRow = 0;
};

TextureView ViewOf(const Texture* texture) {
  TextureView view;
  if (!texture) return view;
  view.pixels = texture->pixels().data();
  view.width = texture->width();
  view.height = texture->height();
  view.bpp = texture->bytesPerPixel();
  view.columns = static_cast<float>(view.width);
  view.rows = static_cast<float>(view.height);
  view.lastColumn = static_cast<float>(view.width - 1);
  view.lastRow = static_cast<float>(view.height - 1);
  return view;
}

// What a material gives the shading.
struct Surface {
  Color color{1};
  TextureView main, decal, append;
};

// A byte as Texture::GetPixel reads it.
const std::array<float, 256> kByteValue = [] {
  std::array<float, 256> values{};
  for (int i = 0; i < 256; ++i) values[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
  return values;
}();

// floor, without a library call: beyond 2^23 every float is whole already.
inline float Floor(float t) {
  if (!(std::abs(t) < 8388608.0f)) return t;
  const float whole = static_cast<float>(static_cast<int>(t));
  return whole > t ? whole - 1 : whole;
}

// In [0, hi]; NaN reads as 0.
inline float Within(float v, float hi) { return v > 0 ? (v < hi ? v : hi) : 0; }

// Multiplies rgb by the texel under uv: point-sampled, repeating, v up.
inline void Modulate(const TextureView& t, Vector2 uv, float rgb[3]) {
  if (!t.pixels) return;
  const float u = uv.x - Floor(uv.x), v = uv.y - Floor(uv.y);
  const int x = static_cast<int>(Within(u * t.columns, t.lastColumn));
  const int y = static_cast<int>(Within((1 - v) * t.rows, t.lastRow));
  const uint8_t* p = t.pixels + static_cast<ptrdiff_t>(y * t.width + x) * t.bpp;
  if (t.bpp == 1) {
    const float grey = kByteValue[p[0]];
    rgb[0] *= grey, rgb[1] *= grey, rgb[2] *= grey;
  } else {
    rgb[0] *= kByteValue[p[0]], rgb[1] *= kByteValue[p[1]], rgb[2] *= kByteValue[p[2]];
  }
}

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255 + 0.5f); }

struct Frame {
  uint8_t* pixels;  // the target's RGBA rows
  float* depth;     // target width x height
  int width;        // of the target
  int x0, y0, x1, y1;  // viewport in target pixels, rows from the top, exclusive ends
  float vx, vy, vw, vh;  // viewport for the mapping from clip space
  float nearPlane, farPlane;
  Vector3 toLight;
  Vector3 lightColor;
  Vector3 ambient;
  const RenderSettings& settings;
  Vector3 fogColor;
};

Vector2 ToScreen(const Frame& f, const Vector4& clip) {
  const float w = clip.w;
  return {f.vx + (clip.x / w * 0.5f + 0.5f) * f.vw, f.vy + (0.5f - clip.y / w * 0.5f) * f.vh};
}

// Something that varies linearly across the screen: its value at the
// triangle's first corner and its change per pixel across and down.
struct Plane {
  float at = 0, dx = 0, dy = 0;
  // At (x, y) measured from the first corner.
  float At(float x, float y) const { return at + dx * x + dy * y; }
};

// A triangle on the screen, ready for its pixels. Its barycentric weights
// are planes; so are 1 / w and each attribute / w, whose ratio gives the
// attribute perspective-correct.
struct Triangle {
  Vector2 origin;  // the first corner
  Plane weight[3];
  Plane invW, depth, u, v, u2, v2, nx, ny, nz;
  int rowFirst, rowLast, columnFirst, columnLast;  // its bounds in the viewport, inclusive
  const Surface* surface;
  bool flat;         // one normal: lit once for the triangle
  bool ownUv2;       // uv2 differs from uv somewhere
  Vector3 lighting;  // flat: ambient + light colour x diffuse
};

Vector3 Lighting(const Frame& f, const Vector3& normal) {
  const float len = glm::length(normal);
  const Vector3 n = len > 0 ? normal / len : Vector3(0);
  return f.ambient + f.lightColor * std::max(0.0f, glm::dot(n, f.toLight));
}

void SetUp(const Frame& f, const Surface& s, const ClipVertex v[3], std::vector<Triangle>& out) {
  Vector2 p[3];
  float invW[3];
  for (int i = 0; i < 3; ++i) {
    if (!(v[i].clip.w > 0)) return;
    p[i] = ToScreen(f, v[i].clip);
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
    invW[i] = 1 / v[i].clip.w;
  }
  const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (!(std::abs(area) > 1e-12f)) return;
  Triangle t;
  const float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  const float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  // Clamped as floats, so that far-off corners never overflow an int.
  auto span = [](float lo, float hi, int min, int max) {
    return std::pair<int, int>(static_cast<int>(std::clamp(std::floor(lo), static_cast<float>(min), static_cast<float>(max))),
                               static_cast<int>(std::clamp(std::ceil(hi), static_cast<float>(min - 1), static_cast<float>(max))));
  };
  std::tie(t.columnFirst, t.columnLast) = span(minX, maxX, f.x0, f.x1 - 1);
  std::tie(t.rowFirst, t.rowLast) = span(minY, maxY, f.y0, f.y1 - 1);
  if (t.columnFirst > t.columnLast || t.rowFirst > t.rowLast) return;
  t.origin = p[0];
  // Weight i is the edge function of the edge opposite corner i over the
  // signed area, so that both faces draw: 1 at corner i, 0 at the others.
  for (int i = 0; i < 3; ++i) {
    const Vector2& a = p[(i + 1) % 3];
    const Vector2& b = p[(i + 2) % 3];
    t.weight[i] = {((b.x - a.x) * (p[0].y - a.y) - (b.y - a.y) * (p[0].x - a.x)) / area, -(b.y - a.y) / area,
                   (b.x - a.x) / area};
  }
  // A value given at the corners, over w, as a plane.
  auto plane = [&](auto get) {
    Plane out;
    for (int i = 0; i < 3; ++i) {
      const float q = get(v[i]) * invW[i];
      out.at += t.weight[i].at * q;
      out.dx += t.weight[i].dx * q;
      out.dy += t.weight[i].dy * q;
    }
    return out;
  };
  t.invW = plane([](const ClipVertex&) { return 1.0f; });
  t.depth = plane([](const ClipVertex& c) { return c.depth; });
  t.u = plane([](const ClipVertex& c) { return c.uv.x; });
  t.v = plane([](const ClipVertex& c) { return c.uv.y; });
  t.u2 = plane([](const ClipVertex& c) { return c.uv2.x; });
  t.v2 = plane([](const ClipVertex& c) { return c.uv2.y; });
  t.nx = plane([](const ClipVertex& c) { return c.normal.x; });
  t.ny = plane([](const ClipVertex& c) { return c.normal.y; });
  t.nz = plane([](const ClipVertex& c) { return c.normal.z; });
  t.surface = &s;
  t.flat = v[0].normal == v[1].normal && v[1].normal == v[2].normal;
  if (t.flat) t.lighting = Lighting(f, v[0].normal);
  t.ownUv2 = v[0].uv != v[0].uv2 || v[1].uv != v[1].uv2 || v[2].uv != v[2].uv2;
  out.push_back(t);
}

// What the pixels of one row of a triangle read: every plane at the row's
// first pixel and its step per pixel, the surface and the light, copied to
// locals of the loops (the bytes they write could alias anything else).
struct RowPlanes {
  int first, last;  // the pixels to test, inclusive
  float w[3], dw[3];
  float q, dq, z, dz;
  float u, du, v, dv, u2, du2, v2, dv2;
  float nx, dnx, ny, dny, nz, dnz;
};

// The pixels at first + k for k = 0, 1, ...: each one whose centre lies in
// the triangle (every weight non-negative), within the depth range and
// nearer than what the depth buffer holds, is shaded and written.
void DrawPixels(const Frame& f, const Triangle& t, const RowPlanes& r, float* depthRow, uint8_t* pixelRow) {
  const Surface& s = *t.surface;
  const TextureView main = s.main, decal = s.decal, append = s.append;
  const bool textured = main.pixels || decal.pixels;
  const float red = s.color.r, green = s.color.g, blue = s.color.b;
  const bool flat = t.flat;
  const Vector3 flatLight = t.lighting;
  const bool fog = f.settings.fog;
  const Vector3 fogColor = f.fogColor;
  const float nearPlane = f.nearPlane, farPlane = f.farPlane;
  for (int x = r.first; x <= r.last; ++x) {
    const auto k = static_cast<float>(x - r.first);
    if (r.w[0] + r.dw[0] * k < 0 || r.w[1] + r.dw[1] * k < 0 || r.w[2] + r.dw[2] * k < 0) continue;
    // Perspective-correct: attribute / w over 1 / w.
    const float sum = r.q + r.dq * k;
    if (!(sum > 0)) continue;
    const float over = 1 / sum;
    const float depth = (r.z + r.dz * k) * over;
    if (depth < nearPlane || depth > farPlane) continue;
    float& stored = depthRow[x];
    if (!(depth < stored)) continue;
    stored = depth;
    float rgb[3] = {red, green, blue};
    if (textured) {
      const Vector2 uv((r.u + r.du * k) * over, (r.v + r.dv * k) * over);
      Modulate(main, uv, rgb);
      Modulate(decal, uv, rgb);
    }
    if (append.pixels) Modulate(append, {(r.u2 + r.du2 * k) * over, (r.v2 + r.dv2 * k) * over}, rgb);
    const Vector3 light =
        flat ? flatLight : Lighting(f, Vector3(r.nx + r.dnx * k, r.ny + r.dny * k, r.nz + r.dnz * k) * over);
    Vector3 lit(rgb[0] * light.x, rgb[1] * light.y, rgb[2] * light.z);
    if (fog) lit = fogColor + (lit - fogColor) * f.settings.FogFactor(depth);
    uint8_t* out = pixelRow + static_cast<size_t>(x) * 4;
    out[0] = ToByte(lit.x);
    out[1] = ToByte(lit.y);
    out[2] = ToByte(lit.z);
    out[3] = 255;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define SHOOTER_WIDE_PIXELS 1
// DrawPixels eight pixels at a time, the same operations in the same order
// on each lane (no fused multiply-adds), so the pixels come out the same.
#define SHOOTER_AVX2 __attribute__((target("avx2")))

SHOOTER_AVX2 inline __m256 Plane8(float at, float step, __m256 k) {
  return _mm256_add_ps(_mm256_set1_ps(at), _mm256_mul_ps(_mm256_set1_ps(step), k));
}

// In [0, hi]; NaN reads as 0, as Within does.
SHOOTER_AVX2 inline __m256 Within8(__m256 v, __m256 hi) { return _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), hi); }

// Modulate on eight lanes; only the live lanes' texels are read.
SHOOTER_AVX2 inline void Modulate8(const TextureView& t, __m256 u, __m256 v, __m256 live, __m256 rgb[3]) {
  if (!t.pixels) return;
  u = _mm256_sub_ps(u, _mm256_floor_ps(u));
  v = _mm256_sub_ps(v, _mm256_floor_ps(v));
  const __m256i x = _mm256_cvttps_epi32(Within8(_mm256_mul_ps(u, _mm256_set1_ps(t.columns)), _mm256_set1_ps(t.lastColumn)));
  const __m256i y = _mm256_cvttps_epi32(Within8(
      _mm256_mul_ps(_mm256_sub_ps(_mm256_set1_ps(1), v), _mm256_set1_ps(t.rows)), _mm256_set1_ps(t.lastRow)));
  const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(t.width)), x);
  const __m256i texel = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(t.pixels), at,
                                                    _mm256_castps_si256(live), 4);
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256 scale = _mm256_set1_ps(255.0f);
  for (int c = 0; c < 3; ++c) {
    const __m256i channel = _mm256_and_si256(_mm256_srli_epi32(texel, 8 * c), byte);
    rgb[c] = _mm256_mul_ps(rgb[c], _mm256_div_ps(_mm256_cvtepi32_ps(channel), scale));
  }
}

SHOOTER_AVX2 inline __m256i Byte8(__m256 v) {
  const __m256 clamped = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1));
  return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(clamped, _mm256_set1_ps(255)), _mm256_set1_ps(0.5f)));
}

// RenderSettings::FogFactor of linear fog on eight lanes.
SHOOTER_AVX2 inline __m256 LinearFog8(const RenderSettings& settings, __m256 depth) {
  const __m256 d = _mm256_max_ps(depth, _mm256_setzero_ps());
  const float span = settings.fogEndDistance - settings.fogStartDistance;
  const __m256 end = _mm256_set1_ps(settings.fogEndDistance);
  if (span > 0) return Within8(_mm256_div_ps(_mm256_sub_ps(end, d), _mm256_set1_ps(span)), _mm256_set1_ps(1));
  return _mm256_and_ps(_mm256_cmp_ps(d, end, _CMP_LT_OQ), _mm256_set1_ps(1));
}

SHOOTER_AVX2 void DrawPixels8(const Frame& f, const Triangle& t, const RowPlanes& r, float* depthRow, uint8_t* pixelRow) {
  const Surface& s = *t.surface;
  const TextureView main = s.main, decal = s.decal, append = s.append;
  const bool textured = main.pixels || decal.pixels;
  const bool flat = t.flat;
  const bool fog = f.settings.fog, linearFog = f.settings.fogMode == FogMode::Linear;
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1);
  const __m256 lanes = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256 nearPlane = _mm256_set1_ps(f.nearPlane), farPlane = _mm256_set1_ps(f.farPlane);
  const float colour[3] = {s.color.r, s.color.g, s.color.b};
  const float ambient[3] = {f.ambient.x, f.ambient.y, f.ambient.z};
  const float lightColor[3] = {f.lightColor.x, f.lightColor.y, f.lightColor.z};
  const float flatLight[3] = {t.lighting.x, t.lighting.y, t.lighting.z};
  const float fogColor[3] = {f.fogColor.x, f.fogColor.y, f.fogColor.z};
  for (int x = r.first; x <= r.last; x += 8) {
    const __m256 k = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(x - r.first)), lanes);
    // Live: within the row's pixels, inside the triangle (NaN weights pass
    // here as in DrawPixels, and fail the 1 / w test below).
    __m256 live = _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(r.last - x + 1), laneIndex));
    for (int i = 0; i < 3; ++i)
      live = _mm256_and_ps(live, _mm256_cmp_ps(Plane8(r.w[i], r.dw[i], k), zero, _CMP_NLT_UQ));
    const __m256 sum = Plane8(r.q, r.dq, k);
    live = _mm256_and_ps(live, _mm256_cmp_ps(sum, zero, _CMP_GT_OQ));
    if (_mm256_movemask_ps(live) == 0) continue;
    const __m256 over = _mm256_div_ps(one, sum);
    const __m256 depth = _mm256_mul_ps(Plane8(r.z, r.dz, k), over);
    live = _mm256_and_ps(live, _mm256_cmp_ps(depth, nearPlane, _CMP_NLT_UQ));
    live = _mm256_and_ps(live, _mm256_cmp_ps(depth, farPlane, _CMP_NGT_UQ));
    const __m256 stored = _mm256_maskload_ps(depthRow + x, _mm256_castps_si256(live));
    live = _mm256_and_ps(live, _mm256_cmp_ps(depth, stored, _CMP_LT_OQ));
    if (_mm256_movemask_ps(live) == 0) continue;
    _mm256_maskstore_ps(depthRow + x, _mm256_castps_si256(live), depth);
    __m256 rgb[3] = {_mm256_set1_ps(colour[0]), _mm256_set1_ps(colour[1]), _mm256_set1_ps(colour[2])};
    if (textured) {
      const __m256 u = _mm256_mul_ps(Plane8(r.u, r.du, k), over), v = _mm256_mul_ps(Plane8(r.v, r.dv, k), over);
      Modulate8(main, u, v, live, rgb);
      Modulate8(decal, u, v, live, rgb);
    }
    if (append.pixels)
      Modulate8(append, _mm256_mul_ps(Plane8(r.u2, r.du2, k), over), _mm256_mul_ps(Plane8(r.v2, r.dv2, k), over), live,
                rgb);
    __m256 light[3];
    if (flat) {
      for (int c = 0; c < 3; ++c) light[c] = _mm256_set1_ps(flatLight[c]);
    } else {
      const __m256 n[3] = {_mm256_mul_ps(Plane8(r.nx, r.dnx, k), over), _mm256_mul_ps(Plane8(r.ny, r.dny, k), over),
                           _mm256_mul_ps(Plane8(r.nz, r.dnz, k), over)};
      const __m256 len = _mm256_sqrt_ps(
          _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(n[0], n[0]), _mm256_mul_ps(n[1], n[1])), _mm256_mul_ps(n[2], n[2])));
      const __m256 some = _mm256_cmp_ps(len, zero, _CMP_GT_OQ);
      __m256 unit[3];
      for (int c = 0; c < 3; ++c) unit[c] = _mm256_and_ps(some, _mm256_div_ps(n[c], len));
      const __m256 facing = _mm256_add_ps(
          _mm256_add_ps(_mm256_mul_ps(unit[0], _mm256_set1_ps(f.toLight.x)), _mm256_mul_ps(unit[1], _mm256_set1_ps(f.toLight.y))),
          _mm256_mul_ps(unit[2], _mm256_set1_ps(f.toLight.z)));
      const __m256 diffuse = _mm256_max_ps(facing, zero);
      for (int c = 0; c < 3; ++c)
        light[c] = _mm256_add_ps(_mm256_set1_ps(ambient[c]), _mm256_mul_ps(_mm256_set1_ps(lightColor[c]), diffuse));
    }
    __m256 lit[3];
    for (int c = 0; c < 3; ++c) lit[c] = _mm256_mul_ps(rgb[c], light[c]);
    if (fog) {
      __m256 factor;
      if (linearFog) {
        factor = LinearFog8(f.settings, depth);
      } else {
        alignas(32) float depths[8], left[8];
        _mm256_store_ps(depths, depth);
        for (int i = 0; i < 8; ++i) left[i] = f.settings.FogFactor(depths[i]);
        factor = _mm256_load_ps(left);
      }
      for (int c = 0; c < 3; ++c) {
        const __m256 tone = _mm256_set1_ps(fogColor[c]);
        lit[c] = _mm256_add_ps(tone, _mm256_mul_ps(_mm256_sub_ps(lit[c], tone), factor));
      }
    }
    const __m256i bytes = _mm256_or_si256(
        _mm256_or_si256(Byte8(lit[0]), _mm256_slli_epi32(Byte8(lit[1]), 8)),
        _mm256_or_si256(_mm256_slli_epi32(Byte8(lit[2]), 16), _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(pixelRow + static_cast<size_t>(x) * 4), _mm256_castps_si256(live), bytes);
  }
}

const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The pixels of one row of a triangle.
void DrawRow(const Frame& f, const Triangle& t, int y) {
  const float cy = static_cast<float>(y) + 0.5f - t.origin.y;
  // The row's pixels where every weight can be non-negative, a pixel
  // wider on each side; the exact test decides each pixel.
  float lo = static_cast<float>(t.columnFirst), hi = static_cast<float>(t.columnLast);
  for (int i = 0; i < 3 && lo <= hi; ++i) {
    // weight(x) = c + d x (x + 0.5 - origin.x)
    const float d = t.weight[i].dx, c = t.weight[i].at + t.weight[i].dy * cy;
    if (std::abs(d) < 1e-12f) {
      if (c < -1e-6f) hi = lo - 1;
      continue;
    }
    const float edge = t.origin.x - c / d - 0.5f;  // the pixel index where the weight crosses 0
    if (d > 0)
      lo = std::max(lo, std::floor(edge) - 1);
    else
      hi = std::min(hi, std::ceil(edge) + 1);
  }
  if (lo > hi) return;
  const float cx = lo + 0.5f - t.origin.x;
  RowPlanes r;
  r.first = static_cast<int>(lo);
  r.last = static_cast<int>(hi);
  for (int i = 0; i < 3; ++i) {
    r.w[i] = t.weight[i].At(cx, cy);
    r.dw[i] = t.weight[i].dx;
  }
  r.q = t.invW.At(cx, cy), r.dq = t.invW.dx;
  r.z = t.depth.At(cx, cy), r.dz = t.depth.dx;
  r.u = t.u.At(cx, cy), r.du = t.u.dx, r.v = t.v.At(cx, cy), r.dv = t.v.dx;
  r.u2 = t.ownUv2 ? t.u2.At(cx, cy) : r.u, r.du2 = t.ownUv2 ? t.u2.dx : r.du;
  r.v2 = t.ownUv2 ? t.v2.At(cx, cy) : r.v, r.dv2 = t.ownUv2 ? t.v2.dx : r.dv;
  r.nx = t.nx.At(cx, cy), r.dnx = t.nx.dx, r.ny = t.ny.At(cx, cy), r.dny = t.ny.dx;
  r.nz = t.nz.At(cx, cy), r.dnz = t.nz.dx;
  const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(f.width);
#ifdef SHOOTER_WIDE_PIXELS
  const Surface& s = *t.surface;
  // Grey texels are gathered a byte at a time: left to the plain loop.
  if (kHasAvx2 && s.main.bpp == 4 && s.decal.bpp == 4 && s.append.bpp == 4) {
    DrawPixels8(f, t, r, f.depth + rowStart, f.pixels + rowStart * 4);
    return;
  }
#endif
  DrawPixels(f, t, r, f.depth + rowStart, f.pixels + rowStart * 4);
}

// Rows are dealt to the drawing threads in blocks of this many, in turn, so
// that each thread gets a share of every part of the picture.
constexpr int kBlockRows = 8;

// The triangles' rows in the blocks of one band, in the triangles' order.
void DrawBand(const Frame& f, const std::vector<Triangle>& triangles, int band, int bands) {
  for (const Triangle& t : triangles) {
    int block = t.rowFirst / kBlockRows;
    block += ((band - block % bands) + bands) % bands;
    for (; block * kBlockRows <= t.rowLast; block += bands) {
      const int first = std::max(block * kBlockRows, t.rowFirst);
      const int last = std::min(block * kBlockRows + kBlockRows - 1, t.rowLast);
      for (int y = first; y <= last; ++y) DrawRow(f, t, y);
    }
  }
}

Surface SurfaceOf(const Material* material) {
  Surface s;
  if (!material) return s;
  s.color = material->HasProperty("_Color") ? material->GetColor("_Color") : Color(1);
  s.main = ViewOf(material->GetTexture("_MainTex").get());
  s.decal = ViewOf(material->GetTexture("_DecalTex").get());
  s.append = ViewOf(material->GetTexture("_AppendTex").get());
  return s;
}

// The mesh a renderer draws and its vertices and normals in world space;
// none when it draws nothing.
const Mesh* WorldGeometry(Renderer* renderer, std::vector<Vector3>& positions, std::vector<Vector3>& normals) {
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
    const Mesh* mesh = skinned->sharedMesh.get();
    if (!mesh || !mesh->Validate().empty()) return nullptr;
    skinned->BakeWorldPose(positions, normals);
    return mesh;
  }
  const auto* filter = renderer->GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
  if (!mesh || !mesh->Validate().empty()) return nullptr;
  const Matrix4 m = renderer->transform()->localToWorldMatrix();
  const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
  positions.clear();
  normals.clear();
  for (const Vector3& v : mesh->vertices()) positions.push_back(Vector3(m * Vector4(v, 1)));
  for (const Vector3& v : mesh->normals()) normals.push_back(n * v);
  return mesh;
}

// What the camera sees: its triangles on the screen, in the
// renderers' order, and the surfaces they point at.
struct View {
  std::deque<Surface> surfaces;
  std::vector<Triangle> triangles;
  std::vector<Vector3> positions, normals;  // one renderer's, in turn
};

void AddRenderer(const Frame& f, const Matrix4& viewProjection, const Matrix4& view, Renderer* renderer,
                 const Vector3& cameraPosition, bool orthographic, const Vector3& cameraForward, View& scene) {
  const Mesh* mesh = WorldGeometry(renderer, scene.positions, scene.normals);
  if (!mesh) return;
  const std::vector<Vector3>& positions = scene.positions;
  const std::vector<Vector3>& normals = scene.normals;
  const Surface& surface = scene.surfaces.emplace_back(SurfaceOf(renderer->sharedMaterial().get()));
  const std::vector<int>& tris = mesh->triangles();
  const std::vector<Vector2>& uv = mesh->uv();
  const std::vector<Vector2>& uv2 = mesh->uv2().empty() ? uv : mesh->uv2();
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const size_t idx[3] = {static_cast<size_t>(tris[t]), static_cast<size_t>(tris[t + 1]), static_cast<size_t>(tris[t + 2])};
    const Vector3 face = glm::cross(positions[idx[1]] - positions[idx[0]], positions[idx[2]] - positions[idx[0]]);
    // Normals turned towards the camera, so that both faces are lit as seen.
    const Vector3 toCamera = orthographic ? -cameraForward : cameraPosition - positions[idx[0]];
    ClipVertex in[3];
    for (int i = 0; i < 3; ++i) {
      const Vector4 world(positions[idx[i]], 1);
      const Vector3 n = normals.empty() ? face : normals[idx[i]];
      in[i] = {viewProjection * world, (view * world).z, glm::dot(n, toCamera) >= 0 ? n : -n,
               uv.empty() ? Vector2(0) : uv[idx[i]], uv2.empty() ? Vector2(0) : uv2[idx[i]]};
    }
    ClipVertex clipped[4];
    const int n = ClipNear(in, clipped, std::max(f.nearPlane, kMinDepth));
    for (int i = 1; i + 1 < n; ++i) {
      const ClipVertex tri[3] = {clipped[0], clipped[i], clipped[i + 1]};
      SetUp(f, surface, tri, scene.triangles);
    }
  }
}

std::vector<Renderer*> VisibleRenderers(int cullingMask) {
  Engine& engine = Engine::Current();
  std::vector<Renderer*> out;
  auto collect = [&](GameObject* root) {
    for (Renderer* r : root->GetComponentsInChildren<Renderer>())
      if (r->enabled() && (cullingMask & (1 << (r->gameObject()->layer() & 31)))) out.push_back(r);
  };
  for (const auto& scene : engine.scenes())
    for (GameObject* root : scene->rootObjects()) collect(root);
  for (GameObject* root : engine.survivorScene()->rootObjects()) collect(root);
  return out;
}

// A picture this large is drawn by several threads, each taking its blocks of rows.
constexpr int kThreadedPixels = 256 * 256;
constexpr int kThreads = 8;

}  // namespace

void Rasterizer::Render(const Camera& camera) {
  RenderTexture* target = camera.targetTexture.get();
  if (!target || target->format() != TextureFormat::RGBA32) return;
  const int tw = target->width(), th = target->height();
  // The viewport, rows counted from the top as the texture stores them.
  const Rect r = camera.pixelRect();
  const int x0 = std::clamp(static_cast<int>(std::lround(r.xMin())), 0, tw);
  const int x1 = std::clamp(static_cast<int>(std::lround(r.xMax())), 0, tw);
  const int y0 = std::clamp(th - static_cast<int>(std::lround(r.yMax())), 0, th);
  const int y1 = std::clamp(th - static_cast<int>(std::lround(r.yMin())), 0, th);
  if (x0 >= x1 || y0 >= y1) return;

  std::vector<float> scratch;
  float* depth = nullptr;
  if (target->hasDepth()) {
    depth = target->depth().data();
  } else {
    scratch.assign(static_cast<size_t>(tw) * static_cast<size_t>(th), 0);
    depth = scratch.data();
  }
  const RenderSettings& settings = RenderSettings::Current();
  const Color background = settings.skybox ? (settings.skybox->HasProperty("_Tint") ? settings.skybox->GetColor("_Tint")
                                                                                     : Color(0.5f, 0.5f, 0.5f, 1))
                                           : camera.backgroundColor;
  // The background's row once, then copied over the viewport.
  uint8_t* pixels = target->pixels().data();
  const uint8_t texel[4] = {ToByte(background.r), ToByte(background.g), ToByte(background.b), 255};
  const size_t width = static_cast<size_t>(tw), columns = static_cast<size_t>(x1 - x0);
  uint8_t* firstRow = pixels + (static_cast<size_t>(y0) * width + static_cast<size_t>(x0)) * 4;
  for (size_t x = 0; x < columns; ++x) std::memcpy(firstRow + x * 4, texel, 4);
  for (int y = y0; y < y1; ++y) {
    const size_t at = static_cast<size_t>(y) * width + static_cast<size_t>(x0);
    if (y > y0) std::memcpy(pixels + at * 4, firstRow, columns * 4);
    std::fill_n(depth + at, columns, std::numeric_limits<float>::infinity());
  }

  const Light* light = Light::main();
  Frame f{pixels,
          depth,
          tw,
          x0, y0, x1, y1,
          r.xMin(), static_cast<float>(th) - r.yMax(), r.width, r.height,
          camera.nearClipPlane, camera.farClipPlane,
          light ? -light->transform()->forward() : Vector3(0),
          light ? Vector3(light->color * light->intensity) : Vector3(0),
          Vector3(settings.ambientLight),
          settings,
          Vector3(settings.fogColor)};
  const Matrix4 view = camera.worldToCameraMatrix();
  const Matrix4 viewProjection = camera.projectionMatrix() * view;
  const Vector3 position = camera.transform()->position(), forward = camera.transform()->forward();
  View scene;
  for (Renderer* renderer : VisibleRenderers(camera.cullingMask))
    AddRenderer(f, viewProjection, view, renderer, position, camera.orthographic, forward, scene);
  // Each pixel is drawn by one thread, which meets the triangles in their
  // order: the picture is the same whatever the threads.
  const int bands = (x1 - x0) * (y1 - y0) >= kThreadedPixels ? kThreads : 1;
  ParallelFor(bands, bands, [&](int band) { DrawBand(f, scene.triangles, band, bands); });
}

}  // namespace engine
