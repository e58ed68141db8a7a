// The mecha of the map ridden by the hero: it takes over as the current
// hero with the pilot seated, cannot be hurt, smashes every monster around
// its hammer on the strike frame, and once cleared is scenery again.
#include <set>

#include "combat/PlayerMecha.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "HeroFixture.h"
#include "shell/TovUtils.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::PlainMonster;

class PlayerMechaTest : public testsupport::HeroTest {
 protected:
  // The hero boarding the map's mecha at the origin.
  PlayerMecha* Board() {
    // The three numbers travel with the hero into the mecha: the takeover case checks that 4 comes
    // back as its attack and 6 as its pursue range.
    hero_ = Hero({-2, 0, 0}, 3, 4, 6);
    body_ = TovUtils::Instantiate("Entities/Character/mecha");
    EXPECT_NE(body_, nullptr);
    Frames(1);
    // The 2 becomes the mecha's damage radius. The cast gives null if the body ends up with
    // another kind of player, so callers assert the result before using it.
    return dynamic_cast<PlayerMecha*>(PlayerMecha::Replace(hero_, body_, 2));
  }

  // Points at a doll that is gone one frame after boarding, so it must not be used past that
  // point.
  PlayerDoll* hero_ = nullptr;
  GameObject* body_ = nullptr;
};

TEST_F(PlayerMechaTest, TheMechaTakesOverAsTheCurrentHeroWithThePilotSeated) {
  // Board() is not used here because the hit has to land between making the hero and boarding.
  hero_ = Hero({-2, 0, 0}, 3, 4, 6);
  body_ = TovUtils::Instantiate("Entities/Character/mecha");
  // Boarding while the hero blinks after a hit.
  hero_->BeAttack(1);
  Seconds(0.1f);
  // Proves the hero really is in the dark part of a blink. Without this the check on the renderers
  // further down would pass even if boarding did nothing for them.
  ASSERT_TRUE(std::ranges::any_of(hero_->mRenderers, [](const auto& r) { return !r->enabled(); }));
  // Copied before boarding, since the list belongs to the doll and goes away with it, while the
  // renderers stay on the pilot's model.
  const std::vector<engine::Ref<engine::Renderer>> pilotRenderers = hero_->mRenderers;
  int changes = 0;
  Player::onActivePlayerChanged.Add(this, [&] { ++changes; });
  PlayerMecha* mecha = dynamic_cast<PlayerMecha*>(PlayerMecha::Replace(hero_, body_, 2));
  ASSERT_NE(mecha, nullptr);
  // The raw pointer cannot tell that the doll has been destroyed; this reference turns false when
  // it has. It is taken, like the body below, while the doll still exists.
  const engine::Ref<PlayerDoll> doll = hero_;
  GameObject* pilotBody = hero_->gameObject();
  EXPECT_EQ(body_->GetComponent<PlayerMecha>(), mecha);
  EXPECT_EQ(Player::active(), mecha);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(mecha->isMecha());
  // Hit points are 5, a figure found in neither the hero's arguments nor those of Replace, and the
  // hit taken before boarding does not lower them.
  EXPECT_EQ(mecha->hp(), 5);
  EXPECT_EQ(mecha->mMaxHP, 5);
  EXPECT_EQ(mecha->atk(), 4);
  EXPECT_EQ(mecha->color(), kColor);
  EXPECT_EQ(mecha->pursueRange(), 6);
  EXPECT_EQ(mecha->damageRadius(), 2);
  EXPECT_EQ(mecha->bodyRadius(), 0.5f);
  ASSERT_NE(mecha->playerMountPoint(), nullptr);
  ASSERT_NE(mecha->effectPoint(), nullptr);
  EXPECT_EQ(mecha->rootNode()->parent(), body_->transform());
  EXPECT_EQ(pilotBody->transform()->parent(), mecha->playerMountPoint());
  EXPECT_EQ(pilotBody->transform()->localPosition(), Vector3(0));

  Frames(1);
  // The pilot keeps only its model, in the seated pose.
  EXPECT_FALSE(doll);
  // Looked up again on the object after a frame, by which time the removal of the doll, its agent
  // and its collider must have taken place.
  EXPECT_EQ(pilotBody->GetComponent<engine::NavMeshAgent>(), nullptr);
  EXPECT_EQ(pilotBody->GetComponent<engine::Collider>(), nullptr);
  EXPECT_TRUE(pilotBody->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("batteryattack"));
  EXPECT_EQ(pilotBody->transform()->parent(), mecha->playerMountPoint());
  EXPECT_EQ(Player::active(), mecha);
  // The doll that was blinking can no longer switch a renderer back on, so one left disabled at
  // boarding would still be dark after this second.
  Seconds(1);
  for (const auto& renderer : pilotRenderers) EXPECT_TRUE(renderer->enabled());

  // Hits of any size leave it whole and report nothing.
  for (int32_t atk : {0, 1, 100}) mecha->BeAttack(atk);
  EXPECT_EQ(mecha->hp(), 5);
  EXPECT_EQ(hits_.size(), 1u);  // the hero's, before boarding
  // A hit on the mecha still shows its effect, although it costs no hit points and raises no
  // event.
  EXPECT_NE(GameObject::Find("water_hitmech"), nullptr);

  // With no hero to seat there is no mecha, even when the body is a valid one.
  EXPECT_EQ(PlayerMecha::Replace(nullptr, body_, 2), nullptr);
}

TEST_F(PlayerMechaTest, TheHammerStrikesEveryMonsterAroundItOnceAndSplashesTheFloor) {
  PlayerMecha* mecha = Board();
  ASSERT_NE(mecha, nullptr);
  // Read before the AI starts, while the mecha stands still; the monsters are placed relative to
  // this point, not to the mecha's own position.
  const Vector3 hammer = mecha->effectPoint()->position();
  // The offsets lie about 0.72, 0.94 and 1.2 from the hammer, inside the radius of 2; the fourth
  // monster, at 3.5, is well outside.
  PlainMonster* inside[] = {Monster(hammer + Vector3(0.6f, 0, 0.4f), "a"), Monster(hammer + Vector3(-0.8f, 0, 0.5f), "b"),
                            Monster(hammer + Vector3(0, 0, 1.2f), "c")};
  PlainMonster* outside = Monster(hammer + Vector3(0, 0, 3.5f), "d");
  Frames(2);
  mecha->StartAI();
  float firstBlow = -1;
  // Stops on the first frame that brings a hit, so hits_ then holds that frame's blows and nothing
  // from a later swing. The bound of 256 frames turns a hammer that never lands into a failed
  // assertion instead of an endless loop.
  for (int frame = 0; frame < 256 && firstBlow < 0; ++frame) {
    Frames(1);
    if (!hits_.empty()) firstBlow = hits_.front().time;
  }
  ASSERT_GE(firstBlow, 0);
  std::set<const Entity*> struck;
  for (const Hit& hit : hits_) {
    EXPECT_EQ(hit.time, firstBlow);
    EXPECT_EQ(hit.atk, 4);
    struck.insert(hit.entity.Get());
  }
  // The count and the set are both needed: three hits could also be one monster struck twice and
  // another missed, which the set of distinct entities would reveal.
  EXPECT_EQ(hits_.size(), 3u);
  EXPECT_EQ(struck, (std::set<const Entity*>(std::begin(inside), std::end(inside))));
  EXPECT_TRUE(HitsOn(outside).empty());
  EXPECT_NE(GameObject::Find("playermech_hammerattack"), nullptr);

  // A damage radius of 2 paints a splat of 0.3 of the layer's side: wider
  // than the 0.15 of an ordinary splat, never wider than its own size.
  Seconds(0.5f);
  auto* renderer = floor_->GetComponent<engine::MeshRenderer>();
  const engine::Texture* layer = renderer->material()->GetTexture("_AppendTex").get();
  ASSERT_NE(layer, nullptr);
  // The start values make an unpainted layer fail: with nothing found the width is -1 - W + 1 =
  // -W, which is not above the lower bound.
  int left = layer->width(), right = -1;
  for (int y = 0; y < layer->height(); ++y)
    for (int x = 0; x < layer->width(); ++x)
      if (layer->GetPixel(x, y) != engine::Color(1)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  const int width = right - left + 1;
  // If RT_SIZE were 1000, the painted width would have to be above 150 and at most 302; the 2
  // allows for partly covered pixels at the two edges.
  EXPECT_GT(width, 0.15f * SplatManager::RT_SIZE);
  EXPECT_LE(width, 0.3f * SplatManager::RT_SIZE + 2);
}

TEST_F(PlayerMechaTest, EachHeroReachesAsFarAsItsRangePlusTheTargetsBody) {
  PlayerMecha* mecha = Board();
  ASSERT_NE(mecha, nullptr);
  PlayerDoll* doll = Hero({0, 0, -8});
  PlainMonster* target = Monster({20, 0, 20});
  target->agent()->SetEnabled(false);  // stands exactly where it is put
  // Each pair brackets a hero's reach to within 0.1: the doll's ends between 0.9 and 1.0, the
  // mecha's between 1.9 and 2.0.
  const struct {
    Player* hero;
    float distance;
    bool reaches;
  } cases[] = {{doll, 0.9f, true}, {doll, 1.0f, false}, {mecha, 1.9f, true}, {mecha, 2.0f, false}};
  for (const auto& c : cases) {
    c.hero->mAttackTarget = target;
    // Placed relative to the hero under test, so the distance holds wherever that hero stands.
    target->transform()->SetPosition(c.hero->transform()->position() + Vector3(c.distance, 0, 0));
    EXPECT_EQ(c.hero->CanAttackTarget(), c.reaches) << c.hero->isMecha() << " " << c.distance;
  }
  doll->mAttackTarget = nullptr;
  EXPECT_FALSE(doll->CanAttackTarget());
}

TEST_F(PlayerMechaTest, ClearedTheMechaGetsOffAndStaysAsScenery) {
  PlayerMecha* mecha = Board();
  ASSERT_NE(mecha, nullptr);
  mecha->StartAI();
  Frames(4);
  // The seat and the reference are fetched before Clear, because the mecha component is gone a
  // frame later.
  engine::Transform* seat = mecha->playerMountPoint();
  const engine::Ref<PlayerMecha> ref = mecha;
  mecha->Clear();
  EXPECT_FALSE(seat->gameObject()->activeSelf());
  engine::Animator* animator = body_->GetComponent<engine::Animator>();
  // Read in the same frame as Clear, when the transition has begun but not ended, hence the next
  // state; a second later it is the current one.
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("mechgetoff"));
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(body_->GetComponent<engine::NavMeshAgent>(), nullptr);
  EXPECT_EQ(body_->GetComponent<engine::Collider>(), nullptr);
  EXPECT_TRUE(std::ranges::none_of(Entity::entities, [&](const auto& e) { return e.Get() == ref.Get(); }));
  Seconds(1);
  EXPECT_TRUE(body_->activeInHierarchy());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("mechgetoff"));
}

TEST_F(PlayerMechaTest, ClearedInTheMiddleOfASwingCallsNoStrike) {
  PlayerMecha* mecha = Board();
  ASSERT_NE(mecha, nullptr);
  engine::Animator* animator = body_->GetComponent<engine::Animator>();
  animator->Play("attack", 0, 0.45f);  // just before the strike frame
  // Lets the swing get under way from 0.45 of its length, so that Clear interrupts it with the
  // strike still to come.
  Frames(1);
  mecha->Clear();
  Seconds(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("mechgetoff"));
  // The second that has passed would cover the strike frame, so a strike event still looking for
  // the removed mecha would have had time to show in the log.
  EXPECT_FALSE(log_->Contains("OnFireEvents"));
}

}  // namespace
