/*
 * Projects a ghost picture onto the surface ahead and covers it with check points. Awake looks up
 * the reward template; Start picks a picture pair, projects it, attaches the object to the surface
 * hit and lays out the grid. OverlapSubPoint passes a position on to the listeners of
 * onGetRewards. CellsPerSide is shared by Start and CheckPoints, so the grid and its count agree.
 */
#include "combat/SplatDecalProjection.h"

#include <algorithm>

#include "combat/SplatManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "shell/TovUtils.h"

engine::Event<SplatDecalProjection*, engine::Vector3> SplatDecalProjection::onGetRewards;
const bool SplatDecalProjection::kResetRegistered = engine::Engine::AddProcessReset([] { onGetRewards.Clear(); });

int SplatDecalProjection::CellsPerSide(float splatSize) {
  const float cells = 2 * splatSize * worldSplatSizeScale / precision;
  // Written as a negation so that NaN also ends up as one cell. The upper limit is tested before
  // the cast, since converting a float too large for int is undefined.
  if (!(cells >= 1)) return 1;
  return cells >= kMostCellsPerSide ? kMostCellsPerSide : static_cast<int>(cells);
}

int SplatDecalProjection::CheckPoints(float splatSize) {
  const int n = CellsPerSide(splatSize);
  // A row of n cells has n + 1 corners: 3 cells per side make 16 points.
  return (n + 1) * (n + 1);
}

void SplatDecalProjection::Awake() { mTemplate = SceneRewardTemplate::Tem(key); }

void SplatDecalProjection::OverlapSubPoint(const engine::Vector3& position) {
  if (!onGetRewards.empty()) onGetRewards.Raise(this, position);
}

void SplatDecalProjection::Start() {
  // The pictures come in pairs by index: a ghost list that is empty or
  // longer than the picture list has no pair to draw.
  if (ghost.empty() || ghost.size() > decal.size()) {
    engine::Log::Warning("picture '{}' skipped: {} ghost images for {} pictures", gameObject()->name(),
                         ghost.size(), decal.size());
    return;
  }
  // Drawn from the ghost list's size; that list is not the longer one, so the index fits both.
  const size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ghost.size())));
  engine::Transform* self = transform();
  engine::RaycastHit hit;
  if (!SplatManager::instance().ProjectDecal(engine::Ray(self->position(), self->forward()), hit,
                                             maxProjectionDistance, ghost[index], decal[index],
                                             textureScale * splatSize, textureRotation))
    return;
  // The object's pose must be final before the points are made, as their offsets are local to it.
  // Its forward axis now runs along the normal, so the grid at z 0 lies in the surface's plane.
  self->SetPosition(hit.point);
  self->SetRotation(engine::LookRotation(hit.normal));
  // Parented to what was hit, the picture and its points move along with that object.
  self->SetParent(hit.collider->transform());

  const float c = splatSize * worldSplatSizeScale;
  const int n = CellsPerSide(splatSize);  // CheckPoints counts these
  // The grid spans -c to c on both axes. With c = 1 and n = 4 the step is 0.5, and the offsets run
  // -1, -0.5, 0, 0.5, 1.
  const float step = 2 * c / static_cast<float>(n);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      TovUtils::Instantiate(kCheckPointPath, self,
                            {-c + step * static_cast<float>(i), -c + step * static_cast<float>(j), 0},
                            engine::IdentityRotation(), {1, 1, 1});
}

ENGINE_REGISTER_CLASS(SplatDecalProjection, engine::Behaviour) {
  // Covered by its grid of check points at most `precision` apart.
  c.Field("splatSize", &SplatDecalProjection::splatSize, {0.01f, SplatDecalProjection::kLargestSplatSize, 0.15f});
  c.Field("textureScale", &SplatDecalProjection::textureScale, {0.01f, 100, 1});
  c.Field("textureRotation", &SplatDecalProjection::textureRotation, {-360, 360});
  // Entry i is projected together with entry i of decal, so decal needs at least as many entries.
  c.Field("ghost", &SplatDecalProjection::ghost);
  c.Field("decal", &SplatDecalProjection::decal);
  // Awake reads the key, so a value set later does not change the template.
  c.Field("key", &SplatDecalProjection::key);
}
