#pragma once
// A picture to paint over, placed in a level map: on its first frame it is
// projected onto the surface ahead (SplatManager::ProjectDecal) and covered
// by a square grid of check points (layer 11), at most `precision` apart.
// A splat on the same surface that reaches a check point pays its reward
// through onGetRewards and removes it, so each pays once.
#include <memory>
#include <string>
#include <vector>

#include "data/tables/SceneRewardTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

class SplatDecalProjection : public engine::Behaviour {
 public:
  using TexturePtr = std::shared_ptr<const engine::Texture>;

  static constexpr float maxProjectionDistance = 8;
  static constexpr float worldSplatSizeScale = 10;  // world units per unit of splat size
  static constexpr float precision = 0.65f;         // largest spacing of check points
  static constexpr const char* kCheckPointPath = "Entities/Cache/SplatDecalCheckPoint";
  // The most cells along a side of the grid (some 4000 check points in all),
  // and the largest splat size they cover.
  static constexpr int kMostCellsPerSide = 64;
  static constexpr float kLargestSplatSize = kMostCellsPerSide * precision / (2 * worldSplatSizeScale);
  // The most check points of all a map's pictures (each is an object; a
  // shipped map holds 25): the map check refuses a map whose pictures need more.
  static constexpr int kMostCheckPointsOfAMap = 10000;

  // The cells along each side of the grid for a splat size: its width over
  // `precision`, rounded down, from 1 to kMostCellsPerSide.
  static int CellsPerSide(float splatSize);
  // The check points of a picture of that size: a point at each cell's corners.
  static int CheckPoints(float splatSize);

  // Raised for every check point painted over, with its world position.
  static engine::Event<SplatDecalProjection*, engine::Vector3> onGetRewards;

  float splatSize = 0.15f;  // of the main texture's side, before textureScale
  float textureScale = 1;
  float textureRotation = 0;  // degrees
  std::vector<TexturePtr> ghost;  // parallel to decal; an entry may be none
  std::vector<TexturePtr> decal;
  std::string key = "1001";  // the reward row

  // The reward row of `key`, looked up when the component is made.
  const SceneRewardTemplate* template_() const { return mTemplate.get(); }
  void SetTemplate(std::shared_ptr<const SceneRewardTemplate> row) { mTemplate = std::move(row); }

  void OverlapSubPoint(const engine::Vector3& position);

  void Awake() override;
  void Start() override;

 private:
  std::shared_ptr<const SceneRewardTemplate> mTemplate;
  static const bool kResetRegistered;
};
