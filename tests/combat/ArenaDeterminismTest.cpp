// A small arena played twice from the same seed: the hero on foot, the gun
// companion firing at the nearest monster, and a monster of every kind of
// the data set, on a paintable floor with a navigation mesh. A minute of
// fighting must come out the same both times: every accepted hit, every
// death and every position, to the last bit.
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/Entity.h"
#include "combat/Follower.h"
#include "combat/Monster.h"
#include "combat/PlayerDoll.h"
#include "combat/SplatManager.h"
#include "combat/TargetFollowing.h"
#include "data/AttributeSet.h"
#include "data/ConfigManager.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "level/workflow/MonsterSpawn.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"
#include "shell/Sound2D.h"
#include "data/Sound2DKey2AudioProxy.h"
#include "support/EngineTest.h"
#include "support/MeshFixtures.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFloorSide = 40;
constexpr float kPlaySeconds = 60;
// A level's hero (a heart a hit point), then made tough enough to last the
// minute, so that the fight goes on.
constexpr int32_t kHeroHP = 6;
constexpr int32_t kHeroLasts = 100000;
constexpr const char* kGatling = "1002";
// Attack, attack rate, damage range, upgrade discount.
constexpr const char* kGatlingValues = "3,2,0,0";
// Every monster row of the data set but the small slime, which the big one
// splits into; each at its place around the hero.
const std::pair<const char*, Vector3> kMonsters[] = {
    {"1001", {6, 0, 5}},   {"1002", {-9, 0, 9}},  {"1003", {8, 0, -6}},
    {"1004", {-7, 0, -5}}, {"1005", {0, 0, 10}}, {"1006", {-10, 0, 1}},
};

// What a fight leaves to compare: its events in the order they happened.
struct Fight {
  std::vector<std::string> events;
  int monsterHits = 0;
  int kills = 0;
};

class ArenaDeterminismTest : public testsupport::EngineTest {
 protected:
  void EngineStarted() override { GameApplication::StartupScene = ""; }

  // Builds the arena in the running engine and plays it.
  Fight Play() {
    engine::Random::Seed(kSeed);
    GameManager::Init();
    ConfigManager::Initialize();
    LevelManager::instance().SetLevelIndex(1);
    GameObject::Create("GameApplication")->AddComponent<Sound2D>();
    SampleSound2D::OnKey2Audio = &Sound2DKey2AudioProxy::OnKey2Audio;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 14, -14});
    GameObject::Create("lifebars")->transform()->SetParent(camera->transform(), false);
    Floor();

    Fight fight;
    labels_.clear();
    Entity::onBeAttack.Add(this, [this, &fight](int32_t atk, Entity* entity) {
      const bool monster = entity->type() == Entity::Type::monster;
      fight.monsterHits += monster ? 1 : 0;
      fight.kills += monster && entity->hp() <= 0 ? 1 : 0;
      fight.events.push_back(
          fmt::format("{} hit {} by {} to {}", engine::Time::time(), Label(entity), atk, entity->hp()));
    });

    PlayerDoll* hero = PlayerDoll::Create(nullptr, {0.65f, 0.45f, 0, 1}, kHeroHP, 10, 6);
    EXPECT_NE(hero, nullptr);
    if (!hero) return fight;
    hero->Play();
    hero->SetHp(kHeroLasts);
    hero->StartAI();
    Follower* follower = Follower::Create(GameObject::Create("Art3D")->transform(), hero->color());
    EXPECT_NE(follower, nullptr);
    if (!follower) return fight;
    follower->targetFollowing()->target = hero->transform();
    follower->transform()->SetPosition(hero->transform()->TransformPoint({-0.6f, 0.7f, 0}));
    const auto weapon = PrimaryWeaponTemplate::Tem(kGatling);
    EXPECT_TRUE(weapon);
    if (!weapon) return fight;
    attributes_ = std::make_unique<AttributeSet>();
    attributes_->InitSlots(weapon->attributeSetList, kGatlingValues, "test values");
    follower->Equip(weapon, attributes_.get());

    // The spawn node owns the monsters, so that the big slime can split.
    auto* spawn = GameObject::Create("spawn")->AddComponent<BehaviorWorkflow::MonsterSpawn>();
    for (const auto& [key, at] : kMonsters) {
      GameObject* place = GameObject::Create("place");
      place->transform()->SetPosition(at);
      Monster* monster = Monster::Create(MonsterTemplate::Tem(key), place->transform());
      EXPECT_NE(monster, nullptr) << key;
      spawn->Insert(monster);
    }

    follower->StartAttack();
    const int frames = static_cast<int>(kPlaySeconds / kDt);
    for (int frame = 0; frame < frames; ++frame) {
      if (const Entity* target = NearestMonster(follower->transform()->position()))
        follower->targetPoint = follower->targetPoint2 = target->center();
      Frames(1);
      if (frame % 16 == 15) Positions(fight);
    }
    Entity::onBeAttack.Remove(this);
    return fight;
  }

 private:
  void Floor() {
    GameObject* floor = GameObject::Create("floor");
    floor->AddComponent<engine::MeshFilter>()->mesh = testsupport::Square(kFloorSide);
    floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(SplatManager::kRenderedShader));
    floor->AddComponent<engine::MeshCollider>();
    engine::NavMeshGeometry walkable;
    walkable.AppendBox(Vector3(0, -0.5f, 0), Vector3(kFloorSide, 1, kFloorSide), engine::Matrix4(1));
    engine::NavigationServer::Current().SetMesh(engine::NavMeshBuilder::Build(walkable, {}, "arena floor"));
  }

  static const Entity* NearestMonster(const Vector3& from) {
    const Entity* nearest = nullptr;
    float best = 0;
    for (const engine::Ref<Entity>& entity : Entity::entities) {
      if (!entity || entity->type() != Entity::Type::monster || entity->hp() <= 0) continue;
      const float d = glm::distance(from, entity->center());
      if (!nearest || d < best) nearest = entity.Get(), best = d;
    }
    return nearest;
  }

  // Entities named by their object and the order they were first seen, so
  // that the two runs name the same entity alike.
  std::string Label(Entity* entity) {
    for (const auto& [ref, label] : labels_)
      if (ref.Get() == entity) return label;
    labels_.emplace_back(entity, fmt::format("{}#{}", entity->gameObject()->name(), labels_.size()));
    return labels_.back().second;
  }

  void Positions(Fight& fight) {
    std::string line = fmt::format("{} at", engine::Time::time());
    for (const engine::Ref<Entity>& entity : Entity::entities) {
      if (!entity) continue;
      const Vector3 p = entity->transform()->position();
      line += fmt::format(" {} ({}, {}, {})", Label(entity.Get()), p.x, p.y, p.z);
    }
    fight.events.push_back(std::move(line));
  }

  std::vector<std::pair<engine::Ref<Entity>, std::string>> labels_;
  std::unique_ptr<AttributeSet> attributes_;
};

TEST_F(ArenaDeterminismTest, AMinuteOfFightingFromTheSameSeedComesOutTheSameTwice) {
  const Fight first = Play();
  RestartEngine(/*freshData=*/true);  // a first start again, which draws its test group
  const Fight second = Play();

  EXPECT_GT(first.monsterHits, 0);
  EXPECT_GE(first.kills, 1);
  ASSERT_FALSE(first.events.empty());
  const auto [a, b] = std::ranges::mismatch(first.events, second.events);
  if (a != first.events.end() || b != second.events.end())
    ADD_FAILURE() << "the runs part at event " << (a - first.events.begin()) << ":\n  first:  "
                  << (a != first.events.end() ? *a : "(ended)") << "\n  second: "
                  << (b != second.events.end() ? *b : "(ended)");
  EXPECT_FALSE(log_->Contains(engine::LogLevel::Error, "exception in"));
}

}  // namespace
