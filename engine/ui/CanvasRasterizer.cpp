#include "engine/ui/CanvasRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParallelFor.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A clip box in target pixels, y down; a pixel is inside when its centre is.
struct Clip {
  float x0, y0, x1, y1;
  Clip Intersect(const Clip& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool Empty() const { return !(x0 < x1 && y0 < y1); }
};

// How a canvas tree's world positions reach the target.
struct Mapping {
  const Camera* camera;  // none: world units are screen pixels
  float sx, sy, screenHeight;
  // False behind the camera.
  bool ToTarget(const Vector3& world, Vector2& out) const {
    Vector3 p = world;
    if (camera) {
      p = camera->WorldToScreenPoint(world);
      if (!(p.z > 0)) return false;
    }
    out = {p.x * sx, (screenHeight - p.y) * sy};
    return std::isfinite(out.x) && std::isfinite(out.y);
  }
};

struct DrawItem {
  const Graphic* graphic;
  float alpha;
  Clip clip;
  int shape;  // the innermost mask shape above it; -1: none
};

// A Mask's shape: the pixels its graphic covers (texel alpha x colour alpha
// above 0), within the clip above it and inside the shapes above it.
struct MaskShape {
  DrawItem graphic;  // clip and shape: those above the mask
  Mapping mapping;
  Clip box;  // the clip above it and its rect
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its box on the target, exclusive ends
  std::vector<uint8_t> inside;          // (x1 - x0) x (y1 - y0), row by row
  bool Inside(int x, int y) const {
    return x >= x0 && x < x1 && y >= y0 && y < y1 &&
           inside[static_cast<size_t>(y - y0) * static_cast<size_t>(x1 - x0) + static_cast<size_t>(x - x0)] != 0;
  }
};

struct Batch {
  const Canvas* canvas;
  int group;  // 0: camera and world space, 1: overlay
  int order;
  int index;  // hierarchy order
  Mapping mapping;
  float planeDepth;  // the world nearer than this hides it; infinity: never
  std::vector<DrawItem> items;
};

// What lies above an object: the groups' alpha and the masks' clip.
struct State {
  float alpha = 1;
  Clip clip;
  int shape = -1;
};

Clip BoundsOf(const RectTransform& rt, const Mapping& m, const Rect& local) {
  const Matrix4 world = rt.localToWorldMatrix();
  const Vector2 corners[4] = {{local.xMin(), local.yMin()}, {local.xMin(), local.yMax()},
                              {local.xMax(), local.yMax()}, {local.xMax(), local.yMin()}};
  Clip c{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
         -std::numeric_limits<float>::max()};
  for (const Vector2& corner : corners) {
    Vector2 p;
    if (!m.ToTarget(Vector3(world * Vector4(corner, 0, 1)), p)) return {0, 0, 0, 0};
    c = {std::min(c.x0, p.x), std::min(c.y0, p.y), std::max(c.x1, p.x), std::max(c.y1, p.y)};
  }
  return c;
}

// The groups and masks on one object, applied to what lies below it.
void ApplyGroup(const GameObject& object, State& state) {
  const auto* group = object.GetComponent<CanvasGroup>();
  if (!group || !group->enabled()) return;
  state.alpha = group->ignoreParentGroups() ? group->alpha() : state.alpha * group->alpha();
}

void ApplyMasks(const GameObject& object, const Mapping& m, State& state, std::vector<MaskShape>& shapes) {
  const RectTransform* rt = object.rectTransform();
  if (!rt) return;
  if (const auto* mask = object.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
    const Rect r = rt->rect();
    const Vector4& pad = mask->padding();
    state.clip = state.clip.Intersect(
        BoundsOf(*rt, m, Rect::MinMax(r.xMin() + pad.x, r.yMin() + pad.y, r.xMax() - pad.z, r.yMax() - pad.w)));
  }
  if (const auto* mask = object.GetComponent<Mask>(); mask && mask->isActiveAndEnabled()) {
    const State above = state;
    state.clip = state.clip.Intersect(BoundsOf(*rt, m, rt->rect()));
    if (const auto* graphic = object.GetComponent<Graphic>(); graphic && graphic->enabled()) {
      MaskShape shape;
      shape.graphic = {graphic, above.alpha, above.clip, above.shape};
      shape.mapping = m;
      shape.box = state.clip;
      shapes.push_back(std::move(shape));
      state.shape = static_cast<int>(shapes.size()) - 1;
    }
  }
}

// The state at a batch's root from the objects above it, the nearest last.
State StateAbove(const Transform* t, const Mapping& m, const Clip& screen, std::vector<MaskShape>& shapes) {
  std::vector<const GameObject*> chain;
  for (const Transform* up = t->parent(); up; up = up->parent()) chain.push_back(up->gameObject());
  State state{1, screen, -1};
  // Groups combine from the nearest up to one that ignores its parents.
  for (const GameObject* object : chain) {
    const auto* group = object->GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    state.alpha *= group->alpha();
    if (group->ignoreParentGroups()) break;
  }
  // Masks apply from the farthest down, so that each shape lies within those above it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) ApplyMasks(**it, m, state, shapes);
  return state;
}

class Collector {
 public:
  Collector(const Clip& screen, float sx, float sy, const Camera* depthCamera)
      : screen_(screen), sx_(sx), sy_(sy), depthCamera_(depthCamera) {}

  void Root(const Canvas& canvas) {
    if (!canvas.isActiveAndEnabled()) return;
    const bool nested = !canvas.isRootCanvas();
    if (nested && !canvas.overrideSorting()) return;  // drawn with the canvas it is in
    Batch batch;
    batch.canvas = &canvas;
    const Camera* camera = canvas.eventCamera();
    batch.group = camera ? 0 : 1;
    batch.order = canvas.effectiveSortingOrder();
    batch.index = static_cast<int>(batches_.size());
    batch.mapping = {camera, sx_, sy_, static_cast<float>(Screen::height())};
    const Canvas* root = canvas.rootCanvas();
    batch.planeDepth = camera && camera == depthCamera_ && root->renderMode() == RenderMode::ScreenSpaceCamera
                           ? root->planeDistance()
                           : std::numeric_limits<float>::infinity();
    const State state = nested ? StateAbove(canvas.transform(), batch.mapping, screen_, shapes_) : State{1, screen_, -1};
    batches_.push_back(std::move(batch));
    Walk(*canvas.transform(), state, batches_.size() - 1, true);
  }

  std::vector<Batch>& batches() { return batches_; }
  std::vector<MaskShape>& shapes() { return shapes_; }

 private:
  void Walk(const Transform& t, State state, size_t batch, bool isRoot) {
    const GameObject& object = *t.gameObject();
    if (!object.activeSelf()) return;
    if (!isRoot)
      if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled() && canvas->overrideSorting())
        return;  // a batch of its own
    ApplyGroup(object, state);
    const Mapping& m = batches_[batch].mapping;
    if (const auto* graphic = object.GetComponent<Graphic>(); graphic && graphic->enabled()) {
      const auto* mask = object.GetComponent<Mask>();
      const bool hidden = mask && mask->isActiveAndEnabled() && !mask->showMaskGraphic();
      if (!hidden && state.alpha > 0 && !state.clip.Empty())
        batches_[batch].items.push_back({graphic, state.alpha, state.clip, state.shape});
    }
    ApplyMasks(object, m, state, shapes_);
    if (state.clip.Empty()) return;
    for (int i = 0; i < t.childCount(); ++i) Walk(*t.GetChild(i), state, batch, false);
  }

  Clip screen_;
  float sx_, sy_;
  const Camera* depthCamera_;
  std::vector<Batch> batches_;
  std::vector<MaskShape> shapes_;
};

// x / 255, rounded, for x in [0, 255 * 255].
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t ToFixed(float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 256)); }

// A vertex on the target: pixels (y down), texture coordinate, colour.
struct PaintVertex {
  Vector2 p;
  Vector2 uv;
  Color color;
};

// Where the texels come from: none reads as opaque white.
struct Source {
  const uint8_t* pixels = nullptr;
  int width = 1, height = 1, bpp = 4;
  void Texel(int x, int y, uint32_t out[4]) const {
    if (!pixels) {
      out[0] = out[1] = out[2] = out[3] = 255;
      return;
    }
    const uint8_t* t = pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * bpp;
    if (bpp == 1) {
      out[0] = out[1] = out[2] = t[0];
      out[3] = 255;
    } else {
      out[0] = t[0], out[1] = t[1], out[2] = t[2], out[3] = t[3];
    }
  }
  int Column(float u) const {
    return std::clamp(static_cast<int>(std::floor(u * static_cast<float>(width))), 0, width - 1);
  }
  int Row(float v) const {
    return std::clamp(static_cast<int>(std::floor((1 - v) * static_cast<float>(height))), 0, height - 1);
  }
};

struct Target {
  uint8_t* pixels;
  int width, height;
  const float* depth;  // none: no depth test
  float planeDepth;
  Clip clip;
  const MaskShape* shape;  // none: no mask shape
};

inline void Blend(uint8_t* d, const uint32_t c[3], uint32_t a) {
  const uint32_t keep = 255 - a;
  d[0] = static_cast<uint8_t>(Div255(c[0] * a + d[0] * keep));
  d[1] = static_cast<uint8_t>(Div255(c[1] * a + d[1] * keep));
  d[2] = static_cast<uint8_t>(Div255(c[2] * a + d[2] * keep));
  d[3] = static_cast<uint8_t>(Div255(255 * a + d[3] * keep));
}

// The pixel columns or rows whose centres lie in [lo, hi), within [0, size)
// and the clip.
inline void Span(float lo, float hi, float clipLo, float clipHi, int size, int& first, int& end) {
  lo = std::max(lo, clipLo);
  hi = std::min(hi, clipHi);
  first = std::max(0, static_cast<int>(std::ceil(std::max(lo - 0.5f, -1.0f))));
  end = std::min(size, static_cast<int>(std::ceil(std::min(hi - 0.5f, static_cast<float>(size)))));
}

// Texels walked along a row run in 16.16 fixed point.
constexpr int kRun = 256;

// Blends n texels (their colour tinted already) over a row, two channels to
// a 32-bit word: red and blue, then green and alpha, whose source counts as
// 255 so that out alpha = a + dst alpha x (1 - a). Every lane stays below
// 65536, so no lane carries into the next.
inline void BlendRow(uint8_t* __restrict dst, const uint8_t* __restrict texel, int n, uint32_t tintAlpha) {
  for (int i = 0; i < n; ++i) {
    uint32_t src, d;
    std::memcpy(&src, texel + i * 4, 4);
    std::memcpy(&d, dst + i * 4, 4);
    const uint32_t a = ((src >> 24) * tintAlpha) >> 8;
    // Clear and opaque texels, most of a sprite's, come out of the formula exactly as they go in.
    if (a == 0) continue;
    if (a == 255) {
      const uint32_t opaque = src | 0xFF000000u;
      std::memcpy(dst + i * 4, &opaque, 4);
      continue;
    }
    const uint32_t keep = 255 - a;
    const uint32_t colour = src | 0xFF000000u;
    uint32_t rb = (colour & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * keep + 0x00800080u;
    uint32_t ga = ((colour >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ga = ((ga + ((ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    const uint32_t out = rb | (ga << 8);
    std::memcpy(dst + i * 4, &out, 4);
  }
}

// An axis-aligned quad in one colour whose texture coordinates follow x and y.
void FillRect(const Target& t, const Source& s, float x0, float x1, float y0, float y1, float u0, float u1, float v0,
              float v1, const Color& color) {
  int cx0, cx1, cy0, cy1;
  Span(x0, x1, t.clip.x0, t.clip.x1, t.width, cx0, cx1);
  Span(y0, y1, t.clip.y0, t.clip.y1, t.height, cy0, cy1);
  if (cx0 >= cx1 || cy0 >= cy1) return;
  const uint32_t tint[4] = {ToFixed(color.r), ToFixed(color.g), ToFixed(color.b), ToFixed(color.a)};
  const bool tinted = tint[0] != 256 || tint[1] != 256 || tint[2] != 256;
  const float dudx = (u1 - u0) / (x1 - x0), dvdy = (v1 - v0) / (y1 - y0);
  const float scale = static_cast<float>(s.width) * 65536;
  const auto step = static_cast<int64_t>(std::llround(dudx * scale));
  const auto start = static_cast<int64_t>(std::floor((u0 + (static_cast<float>(cx0) + 0.5f - x0) * dudx) * scale));
  const int64_t last = s.width - 1;
  const bool plain = !s.pixels;
  const bool depthTest = t.depth && std::isfinite(t.planeDepth);
  // Every row reads the same texel columns: found once.
  thread_local std::vector<uint32_t> columns;
  columns.resize(static_cast<size_t>(cx1 - cx0));
  for (int i = 0; i < cx1 - cx0; ++i)
    columns[static_cast<size_t>(i)] = static_cast<uint32_t>(std::clamp<int64_t>((start + i * step) >> 16, 0, last));
  alignas(16) uint8_t texel[kRun * 4];
  // Without a texture every texel is the tint itself, made once: the runs
  // below tint only texels they have just gathered.
  if (plain)
    for (int i = 0; i < kRun * 4; ++i)
      texel[i] = (i & 3) == 3 ? uint8_t{255} : static_cast<uint8_t>((255 * tint[i & 3]) >> 8);
  for (int y = cy0; y < cy1; ++y) {
    const int row = s.Row(v0 + (static_cast<float>(y) + 0.5f - y0) * dvdy);
    const uint8_t* srcRow = plain ? nullptr : s.pixels + static_cast<size_t>(row) * static_cast<size_t>(s.width) * s.bpp;
    uint8_t* dstRow = t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.width) * 4;
    const float* depthRow = depthTest ? t.depth + static_cast<size_t>(y) * static_cast<size_t>(t.width) : nullptr;
    for (int x = cx0; x < cx1; x += kRun) {
      const int n = std::min(kRun, cx1 - x);
      const uint32_t* col = columns.data() + (x - cx0);
      // Gathered first, so that the blend below runs without lookups.
      if (plain) {
        if (depthRow || t.shape)
          for (int i = 0; i < n; ++i) texel[i * 4 + 3] = 255;  // a run before may have hidden some
      } else if (s.bpp == 4) {
        for (int i = 0; i < n; ++i) std::memcpy(texel + i * 4, srcRow + col[i] * 4, 4);
      } else {
        for (int i = 0; i < n; ++i) {
          uint8_t* g = texel + i * 4;
          g[0] = g[1] = g[2] = srcRow[col[i]];
          g[3] = 255;
        }
      }
      if (depthRow)
        for (int i = 0; i < n; ++i)
          if (!(depthRow[x + i] > t.planeDepth)) texel[i * 4 + 3] = 0;
      if (t.shape)
        for (int i = 0; i < n; ++i)
          if (!t.shape->Inside(x + i, y)) texel[i * 4 + 3] = 0;
      if (tinted && !plain)
        for (int i = 0; i < n * 4; ++i)
          if ((i & 3) != 3) texel[i] = static_cast<uint8_t>((texel[i] * tint[i & 3]) >> 8);
      BlendRow(dstRow + static_cast<size_t>(x) * 4, texel, n, tint[3]);
    }
  }
}

float Edge(const Vector2& a, const Vector2& b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

// Whether an edge (of a triangle wound so that inside is positive) owns the
// pixels on it: top edges and left edges do, so neighbours share none.
bool OwnsEdge(const Vector2& a, const Vector2& b) {
  const Vector2 d = b - a;
  return (d.y == 0 && d.x < 0) || d.y > 0;
}

void FillTriangle(const Target& t, const Source& s, PaintVertex a, PaintVertex b, PaintVertex c) {
  if (!(a.color.a > 0) && !(b.color.a > 0) && !(c.color.a > 0)) return;
  float area = Edge(a.p, b.p, c.p.x, c.p.y);
  if (!(std::abs(area) > 1e-9f)) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  int cx0, cx1, cy0, cy1;
  Span(std::min({a.p.x, b.p.x, c.p.x}), std::max({a.p.x, b.p.x, c.p.x}) + 1, t.clip.x0, t.clip.x1, t.width, cx0, cx1);
  Span(std::min({a.p.y, b.p.y, c.p.y}), std::max({a.p.y, b.p.y, c.p.y}) + 1, t.clip.y0, t.clip.y1, t.height, cy0, cy1);
  const bool own[3] = {OwnsEdge(b.p, c.p), OwnsEdge(c.p, a.p), OwnsEdge(a.p, b.p)};
  const bool depthTest = t.depth && std::isfinite(t.planeDepth);
  for (int y = cy0; y < cy1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = cx0; x < cx1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float w[3] = {Edge(b.p, c.p, px, py), Edge(c.p, a.p, px, py), Edge(a.p, b.p, px, py)};
      bool inside = true;
      for (int i = 0; i < 3; ++i) inside = inside && (w[i] > 0 || (w[i] == 0 && own[i]));
      if (!inside) continue;
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x);
      if (depthTest && !(t.depth[at] > t.planeDepth)) continue;
      if (t.shape && !t.shape->Inside(x, y)) continue;
      const float wa = w[0] / area, wb = w[1] / area, wc = w[2] / area;
      const Vector2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
      const Color col = a.color * wa + b.color * wb + c.color * wc;
      uint32_t texel[4];
      s.Texel(s.Column(uv.x), s.Row(uv.y), texel);
      const uint32_t rgb[3] = {(texel[0] * ToFixed(col.r)) >> 8, (texel[1] * ToFixed(col.g)) >> 8,
                               (texel[2] * ToFixed(col.b)) >> 8};
      Blend(t.pixels + at * 4, rgb, (texel[3] * ToFixed(col.a)) >> 8);
    }
  }
}

bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }

// Draws the quad a, b, c, d (round its edge) by rows when it is an
// axis-aligned rectangle on the target in one colour whose texture follows
// its axes; false when it is not.
bool FillQuad(const Target& t, const Source& s, const PaintVertex q[4]) {
  for (int i = 1; i < 4; ++i)
    if (q[i].color != q[0].color) return false;
  if (!(q[0].color.a > 0)) return true;  // clear: a hit area, a hidden part
  const PaintVertex& a = q[0];
  const PaintVertex& c = q[2];
  // b and d each share x with one of a, c and y with the other.
  for (const PaintVertex* p : {&q[1], &q[3]}) {
    const bool xa = Near(p->p.x, a.p.x) && Near(p->p.y, c.p.y) && Near(p->uv.x, a.uv.x) && Near(p->uv.y, c.uv.y);
    const bool xc = Near(p->p.x, c.p.x) && Near(p->p.y, a.p.y) && Near(p->uv.x, c.uv.x) && Near(p->uv.y, a.uv.y);
    if (!xa && !xc) return false;
  }
  if (Near(a.p.x, c.p.x) || Near(a.p.y, c.p.y)) return true;  // no area
  const bool flipX = a.p.x > c.p.x, flipY = a.p.y > c.p.y;
  const PaintVertex& left = flipX ? c : a;
  const PaintVertex& right = flipX ? a : c;
  const PaintVertex& top = flipY ? c : a;
  const PaintVertex& bottom = flipY ? a : c;
  FillRect(t, s, left.p.x, right.p.x, top.p.y, bottom.p.y, left.uv.x, right.uv.x, top.uv.y, bottom.uv.y, a.color);
  return true;
}

// A graphic ready for its pixels: its mesh on the target, its texture and
// its clip. Made on the calling thread (reading a mesh may build it); drawn
// by the bands' threads, which only read it.
struct Paint {
  Source source;
  Clip clip;
  float planeDepth;
  size_t firstVertex;
  const std::vector<int>* indices;
  const MaskShape* shape;
};

void Prepare(const Target& frame, const Mapping& m, const DrawItem& item, float planeDepth,
             const std::vector<MaskShape>& shapes, std::vector<Paint>& paints, std::vector<PaintVertex>& vertices,
             std::vector<std::shared_ptr<const Texture>>& textures) {
  const Graphic& graphic = *item.graphic;
  const RectTransform* rt = graphic.rectTransform();
  if (!rt) return;
  const VertexHelper& mesh = graphic.mesh();
  if (mesh.currentIndexCount() == 0) return;
  Color tint = graphic.rendererColor();
  tint.a *= item.alpha;
  if (!(tint.a > 0)) return;
  const Clip clip = frame.clip.Intersect(item.clip);
  if (clip.Empty()) return;
  const Matrix4 world = rt->localToWorldMatrix();
  const size_t first = vertices.size();
  for (const UIVertex& v : mesh.vertices()) {
    PaintVertex p{{0, 0}, v.uv0, v.color * tint};
    if (!m.ToTarget(Vector3(world * Vector4(v.position, 1)), p.p)) {
      vertices.resize(first);
      return;  // partly behind the camera: not on the screen
    }
    vertices.push_back(p);
  }
  Paint paint{{}, clip, planeDepth, first, &mesh.indices(),
              item.shape >= 0 ? &shapes[static_cast<size_t>(item.shape)] : nullptr};
  if (std::shared_ptr<const Texture> texture = graphic.mainTexture()) {
    paint.source.pixels = texture->pixels().data();
    paint.source.width = texture->width();
    paint.source.height = texture->height();
    paint.source.bpp = texture->bytesPerPixel();
    textures.push_back(std::move(texture));
  }
  paints.push_back(paint);
}

void Draw(const Target& frame, const Paint& paint, const std::vector<PaintVertex>& vertices) {
  Target t = frame;
  t.planeDepth = paint.planeDepth;
  t.clip = t.clip.Intersect(paint.clip);
  t.shape = paint.shape;
  if (t.clip.Empty()) return;
  const PaintVertex* v = vertices.data() + paint.firstVertex;
  const std::vector<int>& idx = *paint.indices;
  size_t i = 0;
  while (i + 2 < idx.size()) {
    // A quad as VertexHelper::AddUIVertexQuad makes it: (a, b, c), (c, d, a).
    if (i + 5 < idx.size() && idx[i + 1] == idx[i] + 1 && idx[i + 2] == idx[i] + 2 && idx[i + 3] == idx[i] + 2 &&
        idx[i + 4] == idx[i] + 3 && idx[i + 5] == idx[i]) {
      if (FillQuad(t, paint.source, v + idx[i])) {
        i += 6;
        continue;
      }
    }
    FillTriangle(t, paint.source, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
    i += 3;
  }
}

// Finds the pixels of a mask's shape by drawing its graphic (whether shown
// or not) over clear pixels: those it leaves with some alpha. `scratch` is
// the target's size; only the shape's box of it is used.
void BuildShape(const Target& frame, MaskShape& shape, const std::vector<MaskShape>& shapes,
                std::vector<uint8_t>& scratch, std::vector<PaintVertex>& vertices,
                std::vector<std::shared_ptr<const Texture>>& textures) {
  const Clip box = shape.box.Intersect(frame.clip);
  if (box.Empty()) return;
  shape.x0 = std::clamp(static_cast<int>(std::floor(box.x0)), 0, frame.width);
  shape.x1 = std::clamp(static_cast<int>(std::ceil(box.x1)), shape.x0, frame.width);
  shape.y0 = std::clamp(static_cast<int>(std::floor(box.y0)), 0, frame.height);
  shape.y1 = std::clamp(static_cast<int>(std::ceil(box.y1)), shape.y0, frame.height);
  const auto width = static_cast<size_t>(shape.x1 - shape.x0);
  if (scratch.empty()) scratch.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
  auto row = [&](int y) {
    return scratch.data() + (static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(shape.x0)) * 4;
  };
  for (int y = shape.y0; y < shape.y1; ++y) std::memset(row(y), 0, width * 4);
  const Target t{scratch.data(), frame.width, frame.height, nullptr, std::numeric_limits<float>::infinity(), box, nullptr};
  std::vector<Paint> paints;
  Prepare(t, shape.mapping, shape.graphic, std::numeric_limits<float>::infinity(), shapes, paints, vertices, textures);
  for (const Paint& paint : paints) Draw(t, paint, vertices);
  shape.inside.assign(width * static_cast<size_t>(shape.y1 - shape.y0), 0);
  for (int y = shape.y0; y < shape.y1; ++y) {
    const uint8_t* from = row(y);
    uint8_t* to = shape.inside.data() + static_cast<size_t>(y - shape.y0) * width;
    for (size_t x = 0; x < width; ++x) to[x] = from[x * 4 + 3] != 0;
  }
}

// The picture is drawn in this many bands of rows, on up to kThreads threads.
constexpr int kBands = 16;
constexpr int kThreads = 8;
// A smaller picture is drawn on the calling thread alone.
constexpr int kThreadedPixels = 256 * 256;

void CollectCanvases(GameObject& root, Collector& collector) {
  if (!root.activeSelf()) return;
  for (Canvas* canvas : root.GetComponentsInChildren<Canvas>()) collector.Root(*canvas);
}

}  // namespace

void CanvasRasterizer::Render(RenderTexture& target, const Camera* depthCamera) {
  if (target.format() != TextureFormat::RGBA32) return;
  const int screenWidth = Screen::width(), screenHeight = Screen::height();
  if (screenWidth <= 0 || screenHeight <= 0) return;
  const float sx = static_cast<float>(target.width()) / static_cast<float>(screenWidth);
  const float sy = static_cast<float>(target.height()) / static_cast<float>(screenHeight);
  const Clip screen{0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())};
  Collector collector(screen, sx, sy, target.hasDepth() ? depthCamera : nullptr);
  Engine& engine = Engine::Current();
  for (const auto& scene : engine.scenes())
    for (GameObject* root : scene->rootObjects()) CollectCanvases(*root, collector);
  for (GameObject* root : engine.survivorScene()->rootObjects()) CollectCanvases(*root, collector);

  std::vector<Batch>& batches = collector.batches();
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  Target frame{target.pixels().data(), target.width(), target.height(),
               target.hasDepth() ? target.depth().data() : nullptr, 0, screen, nullptr};
  std::vector<Paint> paints;
  std::vector<PaintVertex> vertices;
  std::vector<std::shared_ptr<const Texture>> textures;  // kept alive while drawing
  // Shapes first, each inside those above it (made before it).
  std::vector<MaskShape>& shapes = collector.shapes();
  std::vector<uint8_t> scratch;
  for (MaskShape& shape : shapes) BuildShape(frame, shape, shapes, scratch, vertices, textures);
  for (const Batch& batch : batches)
    for (const DrawItem& item : batch.items)
      Prepare(frame, batch.mapping, item, batch.planeDepth, shapes, paints, vertices, textures);
  // Each band's pixels are drawn by one thread, which meets the graphics in
  // their order: the picture is the same whatever the threads.
  const int bands = target.width() * target.height() >= kThreadedPixels ? kBands : 1;
  ParallelFor(bands, kThreads, [&](int band) {
    Target t = frame;
    t.clip.y0 = static_cast<float>(target.height() * band / bands);
    t.clip.y1 = static_cast<float>(target.height() * (band + 1) / bands);
    for (const Paint& paint : paints) Draw(t, paint, vertices);
  });
}

}  // namespace engine
