#pragma once
// A level floor for the hero: paintable, walkable and solid, under a main
// camera that holds the life bars, with every accepted hit recorded.
#include <string>
#include <vector>

#include "combat/Entity.h"
#include "combat/PlayerDoll.h"
#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"
#include "support/MeshFixtures.h"

namespace testsupport {

class HeroTest : public EngineTest {
 protected:
  struct Hit {
    int32_t atk;
    engine::Ref<Entity> entity;
    int32_t hpAfter;
    float time;
  };

  static constexpr float kFloorSide = 40;
  inline static const engine::Color kColor{0.65f, 0.45f, 0, 1};

  // The scene controller would otherwise start the game's first scene.
  void EngineStarted() override { GameApplication::StartupScene = ""; }

  void SetUp() override {
    EngineTest::SetUp();
    GameManager::Init();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 10, -10});
    engine::GameObject::Create("lifebars")->transform()->SetParent(camera->transform(), false);

    floor_ = engine::GameObject::Create("floor");
    floor_->AddComponent<engine::MeshFilter>()->mesh = Square(kFloorSide);
    floor_->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(SplatManager::kRenderedShader));
    floor_->AddComponent<engine::MeshCollider>();
    engine::NavMeshGeometry walkable;
    walkable.AppendBox(engine::Vector3(0, -0.5f, 0), engine::Vector3(kFloorSide, 1, kFloorSide), engine::Matrix4(1));
    engine::NavigationServer::Current().SetMesh(engine::NavMeshBuilder::Build(walkable, {}, "hero floor"));

    Entity::onBeAttack.Add(this, [this](int32_t atk, Entity* entity) {
      hits_.push_back({atk, entity, entity->hp(), engine::Time::time()});
    });
  }

  // The engine contains what a hook throws; here nothing may throw.
  void TearDown() override {
    EXPECT_FALSE(log_->Contains(engine::LogLevel::Error, "exception in"));
    EngineTest::TearDown();
  }

  PlayerDoll* Hero(const engine::Vector3& at, int32_t hp = 3, int32_t atk = 2, float pursueRange = 6) {
    PlayerDoll* hero = PlayerDoll::Create(nullptr, kColor, hp, atk, pursueRange);
    EXPECT_NE(hero, nullptr);
    hero->transform()->SetPosition(at);
    return hero;
  }

  // A monster of kind T standing on the floor, too tough to fall: a body on
  // the monster layer and an agent of radius 0.3, so that melee reaches it
  // from 0.3 farther.
  template <typename T = PlainMonster>
  T* Monster(const engine::Vector3& at, const std::string& name = "monster") {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(GameManager::Layer_Monster);
    object->transform()->SetPosition(at);
    auto* body = object->AddComponent<engine::BoxCollider>();
    body->SetCenter({0, 0.8f, 0});
    body->SetSize({0.6f, 1.6f, 0.6f});
    object->AddComponent<engine::NavMeshAgent>()->radius = 0.3f;
    T* monster = object->AddComponent<T>();
    monster->SetHp(1000000);
    return monster;
  }

  std::vector<Hit> HitsOn(const Entity* entity) const {
    std::vector<Hit> on;
    for (const Hit& hit : hits_)
      if (hit.entity.Get() == entity) on.push_back(hit);
    return on;
  }

  // Pixels of the floor's paint layer that are painted.
  int FloorPaint() {
    auto* renderer = floor_->GetComponent<engine::MeshRenderer>();
    const engine::Texture* layer = renderer->material()->GetTexture("_AppendTex").get();
    if (!layer) return 0;
    int painted = 0;
    for (int y = 0; y < layer->height(); ++y)
      for (int x = 0; x < layer->width(); ++x)
        if (layer->GetPixel(x, y) != engine::Color(1)) ++painted;
    return painted;
  }

  engine::GameObject* floor_ = nullptr;
  std::vector<Hit> hits_;
};

}  // namespace testsupport
