#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

ENGINE_REGISTER_CLASS(Image, Graphic) {
  c.Property("spriteName", &Image::spriteName, &Image::SetSpriteName);
  c.Property("atlasName", &Image::atlasName, &Image::SetAtlasName);
  c.Property("type", &Image::type, &Image::SetType);
  c.Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod);
  c.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount, {0, 1, 1});
  c.Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin, {0, 3, 0});
  c.Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
  c.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = Clamp01(amount);
  SetVerticesDirty();
}

void Image::SetSpriteName(std::string name) {
  spriteName_ = std::move(name);
  spriteResolved_ = false;
  SpriteChanged();
}

void Image::SetAtlasName(std::string name) {
  atlasName_ = std::move(name);
  spriteResolved_ = false;
  SpriteChanged();
}

std::shared_ptr<const Sprite> Image::sprite() const {
  if (spriteResolved_) return sprite_;
  spriteResolved_ = true;
  sprite_.reset();
  if (spriteName_.empty()) return sprite_;
  if (atlasName_.empty()) {
    Log::Warning("image '{}': sprite '{}' names no atlas", name(), spriteName_);
    return sprite_;
  }
  // The loader logs a missing atlas once.
  if (auto atlas = Resources::Load<SpriteAtlas>(atlasName_)) {
    sprite_ = atlas->GetSprite(spriteName_);
    if (!sprite_) Log::Warning("image '{}': atlas '{}' has no sprite '{}'", name(), atlasName_, spriteName_);
  }
  return sprite_;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  spriteName_ = sprite ? sprite->name : std::string();
  atlasName_ = sprite ? sprite->atlas : std::string();
  sprite_ = std::move(sprite);
  spriteResolved_ = true;
  SpriteChanged();
}

std::shared_ptr<const Texture> Image::mainTexture() const {
  const std::shared_ptr<const Sprite> s = sprite();
  return s ? s->texture : nullptr;
}

void Image::SpriteChanged() {
  SetVerticesDirty();
  LayoutRebuilder::SetDirty(rectTransform());
}

void Image::SetNativeSize() {
  const std::shared_ptr<const Sprite> s = sprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  const Vector2 size = s->rect.size();
  // The anchors stay; the rect itself takes the sprite's size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

float Image::preferredSize(int axis) const {
  const std::shared_ptr<const Sprite> s = sprite();
  return s ? s->rect.size()[axis] : 0;
}

namespace {

constexpr float kPi = 3.14159265358979f;

// A point of the rect and its texture coordinate, interpolated across the sprite.
struct MeshPoint {
  Vector2 position, uv;
};

MeshPoint At(const Rect& r, const Rect& uv, Vector2 p) {
  const Vector2 t = (p - r.position()) / Vector2(r.width != 0 ? r.width : 1, r.height != 0 ? r.height : 1);
  return {p, uv.position() + t * uv.size()};
}

void AddQuad(VertexHelper& mesh, const Color& c, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) {
  mesh.AddUIVertexQuad({UIVertex{{p0.x, p0.y, 0}, c, uv0}, UIVertex{{p0.x, p1.y, 0}, c, {uv0.x, uv1.y}},
                        UIVertex{{p1.x, p1.y, 0}, c, uv1}, UIVertex{{p1.x, p0.y, 0}, c, {uv1.x, uv0.y}}});
}

// The lines of a sprite's nine cells over a rect: the corners keep the
// sprite's border sizes (times `borderScale`, shrunk alike when the rect is
// smaller than both borders), and their texture parts.
struct NineCells {
  float xs[4], ys[4], us[4], vs[4];
};

NineCells Cells(const Rect& r, const Rect& uv, const Sprite& s, float borderScale) {
  Vector2 lo(s.border.x, s.border.y), hi(s.border.z, s.border.w);
  lo *= borderScale;
  hi *= borderScale;
  for (int axis = 0; axis < 2; ++axis) {
    const float total = lo[axis] + hi[axis];
    if (total > r.size()[axis] && total > 0) {
      lo[axis] *= r.size()[axis] / total;
      hi[axis] *= r.size()[axis] / total;
    }
  }
  const Vector2 spriteSize = s.rect.size();
  return {{r.x, r.x + lo.x, r.x + r.width - hi.x, r.x + r.width},
          {r.y, r.y + lo.y, r.y + r.height - hi.y, r.y + r.height},
          {uv.x, uv.x + uv.width * s.border.x / spriteSize.x, uv.x + uv.width * (1 - s.border.z / spriteSize.x),
           uv.x + uv.width},
          {uv.y, uv.y + uv.height * s.border.y / spriteSize.y, uv.y + uv.height * (1 - s.border.w / spriteSize.y),
           uv.y + uv.height}};
}

// Nine quads: the corners keep their size, the edges and the centre stretch.
void AddSliced(VertexHelper& mesh, const Color& c, const Rect& r, const Rect& uv, const Sprite& s) {
  const auto [xs, ys, us, vs] = Cells(r, uv, s, 1);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        AddQuad(mesh, c, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
}

// At most this many tiles on an axis; past that the tiles grow to fit.
constexpr float kMostTiles = 100;

// Quads repeating the texture part [t0, t1] every `tile` units from p0 to
// p1 on one axis (the last cut short, its texture part with it), for each
// span of the other axis given.
struct TileAxis {
  float p0, p1, t0, t1, tile;
};

void AddTiles(VertexHelper& mesh, const Color& c, const TileAxis& x, const TileAxis& y) {
  auto steps = [](const TileAxis& a) {
    const float length = a.p1 - a.p0;
    return a.tile > 0 ? std::max(a.tile, length / kMostTiles) : length;
  };
  const float sx = steps(x), sy = steps(y);
  if (!(sx > 0) || !(sy > 0)) return;
  for (float py = y.p0; py < y.p1 - 1e-4f; py += sy) {
    const float qy = std::min(py + sy, y.p1);
    const float ty = y.t0 + (y.t1 - y.t0) * (qy - py) / sy;
    for (float px = x.p0; px < x.p1 - 1e-4f; px += sx) {
      const float qx = std::min(px + sx, x.p1);
      const float tx = x.t0 + (x.t1 - x.t0) * (qx - px) / sx;
      AddQuad(mesh, c, {px, py}, {qx, qy}, {x.t0, y.t0}, {tx, ty});
    }
  }
}

// The sprite repeated at its own size (pixels per unit 100 to a UI unit),
// the last tiles cut short; with borders, the corners keep their size, the
// edges repeat along their length and the centre both ways.
void AddTiled(VertexHelper& mesh, const Color& c, const Rect& r, const Rect& uv, const Sprite& s) {
  const float scale = s.pixelsPerUnit > 0 ? 100 / s.pixelsPerUnit : 1;
  const auto [xs, ys, us, vs] = Cells(r, uv, s, scale);
  const Vector2 spriteSize = s.rect.size();
  // The middle part repeats every (sprite less borders) units; the border
  // parts are one tile each.
  const float tileW = (spriteSize.x - s.border.x - s.border.z) * scale;
  const float tileH = (spriteSize.y - s.border.y - s.border.w) * scale;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        AddTiles(mesh, c, {xs[i], xs[i + 1], us[i], us[i + 1], i == 1 ? tileW : 0},
                 {ys[j], ys[j + 1], vs[j], vs[j + 1], j == 1 ? tileH : 0});
}

// Where a ray from a point inside the rect at an angle leaves it.
Vector2 RayExit(const Rect& r, Vector2 from, float angle) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  float t = std::numeric_limits<float>::max();
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - from.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - from.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - from.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - from.y) / d.y);
  return from + d * t;
}

// A fan from the fill's pivot over the swept part of the rect: the sweep
// starts at `start` (radians, counter-clockwise from the right) and turns by
// `sweep` (negative: clockwise); the rect's corners inside it bend the edge.
void AddRadial(VertexHelper& mesh, const Color& c, const Rect& r, const Rect& uv, Vector2 pivot, float start,
               float sweep) {
  if (std::abs(sweep) < 1e-6f) return;
  std::vector<std::pair<float, Vector2>> edge{{0.0f, RayExit(r, pivot, start)}, {1.0f, RayExit(r, pivot, start + sweep)}};
  const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (const Vector2& corner : corners) {
    const Vector2 d = corner - pivot;
    if (glm::length(d) < 1e-6f) continue;
    // How far along the sweep the corner lies, in (0, 1).
    float turn = std::atan2(d.y, d.x) - start;
    if (sweep < 0) turn = -turn;
    turn = std::fmod(turn, 2 * kPi);
    if (turn < 0) turn += 2 * kPi;
    const float along = turn / std::abs(sweep);
    if (along > 0 && along < 1) edge.emplace_back(along, corner);
  }
  std::sort(edge.begin(), edge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const int centre = mesh.currentVertCount();
  const MeshPoint p = At(r, uv, pivot);
  mesh.AddVert(Vector3(p.position, 0), c, p.uv);
  for (const auto& [along, point] : edge) {
    const MeshPoint e = At(r, uv, point);
    mesh.AddVert(Vector3(e.position, 0), c, e.uv);
  }
  for (int i = 1; i < static_cast<int>(edge.size()); ++i) mesh.AddTriangle(centre, centre + i, centre + i + 1);
}

}  // namespace

void Image::OnPopulateMesh(VertexHelper& mesh) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Color& c = color();
  const std::shared_ptr<const Sprite> s = sprite();
  // The sprite's part of its texture (v up, as meshes count it); the whole
  // of a white texture without a sprite.
  Rect uv{0, 0, 1, 1};
  if (s && s->texture) {
    const float w = static_cast<float>(s->texture->width()), h = static_cast<float>(s->texture->height());
    uv = Rect::MinMax(s->rect.x / w, 1 - (s->rect.y + s->rect.height) / h, (s->rect.x + s->rect.width) / w,
                      1 - s->rect.y / h);
  }
  const bool hasBorder = s && s->texture && s->border != Vector4(0);
  if (type_ == Type::Sliced && hasBorder) {
    AddSliced(mesh, c, r, uv, *s);
    return;
  }
  if (type_ == Type::Tiled && s && s->texture) {
    AddTiled(mesh, c, r, uv, *s);
    return;
  }
  if (type_ != Type::Filled || fillAmount_ >= 1) {
    AddQuad(mesh, c, r.position(), r.position() + r.size(), uv.position(), uv.position() + uv.size());
    return;
  }
  if (fillAmount_ <= 0) return;
  const float f = fillAmount_;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: {
      const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
      Vector2 p0 = r.position(), p1 = r.position() + r.size();
      Vector2 t0 = uv.position(), t1 = uv.position() + uv.size();
      // Origin 0 grows from the left or bottom, 1 from the right or top.
      if (fillOrigin_ == 0) {
        p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * f;
        t1[axis] = t0[axis] + (t1[axis] - t0[axis]) * f;
      } else {
        p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * f;
        t0[axis] = t1[axis] - (t1[axis] - t0[axis]) * f;
      }
      AddQuad(mesh, c, p0, p1, t0, t1);
      return;
    }
    case FillMethod::Radial90: {
      // Origins: the bottom left, top left, top right and bottom right corners.
      const int o = fillOrigin_ & 3;
      const Vector2 pivots[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
      const float middle = kPi / 4 - static_cast<float>(o) * kPi / 2;
      const float half = kPi / 4;
      AddRadial(mesh, c, r, uv, pivots[o], fillClockwise_ ? middle + half : middle - half,
                (fillClockwise_ ? -1.0f : 1.0f) * f * kPi / 2);
      return;
    }
    case FillMethod::Radial180: {
      // Origins: the bottom, left, top and right edges' middles.
      const int o = fillOrigin_ & 3;
      const Vector2 pivots[4] = {{r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()},
                                 {r.xMax(), r.center().y}};
      const float inward = kPi / 2 - static_cast<float>(o) * kPi / 2;
      AddRadial(mesh, c, r, uv, pivots[o], fillClockwise_ ? inward + kPi / 2 : inward - kPi / 2,
                (fillClockwise_ ? -1.0f : 1.0f) * f * kPi);
      return;
    }
    case FillMethod::Radial360: {
      // Origins: the bottom, right, top and left.
      const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
      AddRadial(mesh, c, r, uv, r.center(), starts[fillOrigin_ & 3], (fillClockwise_ ? -1.0f : 1.0f) * f * 2 * kPi);
      return;
    }
  }
}

}  // namespace engine
