#pragma once
// A floor with a navigation mesh, a main camera that holds life bars, a
// hero on the player layer, and a record of every accepted hit.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/Monster.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

class MonsterFixture : public testsupport::EngineTest {
 protected:
  // The application that the game state reports through would otherwise
  // load the game's first scene over this one.
  void EngineStarted() override { GameApplication::StartupScene = ""; }

  void SetUp() override {
    EngineTest::SetUp();
    MakeWorld();
  }

  // The world of a fresh engine.
  void MakeWorld() {
    GameManager::Init();
    LevelManager::instance().SetLevelIndex(1);  // monsterHPfactor 1.2
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    engine::GameObject::Create("bars")->transform()->SetParent(camera->transform(), false);
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    engine::NavMeshGeometry geometry;
    geometry.AppendBox(engine::Vector3(0, -0.5f, 0), engine::Vector3(60, 1, 60), engine::Matrix4(1));
    engine::NavigationServer::Current().SetMesh(engine::NavMeshBuilder::Build(geometry, {}, "test floor"));
    Entity::onBeAttack.Add(this, [this](int32_t atk, Entity* e) { hits_.emplace_back(e->name(), atk); });
  }

  // A hero of body radius 0.5 standing at a point.
  testsupport::PlainPlayer* Hero(const engine::Vector3& at) {
    engine::GameObject* hero = engine::GameObject::Create("hero");
    hero->SetLayer(GameManager::Layer_Player);
    hero->transform()->SetPosition(at);
    hero->AddComponent<engine::NavMeshAgent>()->radius = 0.5f;
    auto* capsule = hero->AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter({0, 0.6f, 0});
    capsule->SetHeight(1.2f);
    auto* player = hero->AddComponent<testsupport::PlainPlayer>();
    Player::SetActive(player);
    return player;
  }

  static Monster* Spawn(const char* key, const engine::Vector3& at) {
    return Spawn(MonsterTemplate::Tem(key), at);
  }

  static Monster* Spawn(const RowRef<MonsterTemplate>& row, const engine::Vector3& at) {
    engine::GameObject* place = engine::GameObject::Create("place");
    place->transform()->SetPosition(at);
    return Monster::Create(row, place->transform());
  }

  // A copy of a row with some columns changed.
  template <typename Change>
  static RowRef<MonsterTemplate> Variant(const char* key, Change change) {
    auto row = std::make_shared<MonsterTemplate>(*MonsterTemplate::Tem(key));
    change(*row);
    return row;
  }

  static std::string StateOf(Monster* monster) {
    const auto& state = monster->liteFSM().activeState();
    return state ? state->Name : "";
  }

  int HitsOn(const std::string& name) const {
    int count = 0;
    for (const auto& hit : hits_) count += hit.first == name ? 1 : 0;
    return count;
  }

  int ErrorsWith(const std::string& part) const {
    int count = 0;
    for (const engine::LogLine& line : log_->lines())
      count += line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

  std::vector<std::pair<std::string, int32_t>> hits_;
};
