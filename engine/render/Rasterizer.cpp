#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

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

// What a material gives the shading.
struct Surface {
  Color color{1};
  const Texture* main = nullptr;
  const Texture* decal = nullptr;
  const Texture* append = nullptr;
};

Color Sample(const Texture* texture, Vector2 uv) {
  if (!texture) return Color(1);
  const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
  const int x = std::clamp(static_cast<int>(u * static_cast<float>(texture->width())), 0, texture->width() - 1);
  const int y = std::clamp(static_cast<int>((1 - v) * static_cast<float>(texture->height())), 0, texture->height() - 1);
  return texture->GetPixel(x, y);
}

struct Frame {
  RenderTexture& target;
  float* depth;  // target width x height
  int x0, y0, x1, y1;  // viewport in target pixels, rows from the top, exclusive ends
  float vx, vy, vw, vh;  // viewport for the mapping from clip space
  float nearPlane, farPlane;
  Vector3 toLight;
  Color lightColor;
  Color ambient;
  const RenderSettings& settings;
};

Vector2 ToScreen(const Frame& f, const Vector4& clip) {
  const float w = clip.w;
  return {f.vx + (clip.x / w * 0.5f + 0.5f) * f.vw, f.vy + (0.5f - clip.y / w * 0.5f) * f.vh};
}

void Shade(const Frame& f, const Surface& s, int x, int y, float depth, Vector3 normal, Vector2 uv, Vector2 uv2) {
  const float len = glm::length(normal);
  const Vector3 n = len > 0 ? normal / len : Vector3(0);
  const Color base = s.color * Sample(s.main, uv) * Sample(s.decal, uv) * Sample(s.append, uv2);
  const float diffuse = std::max(0.0f, glm::dot(n, f.toLight));
  Vector3 lit = Vector3(base) * (Vector3(f.ambient) + Vector3(f.lightColor) * diffuse);
  const float fog = f.settings.FogFactor(depth);
  lit = Vector3(f.settings.fogColor) + (lit - Vector3(f.settings.fogColor)) * fog;
  f.target.SetPixel(x, y, Color(lit, 1));
}

void DrawTriangle(const Frame& f, const Surface& s, const ClipVertex v[3]) {
  Vector2 p[3];
  float invW[3];
  for (int i = 0; i < 3; ++i) {
    if (!(v[i].clip.w > 0)) return;
    p[i] = ToScreen(f, v[i].clip);
    invW[i] = 1 / v[i].clip.w;
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
  }
  const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (!(std::abs(area) > 1e-12f)) return;
  const float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  const float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  // Clamped as floats, so that far-off corners never overflow an int.
  auto span = [](float lo, float hi, int min, int max) {
    return std::pair<int, int>(static_cast<int>(std::clamp(std::floor(lo), static_cast<float>(min), static_cast<float>(max))),
                               static_cast<int>(std::clamp(std::ceil(hi), static_cast<float>(min - 1), static_cast<float>(max))));
  };
  const auto [bx0, bx1] = span(minX, maxX, f.x0, f.x1 - 1);
  const auto [by0, by1] = span(minY, maxY, f.y0, f.y1 - 1);
  const int tw = f.target.width();
  for (int y = by0; y <= by1; ++y) {
    // The row's pixels where every weight can be non-negative, a pixel
    // wider on each side; the exact test below decides each pixel.
    const float cy = static_cast<float>(y) + 0.5f;
    float lo = static_cast<float>(bx0), hi = static_cast<float>(bx1);
    for (int i = 0; i < 3 && lo <= hi; ++i) {
      const Vector2& a = p[(i + 1) % 3];
      const Vector2& b = p[(i + 2) % 3];
      // w(cx) = (c + d * cx) / area, and the sign of area flips the side.
      const float d = -(b.y - a.y) / area;
      const float c = ((b.x - a.x) * (cy - a.y) + (b.y - a.y) * a.x) / area;
      if (std::abs(d) < 1e-12f) {
        if (c < -1e-6f) hi = lo - 1;
        continue;
      }
      const float edge = -c / d - 0.5f;  // the pixel index where w crosses 0
      if (d > 0)
        lo = std::max(lo, std::floor(edge) - 1);
      else
        hi = std::min(hi, std::ceil(edge) + 1);
    }
    if (lo > hi) continue;
    const int rx0 = static_cast<int>(lo), rx1 = static_cast<int>(hi);
    for (int x = rx0; x <= rx1; ++x) {
      const Vector2 c(static_cast<float>(x) + 0.5f, cy);
      // Barycentric weights from the edge functions, signed by the winding
      // so that both faces draw.
      float w[3];
      for (int i = 0; i < 3; ++i) {
        const Vector2& a = p[(i + 1) % 3];
        const Vector2& b = p[(i + 2) % 3];
        w[i] = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / area;
      }
      if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
      // Perspective-correct: interpolate attribute / w and 1 / w.
      const float q[3] = {w[0] * invW[0], w[1] * invW[1], w[2] * invW[2]};
      const float sum = q[0] + q[1] + q[2];
      if (!(sum > 0)) continue;
      auto mix = [&](auto get) { return (get(v[0]) * q[0] + get(v[1]) * q[1] + get(v[2]) * q[2]) / sum; };
      const float depth = mix([](const ClipVertex& cv) { return cv.depth; });
      if (depth < f.nearPlane || depth > f.farPlane) continue;
      float& stored = f.depth[static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)];
      if (!(depth < stored)) continue;
      stored = depth;
      Shade(f, s, x, y, depth, mix([](const ClipVertex& cv) { return cv.normal; }),
            mix([](const ClipVertex& cv) { return cv.uv; }), mix([](const ClipVertex& cv) { return cv.uv2; }));
    }
  }
}

Surface SurfaceOf(const Material* material) {
  Surface s;
  if (!material) return s;
  s.color = material->HasProperty("_Color") ? material->GetColor("_Color") : Color(1);
  s.main = material->GetTexture("_MainTex").get();
  s.decal = material->GetTexture("_DecalTex").get();
  s.append = material->GetTexture("_AppendTex").get();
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

void DrawRenderer(const Frame& f, const Matrix4& viewProjection, const Matrix4& view, Renderer* renderer,
                  const Vector3& cameraPosition, bool orthographic, const Vector3& cameraForward) {
  std::vector<Vector3> positions, normals;
  const Mesh* mesh = WorldGeometry(renderer, positions, normals);
  if (!mesh) return;
  const Surface surface = SurfaceOf(renderer->sharedMaterial().get());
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
      DrawTriangle(f, surface, tri);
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
  // The background's bytes once, then copied over the viewport.
  target->SetPixel(x0, y0, Color(Vector3(background), 1));
  std::vector<uint8_t>& pixels = target->pixels();
  uint8_t texel[4];
  std::memcpy(texel, &pixels[(static_cast<size_t>(y0) * static_cast<size_t>(tw) + static_cast<size_t>(x0)) * 4], 4);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x);
      std::memcpy(&pixels[at * 4], texel, 4);
      depth[at] = std::numeric_limits<float>::infinity();
    }

  const Light* light = Light::main();
  Frame f{*target,
          depth,
          x0, y0, x1, y1,
          r.xMin(), static_cast<float>(th) - r.yMax(), r.width, r.height,
          camera.nearClipPlane, camera.farClipPlane,
          light ? -light->transform()->forward() : Vector3(0),
          light ? light->color * light->intensity : Color(0),
          settings.ambientLight,
          settings};
  const Matrix4 view = camera.worldToCameraMatrix();
  const Matrix4 viewProjection = camera.projectionMatrix() * view;
  const Vector3 position = camera.transform()->position(), forward = camera.transform()->forward();
  for (Renderer* renderer : VisibleRenderers(camera.cullingMask))
    DrawRenderer(f, viewProjection, view, renderer, position, camera.orthographic, forward);
}

}  // namespace engine
