#pragma once
// A firing range: walls and targets with box colliders on chosen layers,
// and a record of every hit that reaches the entity hit path.
#include <string>
#include <utility>
#include <vector>

#include "combat/Entity.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

class ProjectileFixture : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Entity::onBeAttack.Add(this, [this](int32_t atk, Entity* e) { hits_.emplace_back(e->name(), atk); });
  }

  static engine::GameObject* Box(const char* name, const engine::Vector3& at, const engine::Vector3& size, int layer) {
    engine::GameObject* box = engine::GameObject::Create(name);
    box->transform()->SetPosition(at);
    box->SetLayer(layer);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    return box;
  }

  static testsupport::PlainEntity* Target(const char* name, const engine::Vector3& at, int layer = 8) {
    return Box(name, at, engine::Vector3(1), layer)->AddComponent<testsupport::PlainEntity>();
  }

  std::vector<std::pair<std::string, int32_t>> hits_;
};
