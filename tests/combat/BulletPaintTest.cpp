// What a bullet leaves on a paintable surface: a splat whose size follows
// its damage range, never below that of a range of 1.
#include <algorithm>

#include "combat/Bullet.h"
#include "combat/SplatManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/MeshFixtures.h"

using engine::Color;
using engine::GameObject;

namespace {

class BulletPaintTest : public testsupport::EngineTest {};

// The width in pixels of the paint in the columns [from, to) of the layer.
int PaintedWidth(const engine::Texture& layer, int from, int to) {
  int left = to, right = from - 1;
  for (int y = 0; y < layer.height(); ++y)
    for (int x = from; x < to; ++x)
      if (layer.GetPixel(x, y) != Color(1)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right - left + 1;
}

TEST_F(BulletPaintTest, TheSplatGrowsWithTheDamageRangeFromARangeOfOneOn) {
  GameObject* floor = GameObject::Create("floor");
  floor->AddComponent<engine::MeshFilter>()->mesh = testsupport::Square(20);
  floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      std::make_shared<engine::Material>(SplatManager::kRenderedShader));
  floor->AddComponent<engine::MeshCollider>();

  const struct {
    float x, range;
  } shots[] = {{-5, 0.5f}, {5, 2}};
  for (const auto& shot : shots) {
    Bullet* bullet = Bullet::Create();
    bullet->Shoot({shot.x, 1, 0}, {0, -1, 0}, 1, Color(1, 0, 0, 1), nullptr, "", 0);
    bullet->damageRange = shot.range;
  }
  Seconds(1);  // the splats have grown in

  const auto* layer = floor->GetComponent<engine::MeshRenderer>()->material()->GetTexture("_AppendTex").get();
  ASSERT_NE(layer, nullptr);
  const int small = PaintedWidth(*layer, 0, layer->width() / 2);
  const int large = PaintedWidth(*layer, layer->width() / 2, layer->width());
  EXPECT_GT(small, 0);
  EXPECT_LE(small, 0.15f * SplatManager::RT_SIZE + 2);
  EXPECT_NEAR(static_cast<float>(large) / static_cast<float>(small), 2, 0.2f);
}

}  // namespace
