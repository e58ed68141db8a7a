/*
 * Stamps splats and pictures into render textures held per object and pays the check points a
 * splat reaches. The Draw overloads, DrawRay and Draw2Floor lead to the core Draw, directly or
 * through SplatAnimatedNode; it finds or makes the object's layers, stamps them, then tests check
 * points. ProjectDecal is the parallel path for pictures, with its own layers on the main UV set.
 * Both paths key their maps by Identity and share one limit, so layers made by one leave less room
 * for the other. Release empties all the layer maps, and later draws start over with new layers.
 */
#include "combat/SplatManager.h"

#include <array>
#include <numbers>
#include <vector>

#include "combat/SplatAnimatedNode.h"
#include "combat/SplatDecalProjection.h"
#include "data/GameManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Rect;
using engine::RenderTexture;
using engine::Texture;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
// Every check point a splat may reach; more are not paid by that splat.
constexpr int kMaxCheckPoints = 256;

}  // namespace

std::unique_ptr<SplatManager> SplatManager::_instance;
// The layers belong to an engine's texture pool, so a new process starts
// with a new manager.
const bool SplatManager::kResetRegistered = engine::Engine::AddProcessReset([] { _instance.reset(); });

// Made on first use. A process reset destroys the manager, so a reference from here must not be
// kept across one.
SplatManager& SplatManager::instance() {
  if (!_instance) _instance.reset(new SplatManager());
  return *_instance;
}

SplatManager::SplatManager() : mBrushMat(kBrushShader), mRenderedShader(kRenderedShader) {}

// Packs both handle parts into one key, so objects with the same index but different generations
// get separate entries: index 5, generation 2 gives 5 x 2^32 + 2. The cast comes before the shift
// because shifting a 32-bit value by 32 is undefined. The key owns nothing; an entry outlives its
// object until Release.
uint64_t SplatManager::Identity(const GameObject* object) {
  const engine::Handle h = object->handle();
  return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}

// Looks at the shared material only, so that asking the question does not request the renderer's
// own instance; PaintableMaterial does that once the answer is yes.
bool SplatManager::Paintable(const GameObject* object) const {
  const auto* renderer = object->GetComponent<engine::MeshRenderer>();
  return renderer && renderer->sharedMaterial() && renderer->sharedMaterial()->shader() == mRenderedShader;
}

Material* SplatManager::PaintableMaterial(GameObject* object) const {
  return Paintable(object) ? object->GetComponent<engine::MeshRenderer>()->material() : nullptr;
}

bool SplatManager::TakesPaint(const engine::RaycastHit& hit) const {
  if (!hit.collider) return false;
  const GameObject* object = hit.collider->gameObject();
  // Existing layers are enough, as in the core Draw, which looks at the shader only when it has to
  // make them.
  return mPaintLayers.count(Identity(object)) || Paintable(object);
}

bool SplatManager::Draw(const engine::RaycastHit& hit, const TexturePtr& splat, const TexturePtr& heightmap,
                        const Color& splatColor, float splatSize, float angle) {
  // Checked before anything is made, so a call without a surface or a texture takes no layers from
  // the pool.
  if (!hit.collider || !splat || !heightmap) return false;
  GameObject* object = hit.collider->gameObject();
  const uint64_t id = Identity(object);
  auto found = mPaintLayers.find(id);
  PaintLayers* layers = found != mPaintLayers.end() ? &found->second : nullptr;
  if (!layers) {
    Material* material = PaintableMaterial(object);
    // The material is tested first, so an unpaintable object never uses up the one warning about
    // full layers.
    if (!material || !RoomForLayers(*object)) return false;
    layers = &CreateLayers(id, *material);
  }
  Stamp(*layers, hit.textureCoord2, splat, heightmap, splatColor, splatSize, angle);
  // Comes last because paying runs code outside this class and destroys objects; `layers` points
  // into the map and is not used after this.
  TestCheckPoints(hit, object, splatSize);
  return true;
}

bool SplatManager::Draw(const engine::RaycastHit& hit, std::string_view splatPath, std::string_view heightmapPath,
                        const Color& splatColor, float splatSize, bool animated) {
  const TexturePtr splat = GetTexture(splatPath), heightmap = GetTexture(heightmapPath);
  if (!animated) return Draw(hit, splat, heightmap, splatColor, splatSize, 0);
  // The node stamps over the next frames, where the core stamp says the same.
  const bool paints = splat && heightmap && TakesPaint(hit);
  // Create stands first in the condition, so it is called even when `paints` is false; `paints`
  // only affects the answer.
  return SplatAnimatedNode::Create(hit, splat, heightmap, splatColor, splatSize) && paints;
}

bool SplatManager::Draw(const engine::RaycastHit& hit, const Color& splatColor, float splatSize, bool animated) {
  return Draw(hit, kDefaultSplat, kDefaultHeightmap, splatColor, splatSize, animated);
}

bool SplatManager::DrawRay(const engine::Ray& ray, const Color& splatColor, float splatSize, bool animated,
                           float maxDistance, std::string_view splatPath) {
  engine::RaycastHit hit;
  return engine::Physics::Raycast(ray, hit, maxDistance, GameManager::LayerMask_Default) &&
         Draw(hit, splatPath, kDefaultHeightmap, splatColor, splatSize, animated);
}

bool SplatManager::Draw2Floor(const Vector3& point, const Color& splatColor, float splatSize, bool animated,
                              std::string_view splatPath) {
  // For a point at height 3 the ray runs from 4 down to 2, so ground up to 1 unit above or below
  // the point is found.
  return DrawRay(engine::Ray(point + Vector3(0, 1, 0), Vector3(0, -1, 0)), splatColor, splatSize, animated, 2, splatPath);
}

SplatManager::TexturePtr SplatManager::GetTexture(std::string_view path) {
  auto it = mTextures.find(path);
  if (it != mTextures.end()) return it->second;
  TexturePtr texture = engine::Resources::Load<Texture>(path);
  // Whatever Load gave is kept, even null, so a path that failed is not loaded again and keeps
  // giving null.
  mTextures.emplace(std::string(path), texture);
  return texture;
}

bool SplatManager::RoomForLayers(const GameObject& object) {
  // A ghost layer is not counted apart, as it belongs to its picture's set. With 10 painted
  // objects and 6 pictures the sum is 16, which is not below the limit, so the next set is
  // refused.
  if (mPaintLayers.size() + mDecalTextures.size() < kMostLayerSets) return true;
  if (!mWarnedFull)
    engine::Log::Warning("paint on '{}' skipped: {} paint and picture layers are held already, the most at once",
                         object.name(), kMostLayerSets);
  mWarnedFull = true;
  return false;
}

SplatManager::PaintLayers& SplatManager::CreateLayers(uint64_t id, Material& material) {
  auto append = RenderTexture::GetTemporary(RT_SIZE, RT_SIZE, 0, engine::TextureFormat::RGBA32);
  auto height = RenderTexture::GetTemporary(RT_SIZE, RT_SIZE, 0, engine::TextureFormat::R8);
  // The id must not have an entry yet: overwriting one would lose its textures without giving them
  // back to the pool. The reference returned survives later insertions, but not Release.
  PaintLayers& layers = mPaintLayers[id] = {append, height};
  const Rect whole{0, 0, static_cast<float>(RT_SIZE), static_cast<float>(RT_SIZE)};
  // Both layers are filled with white before the material gets them, so nothing left from an
  // earlier use of a pooled texture can show.
  DrawBrush(*append, whole, *Texture::White(), 1);
  DrawBrush(*height, whole, *Texture::White(), 1);
  material.SetTexture("_AppendTex", append);
  material.SetTexture("_BrushHeightmap", height);
  return layers;
}

// Queued on the layers: nothing reads them in most frames, and they are
// drawn, the same as at once, when something does.
void SplatManager::Stamp(const PaintLayers& layers, const Vector2& uv2, const TexturePtr& splat,
                         const TexturePtr& heightmap, const Color& splatColor, float splatSize, float angle) {
  constexpr float side = RT_SIZE;
  const float radians = angle * kDegToRad;
  const float s = splatSize * side;
  // The quad is centred on the hit, with v flipped because rows count from the top. Size 0.15 at
  // uv (0.5, 0.25) gives s = 153.6, x = 512 - 76.8 = 435.2 and y = 768 - 76.8 = 691.2.
  const Rect quad{uv2.x * side - s / 2, (1 - uv2.y) * side - s / 2, s, s};
  layers.colour->QueueDraw(quad, radians, splat, splatColor);
  // The splat serves as the mask here, which ties the height stamp to the shape of the colour
  // stamp; white leaves the heights untinted.
  layers.height->QueueDraw(quad, radians, heightmap, Color(1), splat);
}

void SplatManager::DrawBrush(RenderTexture& target, const Rect& quad, const Texture& texture, int pass) {
  // A fill ignores `quad` and the brush settings. The other passes read "_Radian" and "_Color"
  // from the shared brush material, so a caller must set them first, as DrawDecal does.
  if (pass == 1) {
    engine::Graphics::Blit(texture, target);
    return;
  }
  const Texture* mask = pass == 3 ? mBrushMat.GetTexture("_MaskTex").get() : nullptr;
  engine::Graphics::DrawTexture(target, quad, mBrushMat.GetFloat("_Radian"), texture, mBrushMat.GetColor("_Color"),
                                mask);
}

void SplatManager::TestCheckPoints(const engine::RaycastHit& hit, GameObject* hitObject, float splatSize) {
  // Decided by the overlap query alone: a check point pays when a splat on
  // its picture's object reaches it, whatever the pixels show.
  std::array<engine::Collider*, kMaxCheckPoints> found;
  // The factor matches SplatDecalProjection::worldSplatSizeScale: a splat of size 0.15 reaches 1.5
  // world units.
  const int count = engine::Physics::OverlapSphereNonAlloc(hit.point, splatSize * 10, found,
                                                           GameManager::LayerMask_SplatDecalCheckPoint,
                                                           engine::QueryTriggerInteraction::Collide);
  for (int i = 0; i < count; ++i) {
    engine::Collider* point = found[static_cast<size_t>(i)];
    // An earlier turn of this loop may have destroyed a later entry, through the reward call or
    // the removal below.
    if (!point || !point->alive()) continue;
    engine::Transform* parent = point->transform()->parent();
    // The sphere also reaches points on neighbouring surfaces. Only those whose grandparent is the
    // hit object count, so a picture must be a direct child of the surface it lies on.
    if (!parent || parent->parent() != hitObject->transform()) continue;
    auto* projection = point->GetComponentInParent<SplatDecalProjection>(true);
    if (!projection) continue;
    GameObject* pointObject = point->gameObject();
    projection->OverlapSubPoint(point->transform()->position());
    // Removed at once, not at the end of the frame, so another splat in the same frame cannot find
    // the point and pay it again.
    engine::DestroyImmediate(pointObject);
  }
}

bool SplatManager::ProjectDecal(const engine::Ray& ray, engine::RaycastHit& hit, float maxDistance,
                                const TexturePtr& ghost, const TexturePtr& decal, float splatSize, float rotation) {
  if (!engine::Physics::Raycast(ray, hit, maxDistance, GameManager::LayerMask_Default)) return false;
  GameObject* object = hit.collider->gameObject();
  const uint64_t id = Identity(object);
  // Layers are made once per object; further pictures on it are drawn into the same ones.
  if (!mDecalTextures.count(id)) {
    if (!object->GetComponent<engine::MeshRenderer>()) {
      engine::Log::Warning("picture on '{}' skipped: it has no mesh renderer", object->name());
      return true;
    }
    Material* material = PaintableMaterial(object);
    if (!material || !RoomForLayers(*object)) return true;
    if (!CreateDecalLayers(id, *material, ghost != nullptr)) {
      engine::Log::Warning("picture on '{}' skipped: its material has no main texture", object->name());
      return true;
    }
  }
  if (!decal) {
    engine::Log::Warning("picture on '{}' skipped: no picture texture", object->name());
    return true;
  }
  DrawDecal(id, hit.textureCoord, ghost.get(), *decal, splatSize, rotation);
  return true;
}

bool SplatManager::CreateDecalLayers(uint64_t id, Material& material, bool withGhost) {
  // Read before "_MainTex" is replaced below. A second call for the same object could take the
  // ghost layer for the main texture, so ProjectDecal calls this only for an id without an entry.
  const TexturePtr main = material.GetTexture("_MainTex");
  if (!main) return false;
  // The layers take the main texture's size, so its UVs and pixels carry over unchanged.
  auto picture = RenderTexture::GetTemporary(main->width(), main->height(), 0, engine::TextureFormat::RGBA32);
  std::shared_ptr<RenderTexture> ghostLayer;
  if (withGhost) ghostLayer = RenderTexture::GetTemporary(main->width(), main->height(), 0, engine::TextureFormat::RGBA32);
  mDecalTextures[id] = picture;
  mDecalGhostTextures[id] = ghostLayer;
  const Rect whole{0, 0, static_cast<float>(main->width()), static_cast<float>(main->height())};
  // The ghost layer starts as a copy of the main texture, because it takes that texture's place on
  // the material and the surface must look the same around the ghost.
  if (ghostLayer) DrawBrush(*ghostLayer, whole, *main, 1);
  DrawBrush(*picture, whole, *Texture::White(), 1);
  if (ghostLayer) material.SetTexture("_MainTex", ghostLayer);
  material.SetTexture("_DecalTex", picture);
  material.SetTexture("_AppendTexNormalmap", picture);
  material.SetFloat("_AppendTexNormalmapScale", 0.6f);
  material.SetFloat("_AppendTexNormalmapRadius", 3);
  material.SetFloat("_AppendTexNormalmapUV2", 0);
  return true;
}

void SplatManager::DrawDecal(uint64_t id, const Vector2& uv, const Texture* ghost, const Texture& decal,
                             float splatSize, float rotation) {
  // The id must already have its layers: indexing a missing one would insert an empty pointer and
  // dereference it.
  RenderTexture& picture = *mDecalTextures[id];
  const float w = static_cast<float>(picture.width()), h = static_cast<float>(picture.height());
  mBrushMat.SetColor("_Color", Color(1));
  mBrushMat.SetFloat("_Radian", rotation * kDegToRad);
  // The size is a fraction of each side separately, so the quad keeps the texture's proportions:
  // 0.15 on 512 x 256 is 76.8 x 38.4 pixels, and at uv (0.5, 0.5) its corner is (217.6, 108.8).
  const Rect quad{uv.x * w - w * splatSize / 2, (1 - uv.y) * h - h * splatSize / 2, w * splatSize, h * splatSize};
  const std::shared_ptr<RenderTexture>& ghostLayer = mDecalGhostTextures[id];
  // The ghost uses the same quad and turn as the picture, so the two line up. Its layer exists
  // only if the object's first picture came with a ghost.
  if (ghostLayer && ghost) DrawBrush(*ghostLayer, quad, *ghost, 0);
  DrawBrush(picture, quad, decal, 0);
}

void SplatManager::Release() {
  for (LayerMap* layers : {&mDecalTextures, &mDecalGhostTextures}) {
    for (auto& [id, texture] : *layers) RenderTexture::ReleaseTemporary(texture);
    layers->clear();
  }
  for (auto& [id, layers] : mPaintLayers) {
    RenderTexture::ReleaseTemporary(layers.colour);
    RenderTexture::ReleaseTemporary(layers.height);
  }
  mPaintLayers.clear();
  // The maps are empty again, so the limit starts from zero and the next level can give its own
  // warning.
  mWarnedFull = false;
}
