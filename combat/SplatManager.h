#pragma once
// Paint: splats stamped straight into textures owned by the painted object,
// so paint stays for the rest of the level at no per-frame cost. Each
// paintable object (its renderer's material uses the paintable shader) gets
// a colour layer and a height layer on its second UV set; a picture to paint
// over (SplatDecalProjection) gets a picture layer, and a ghost layer when it
// has a ghost image, on the main UV set. All layers come from the engine's
// pool of temporary render textures and go back there on Release. At most
// kMostLayerSets of them (a paintable object's pair, a picture's) are held
// at once, so a map of many paintable objects cannot multiply into
// gigabytes of layers: past it, an object takes no paint or picture.
//
// Splat sizes are fractions of a layer's side: 0.15 stamps a square of
// 0.15 x 1024 pixels. A stamp costs one quad per layer and allocates nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <map>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class GameObject;
}

class SplatManager {
 public:
  using TexturePtr = std::shared_ptr<const engine::Texture>;

  static constexpr int32_t RT_SIZE = 1024;
  // The shaders the paint relies on.
  static constexpr const char* kRenderedShader = "Custom/Rendered Bump Specular";
  static constexpr const char* kBrushShader = "Custom/Brush";
  // Sets of layers held at once; a shipped map makes at most three.
  static constexpr size_t kMostLayerSets = 16;

  static SplatManager& instance();

  // The core stamp: paints the hit object's layers (making them at its first
  // splat) and pays the check points under the splat. An object that is not
  // paintable takes no paint and pays nothing. Each draw says whether the
  // hit object takes the paint.
  bool Draw(const engine::RaycastHit& hit, const TexturePtr& splat, const TexturePtr& heightmap,
            const engine::Color& splatColor, float splatSize, float angle);
  // Textures by resource path; animated: the splat grows in over the next
  // frames (SplatAnimatedNode), else it is stamped at once with angle 0.
  bool Draw(const engine::RaycastHit& hit, std::string_view splatPath, std::string_view heightmapPath,
            const engine::Color& splatColor, float splatSize, bool animated);
  // The default brush.
  bool Draw(const engine::RaycastHit& hit, const engine::Color& splatColor, float splatSize, bool animated);
  // Paints where the ray meets layer 0 within maxDistance; nothing when it
  // meets nothing.
  bool DrawRay(const engine::Ray& ray, const engine::Color& splatColor, float splatSize, bool animated,
               float maxDistance, std::string_view splatPath);
  // Paints the ground under a point (a ray down from 1 unit above, 2 long).
  bool Draw2Floor(const engine::Vector3& point, const engine::Color& splatColor, float splatSize, bool animated,
                  std::string_view splatPath);

  // Whether the hit object is paintable.
  bool TakesPaint(const engine::RaycastHit& hit) const;

  // The brush texture at a resource path, loaded once and kept.
  TexturePtr GetTexture(std::string_view path);

  // Places a picture where the ray meets layer 0: false when it meets
  // nothing. True also when the surface cannot take the picture (nothing is
  // drawn then, but the caller still lays out its check points).
  bool ProjectDecal(const engine::Ray& ray, engine::RaycastHit& hit, float maxDistance, const TexturePtr& ghost,
                    const TexturePtr& decal, float splatSize, float rotation);

  // Gives every layer back to the pool (picture, ghost, colour, height) and
  // forgets them; the brush textures and the brush material stay.
  void Release();

  static constexpr std::string_view kDefaultSplat = "Entities/Brush/splat01";
  static constexpr std::string_view kDefaultHeightmap = "Entities/Brush/bump01";

 private:
  using LayerMap = std::unordered_map<uint64_t, std::shared_ptr<engine::RenderTexture>>;
  // A paintable object's colour and height layers, found together once per stamp.
  struct PaintLayers {
    std::shared_ptr<engine::RenderTexture> colour, height;
  };

  SplatManager();
  static uint64_t Identity(const engine::GameObject* object);
  // Whether the object's mesh renderer draws with the paintable shader.
  bool Paintable(const engine::GameObject* object) const;
  // The paintable material instance of the object's mesh renderer, or none.
  engine::Material* PaintableMaterial(engine::GameObject* object) const;

  // Whether another set of layers may be made for the object; warns once a
  // level, naming it, when it may not.
  bool RoomForLayers(const engine::GameObject& object);
  PaintLayers& CreateLayers(uint64_t id, engine::Material& material);
  void Stamp(const PaintLayers& layers, const engine::Vector2& uv2, const TexturePtr& splat, const TexturePtr& heightmap,
             const engine::Color& splatColor, float splatSize, float angle);
  void TestCheckPoints(const engine::RaycastHit& hit, engine::GameObject* hitObject, float splatSize);
  bool CreateDecalLayers(uint64_t id, engine::Material& material, bool withGhost);
  void DrawDecal(uint64_t id, const engine::Vector2& uv, const engine::Texture* ghost, const engine::Texture& decal,
                 float splatSize, float rotation);
  // Draws with a pass of the brush: 0 stamps the texture tinted by the
  // brush colour, 1 fills the target from it, 3 stamps it through the brush
  // "_MaskTex"; stamps turn by the brush "_Radian".
  void DrawBrush(engine::RenderTexture& target, const engine::Rect& quad, const engine::Texture& texture, int pass);

  static std::unique_ptr<SplatManager> _instance;
  static const bool kResetRegistered;

  std::map<std::string, TexturePtr, std::less<>> mTextures;  // looked up without making a string
  std::unordered_map<uint64_t, PaintLayers> mPaintLayers;
  LayerMap mDecalTextures;
  LayerMap mDecalGhostTextures;  // an entry may be none
  engine::Material mBrushMat;
  std::string mRenderedShader;  // the only shader that takes paint
  bool mWarnedFull = false;
};
