/*
 * Builds obstacles from template rows and checks their hit points, how they break and where their
 * centre lies. Create returns one Obstacle for each renderer of the prefab, and each registers in
 * Entity::entities and takes damage by itself. A killing hit starts death at once, while the piece
 * itself goes with the next frame.
 */
#include <memory>
#include <string>
#include <vector>

#include "combat/Obstacle.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

class ObstacleTest : public testsupport::EngineTest {
 protected:
  // The application that the game state reports through would otherwise
  // load the game's first scene over this one.
  void EngineStarted() override { GameApplication::StartupScene = ""; }

  void SetUp() override {
    EngineTest::SetUp();
    GameManager::Init();
    // Set before any piece is made, since the factor goes into the starting hit points: 30 becomes
    // 33 and 60 becomes 66.
    LevelManager::instance().SetLevelIndex(1);  // obstacleHPfactor 1.1
    level_ = GameObject::Create("level");
  }

  std::vector<Obstacle*> Spawn(const char* key) {
    return Obstacle::Create(ObstacleTemplate::Tem(key), level_->transform());
  }

  GameObject* level_ = nullptr;
};

TEST_F(ObstacleTest, EveryRendererIsAPieceWithItsOwnScaledHitPoints) {
  const std::vector<Obstacle*> pieces = Spawn("1001");  // three boards of 30 hp
  ASSERT_EQ(pieces.size(), 3u);
  for (Obstacle* piece : pieces) {
    EXPECT_EQ(piece->hp(), 33);
    EXPECT_EQ(piece->type(), Entity::Type::obstacle);
    EXPECT_EQ(piece->template_()->key, "1001");
  }
  EXPECT_EQ(Entity::entities.size(), 3u);

  // The Ref shows when the piece is gone; pieces[1] would still hold the old address.
  const Ref<Obstacle> broken = pieces[1];
  const Vector3 where = broken->transform()->position();
  broken->BeAttack(40);
  Frames(1);
  EXPECT_FALSE(broken);
  EXPECT_EQ(pieces[0]->hp(), 33);
  EXPECT_EQ(pieces[2]->hp(), 33);
  EXPECT_EQ(Entity::entities.size(), 2u);

  // The splinters outlive the piece, at the scene root where it stood.
  GameObject* splinters = GameObject::Find("obstacle_break_wood");
  ASSERT_NE(splinters, nullptr);
  EXPECT_EQ(splinters->transform()->parent(), nullptr);
  EXPECT_EQ(splinters->transform()->position(), where);
  ASSERT_FALSE(GameManager::sAudioSourceCache.empty());
  EXPECT_EQ(GameManager::sAudioSourceCache[0]->transform()->position(), where);
  // The splinters remove themselves within this time.
  Seconds(2);
  EXPECT_EQ(GameObject::Find("obstacle_break_wood"), nullptr);
}

// The log fixes both order and values. The first hit leaves 66 - 60 = 6. The second starts death
// before it is reported, and its 6 - 10 = -4 is passed on without being raised to zero.
TEST_F(ObstacleTest, TheKillingHitIsReportedOnceAfterDeathBegan) {
  Obstacle* barrel = Spawn("1002").at(0);  // 60 hp x 1.1
  EXPECT_EQ(barrel->hp(), 66);
  std::vector<std::string> seen;
  barrel->onDestroy.Add(this, [&] { seen.push_back("destroy"); });
  Entity::onBeAttack.Add(this, [&](int32_t atk, Entity* e) {
    seen.push_back("hit " + std::to_string(atk) + " hp " + std::to_string(e->hp()));
  });
  barrel->BeAttack(0);
  barrel->BeAttack(-3);
  barrel->BeAttack(60);
  barrel->BeAttack(10);
  barrel->BeAttack(10);  // dying: ignored
  EXPECT_EQ(seen, (std::vector<std::string>{"hit 60 hp 6", "destroy", "hit 10 hp -4"}));
}

// Covers a null row and a row whose prefab path leads to no template. Both give an empty list and
// register no entity.
TEST_F(ObstacleTest, MissingTemplatesMakeNoPieces) {
  EXPECT_TRUE(Obstacle::Create(nullptr, level_->transform()).empty());
  auto row = std::make_shared<ObstacleTemplate>();
  row->prefabPath = "Entities/Obstacle/none";
  EXPECT_TRUE(Obstacle::Create(row, level_->transform()).empty());
  EXPECT_TRUE(Entity::entities.empty());
}

TEST_F(ObstacleTest, TheCentreIsTheColliderTheRendererOrThePosition) {
  // A mesh off its object's origin shows whose bounds are read.
  auto mesh = std::make_shared<engine::Mesh>();
  // The triangle spans x 2 to 3 and y 0 to 1, so its bounds are centred on (2.5, 0.5, 0). With the
  // object at x 10 that gives the 12.5 expected for the renderer.
  mesh->SetVertices({{2, 0, 0}, {3, 0, 0}, {2, 1, 0}});
  mesh->SetTriangles({0, 1, 2});
  auto row = std::make_shared<ObstacleTemplate>();
  row->hp = 5;

  // Has both a collider and a renderer, so its result shows that the collider goes first.
  GameObject* withCollider = GameObject::Create("collider");
  withCollider->transform()->SetPosition({10, 0, 0});
  withCollider->AddComponent<engine::BoxCollider>()->SetCenter({0, 1, 0});
  withCollider->AddComponent<engine::MeshFilter>()->mesh = mesh;
  withCollider->AddComponent<engine::MeshRenderer>();
  GameObject* withRenderer = GameObject::Create("renderer");
  withRenderer->transform()->SetPosition({10, 0, 0});
  withRenderer->AddComponent<engine::MeshFilter>()->mesh = mesh;
  withRenderer->AddComponent<engine::MeshRenderer>();
  GameObject* bare = GameObject::Create("bare");
  bare->transform()->SetPosition({10, 0, 0});

  const struct {
    GameObject* object;
    Vector3 centre;
  } cases[] = {{withCollider, {10, 1, 0}}, {withRenderer, {12.5f, 0.5f, 0}}, {bare, {10, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object->name());
    auto* piece = c.object->AddComponent<Obstacle>();
    // The component is added and initialised by hand, so no prefab is needed and the row only has
    // to supply hit points.
    piece->Init(row);
    EXPECT_EQ(piece->center(), c.centre);
  }
}

}  // namespace
