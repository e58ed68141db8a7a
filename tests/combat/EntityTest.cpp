/*
 * Checks what the kinds of entity share: the static list they join and leave, the events of a hit
 * and of a death, creation from a template, and the scaling of hit points. PlainEntity stands for
 * a kind that adds no rules, so the base's own behaviour shows. Destroying the object and calling
 * the entity's Destroy are different things here: the first takes it off the list at the end of
 * the frame, the second only announces the death.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "combat/Entity.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

using engine::GameObject;
using testsupport::PlainEntity;

namespace {

class EntityTest : public testsupport::EngineTest {
 protected:
  static PlainEntity* Make(const char* name) { return GameObject::Create(name)->AddComponent<PlainEntity>(); }

  // Keeps the list's order, which the tests compare, and reads through each entry without a null
  // check.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : Entity::entities) names.push_back(e->name());
    return names;
  }
};

TEST_F(EntityTest, EntitiesJoinInCreationOrderAndLeaveWhenTheirObjectIsDestroyed) {
  PlainEntity* a = Make("a");
  Make("b");
  Make("c");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));

  std::vector<Entity*> reported;
  a->onDestroyed.Add(this, [&](Entity* e) { reported.push_back(e); });
  engine::Destroy(a->gameObject());
  // Until the end of the frame a dying entity can still be found and hit.
  EXPECT_EQ(Names().size(), 3u);
  Frames(1);
  // The entity is gone by now, so its pointer is only compared, never followed.
  EXPECT_EQ(reported, std::vector<Entity*>{a});
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(EntityTest, AHitReachingTheBaseRaisesTheStaticEventOnceWithTheDamage) {
  PlainEntity* e = Make("crate");
  std::vector<std::pair<int32_t, Entity*>> hits;
  Entity::onBeAttack.Add(this, [&](int32_t atk, Entity* hit) { hits.emplace_back(atk, hit); });
  e->BeAttack(7);
  e->BeAttack(0);  // the base has no damage rule: a zero hit is reported too
  EXPECT_EQ(hits, (std::vector<std::pair<int32_t, Entity*>>{{7, e}, {0, e}}));
  EXPECT_EQ(e->hp(), 0);  // the base keeps no hit points of its own
}

TEST_F(EntityTest, DeathBeginsWithOnDestroyAndTheLifeBarForwardsSkipAMissingBar) {
  PlainEntity* e = Make("crate");
  int deaths = 0;
  e->onDestroy.Add(this, [&] { ++deaths; });
  // No life bar was made for this entity, so these three calls must pass without one.
  e->ShowLifebar();
  e->HideLifebar();
  e->ShowEmoji("smile");
  e->Destroy();
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(e->gameObject()->activeSelf());  // the kinds destroy their object
}

TEST_F(EntityTest, CreateAddsTheKindToACopyOfTheTemplate) {
  GameObject* parent = GameObject::Create("level");
  PlainEntity* e = Entity::Create<PlainEntity>("Effect/QEX/hurt_flash_big", parent->transform());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->transform()->parent(), parent->transform());
  EXPECT_EQ(Entity::entities.size(), 1u);

  // A template that does not exist gives null and leaves no half-made entity on the list.
  EXPECT_EQ(Entity::Create<PlainEntity>("Entities/none", parent->transform()), nullptr);
  EXPECT_EQ(Entity::entities.size(), 1u);
}

TEST_F(EntityTest, LevelScaledHitPointsTruncateButNeverScaleAPositiveValueToZero) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Fractions are cut towards zero, so 10 x 0.35 = 3.5 gives 3 and -5 x 0.5 = -2.5 gives -2. A
  // positive value never drops below 1, even for a factor that is zero, negative or not a number,
  // while 0 stays 0. A product of 8000000000 is held at the largest int32_t.
  const struct {
    int32_t hp;
    float factor;
    int32_t expected;
  } cases[] = {
      {100, 1.5f, 150}, {10, 0.35f, 3}, {1, 0.5f, 1},   {10, 0, 1},         {10, -2, 1},
      {0, 3, 0},        {-5, 0.5f, -2}, {10, NAN, 1},   {2000000000, 4, kMax},
      // Products taken in 32-bit floats, where the factors' nearest doubles fall just short.
      {100, 1.15f, 115}, {10, 0.7f, 7},  {100, 0.35f, 35}, {100, 0.29f, 29},   {10, 1.3f, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + " x " + std::to_string(c.factor));
    EXPECT_EQ(Entity::LevelScaledHP(c.hp, c.factor), c.expected);
  }
}

}  // namespace
