/*
 * Checks that a hidden prop breaks once, on the first hit that does damage, and what it leaves
 * behind. Place supplies either the map's prefab or a bare object built from inline JSON; the
 * tests then hit it and step a frame so that the removal takes effect. After that frame the raw
 * pointer is stale, so survival is read through a Ref taken beforehand.
 */
#include <string>
#include <vector>

#include "combat/HiddenProps.h"
#include "data/GameManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "shell/TovUtils.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Ref;

namespace {

class HiddenPropsTest : public testsupport::EngineTest {
 protected:
  // The map's box, or one with every key empty.
  static HiddenProps* Place(bool emptyKeys = false) {
    // The bare variant carries just the HiddenProps component, so whatever appears after its break
    // could come only from the component itself.
    if (!emptyKeys)
      return TovUtils::Instantiate("Entities/MapElement/HiddenProps/hiddenbox")->GetComponent<HiddenProps>();
    const auto bare = engine::Template::Parse("bare", R"({"name": "bare", "components": [{"type": "HiddenProps",
        "fields": {"destroySoundKey": "", "destroyEffect": "", "sceneRewardKey": ""}}]})");
    return engine::Instantiate(*bare)->GetComponent<HiddenProps>();
  }
};

TEST_F(HiddenPropsTest, TheFirstHitWithDamageBreaksItAndReportsItsDeath) {
  HiddenProps* box = Place();
  box->transform()->SetPosition({4, 0, 2});
  ASSERT_TRUE(box->sceneRewardTemplate());
  EXPECT_EQ(box->sceneRewardTemplate()->key, "1001");
  EXPECT_EQ(box->type(), Entity::Type::hiddenProps);
  EXPECT_EQ(box->center(), engine::Vector3(4, 0, 2));  // its collider's centre

  std::vector<int32_t> hpAtHits;
  Entity::onBeAttack.Add(this, [&](int32_t, Entity* e) { hpAtHits.push_back(e->hp()); });
  box->BeAttack(0);
  EXPECT_TRUE(hpAtHits.empty());
  EXPECT_EQ(box->hp(), 1);
  box->BeAttack(1);
  box->BeAttack(1);
  // Three calls leave one entry: the hit of 0 raises no event, the first hit of 1 reports hp
  // already down from 1 to 0, and the second finds the box dead.
  EXPECT_EQ(hpAtHits, std::vector<int32_t>{0});

  const Ref<HiddenProps> gone = box;
  Frames(1);
  EXPECT_FALSE(gone);
  GameObject* planks = GameObject::Find("box_break");
  ASSERT_NE(planks, nullptr);
  EXPECT_EQ(planks->transform()->position(), engine::Vector3(4, 0, 2));
  ASSERT_EQ(GameManager::sAudioSourceCache.size(), 1u);
  EXPECT_TRUE(GameManager::sAudioSourceCache[0]->isPlaying());
  Seconds(2);
  EXPECT_EQ(GameObject::Find("box_break"), nullptr);
}

TEST_F(HiddenPropsTest, EmptyKeysBreakWithoutRewardSoundOrEffect) {
  HiddenProps* box = Place(true);
  EXPECT_FALSE(box->sceneRewardTemplate());
  const Ref<HiddenProps> gone = box;
  box->BeAttack(3);
  Frames(1);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(GameManager::sAudioSourceCache.empty());
  // Zero root objects means that the box is gone and that no effect was spawned in its place.
  EXPECT_EQ(engine::Engine::Current().activeScene()->rootObjects().size(), 0u);
}

}  // namespace
