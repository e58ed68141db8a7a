// A small arena played twice with the same seed: the hero, its companion
// firing at the nearest monster, and six monsters of the data set's kinds on
// a navigation mesh. Both plays see the same hits, kills and positions.
#include <cmath>
#include <sstream>
#include <string>

#include "combat/Follower.h"
#include "combat/PlayerDoll.h"
#include "data/AttributeSet.h"
#include "data/ConfigManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "level/workflow/MonsterSpawn.h"
#include "shell/Sound2D.h"
#include "tests/combat/MonsterFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// One key for each place on the ring, so the loop that spawns the monsters must not run past this
// list.
constexpr const char* kKinds[] = {"1001", "1002", "1003", "1004", "1005", "1006"};

// Compares two whole plays as text, so a difference in a hit, a kill or a final position shows up
// as a differing line. It holds only while the simulation draws its chances from the seeded
// generator and steps by fixed frames.
class MonsterArenaTest : public MonsterFixture {
 protected:
  // 60 s of play from a fresh engine; what happened, line by line.
  std::string Play() {
    // The restart drops what the previous play left behind. Seeding comes before the world is
    // built, so random draws made while building it repeat as well.
    RestartEngine(true);
    engine::Random::Seed(kSeed);
    MakeWorld();
    std::ostringstream transcript;
    Entity::onBeAttack.Add(this, [&](int32_t atk, Entity* e) {
      // The frame number leads the line, so two plays that drift apart differ at the first hit
      // that came earlier or later.
      transcript << engine::Time::frameCount() << " hit " << e->name() << " " << atk << " hp " << e->hp() << "\n";
    });
    GameObject::Create("GameApplication")->AddComponent<Sound2D>();
    PlayerDoll* hero = PlayerDoll::Create(nullptr, {0.65f, 0.45f, 0, 1}, 40, 20, 6);
    hero->StartAI();
    Follower* companion = Follower::Create(GameObject::Create("Art3D")->transform(), {0.65f, 0.45f, 0, 1});
    const auto rifle = PrimaryWeaponTemplate::Tem("1005");
    AttributeSet attributes;
    attributes.InitSlots(rifle->attributeSetList, "6,3,0,0", "test values");
    companion->Equip(rifle, &attributes);
    companion->StartAttack();

    auto* spawn = GameObject::Create("spawner")->AddComponent<BehaviorWorkflow::MonsterSpawn>();
    for (int i = 0; i < 6; ++i) {
      // Spreads the places 60 degrees apart on a circle of radius 12; the second, for example,
      // stands near (6, 0, 10.4).
      const float a = 6.2831853f * static_cast<float>(i) / 6;
      GameObject* place = GameObject::Create("place");
      place->transform()->SetPosition({12 * std::cos(a), 0, 12 * std::sin(a)});
      spawn->Insert(Monster::Create(MonsterTemplate::Tem(kKinds[i]), place->transform()));
    }
    int kills = 0;
    for (int frame = 0; frame < 64 * 60; ++frame) {
      // The aim is renewed before each frame because hero and monsters move. With no hero or no
      // monster left, the companion keeps its last point.
      if (const Monster* target = Nearest(spawn)) companion->targetPoint = target->center();
      const size_t before = spawn->mMonsters.size();
      Frames(1);
      // Kills are read from the shrinking list: 6 before and 4 after adds 2. The test for a
      // smaller size also keeps the unsigned subtraction from wrapping.
      if (spawn->mMonsters.size() < before) kills += static_cast<int>(before - spawn->mMonsters.size());
    }
    transcript << "kills " << kills << "\n";
    for (const auto& monster : spawn->mMonsters) transcript << monster->name() << " at " << Where(monster.Get()) << "\n";
    if (Player* active = Player::active()) transcript << "hero at " << Where(active) << "\n";
    return transcript.str();
  }

  // The monster nearest the current hero, which may have fallen by now.
  static const Monster* Nearest(const BehaviorWorkflow::MonsterSpawn* spawn) {
    const Player* hero = Player::active();
    if (!hero) return nullptr;
    const Monster* nearest = nullptr;
    float best = 1e9f;
    for (const auto& monster : spawn->mMonsters) {
      // A reference in the list may already be empty when its monster was destroyed.
      if (!monster) continue;
      const float d = glm::distance(monster->transform()->position(), hero->transform()->position());
      // The strict comparison leaves a tie with the monster listed first, so the choice does not
      // vary between plays.
      if (d < best) best = d, nearest = monster.Get();
    }
    return nearest;
  }

  static std::string Where(const Entity* e) {
    const Vector3 p = e->transform()->position();
    std::ostringstream text;
    // The stream prints six significant digits, so 12.3456789 becomes 12.3457 and smaller
    // differences in position go unseen.
    text << p.x << "," << p.y << "," << p.z;
    return text.str();
  }
};

TEST_F(MonsterArenaTest, TwoPlaysWithTheSameSeedGoTheSameWay) {
  const std::string first = Play();
  const std::string second = Play();
  EXPECT_EQ(first, second);
  // Two plays in which nothing happened would also be equal, so the first must show hits on both
  // sides and at least one kill. Counts print without leading zeros, so "kills 0" matches zero
  // alone.
  EXPECT_NE(first.find("hit Player"), std::string::npos) << first;
  EXPECT_NE(first.find("hit slime"), std::string::npos) << first;
  EXPECT_EQ(first.find("kills 0"), std::string::npos) << first;
}

}  // namespace
