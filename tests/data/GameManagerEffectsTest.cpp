/*
 * Plays visual and sound effects on a running engine and checks where they appear, what they act
 * on and when they go away. The tests build a small scene, start an effect, move time on with
 * Seconds or Frames and look at what is left. A Ref tests false once its object is destroyed,
 * which is how the end of an effect is seen. Pooled sounds and the coin bar are static state, so
 * the order of the calls within a test is part of what it checks.
 */
#include <string>

#include "combat/ParticleSystemTarget.h"
#include "data/GameManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "panels/TokenBox.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "shell/VistaMaterial.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

class GameManagerEffectsTest : public testsupport::EngineTest {
 protected:
  // The last root object of that name (the bar has nodes named like flights).
  static GameObject* Root(const std::string& name) {
    GameObject* found = nullptr;
    for (GameObject* root : engine::Engine::Current().activeScene()->rootObjects())
      if (root->name() == name) found = root;
    // Null when no root object has the name, which the tests use to show that no flight started.
    return found;
  }
  // Counts the pool's entries, whether or not their sources are playing.
  static int PoolSize() { return static_cast<int>(GameManager::sAudioSourceCache.size()); }
};

TEST_F(GameManagerEffectsTest, EffectTemplatesInstantiateClean) {
  for (const char* folder : {"Effect", "Entities/Cache"})
    for (const std::string& path : engine::Resources::List<engine::Template>(folder)) {
      SCOPED_TRACE(path);
      // A new capture for each template keeps one template's messages from being counted against
      // the next.
      engine::LogCapture capture;
      EXPECT_TRUE(TovUtils::Instantiate(path));
      EXPECT_EQ(capture.Count(engine::LogLevel::Error) + capture.Count(engine::LogLevel::Warning), 0);
    }
}

TEST_F(GameManagerEffectsTest, NamedEffectsLiveUnderTheirParentUntilTheirDelay) {
  Transform* monster = GameObject::Create("monster")->transform();
  const Ref<Transform> kept = GameManager::PlayQEXEffect("hurt_flash_big", monster, 0);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->parent(), monster);
  EXPECT_EQ(kept->gameObject()->name(), "hurt_flash_big");

  const engine::Color tint(1, 0, 0, 1);
  const Ref<Transform> timed = GameManager::PlayQEXEffect("hurt_flash_big", tint, monster, 0.25f);
  EXPECT_EQ(timed->GetComponent<engine::ParticleSystem>()->startColor, tint);
  Seconds(0.25f);
  EXPECT_FALSE(timed);

  // An unknown name gives an empty reference.
  EXPECT_FALSE(GameManager::PlayQEXEffect("no_such_effect"));
}

TEST_F(GameManagerEffectsTest, CoinsFlyToTheBarOnlyWhileOneLives) {
  Transform* chest = GameObject::Create("chest")->transform();
  chest->SetPosition({1, 2, 3});
  TokenBox::FlyCoinFrom(chest);
  EXPECT_FALSE(Root("gold"));
  EXPECT_EQ(SampleSound2D::sSoundKeys.count("1001"), 0u);  // not even the sound

  TokenBox* bar = TokenBox::Create(nullptr);
  ASSERT_TRUE(bar);
  // A second Create returns the living bar, even though it names another parent.
  EXPECT_EQ(TokenBox::Create(GameObject::Create("elsewhere")->transform()), bar);
  TokenBox::FlyGemFrom(chest);
  GameObject* flight = Root("gem");
  ASSERT_TRUE(flight);
  EXPECT_EQ(flight->transform()->position(), chest->position());
  EXPECT_EQ(flight->GetComponent<ParticleSystemTarget>()->Target.Get(), bar->ccgemIconTransform());
  EXPECT_EQ(SampleSound2D::sSoundKeys.count("1002"), 1u);
  // The plain pointer could not tell that the object is gone; the Ref can.
  const Ref<GameObject> gone = flight;
  Seconds(2);
  EXPECT_FALSE(gone);

  engine::DestroyImmediate(bar->gameObject());
  EXPECT_FALSE(TokenBox::instance);
}

TEST_F(GameManagerEffectsTest, DisplayPulsesFromWhereTheImageIsAndNeverStacks) {
  auto* image = GameObject::CreateUI("offer")->AddComponent<engine::Image>();
  GameManager::Display(image);
  EXPECT_EQ(image->material(), VistaMaterial::highlight());
  EXPECT_EQ(image->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
  // 48 frames make 0.75 s, so a frame lasts 1/64 s and 38 of them 0.594 s, just short of the 0.6 s
  // leg.
  Frames(38);  // the colour's first leg of 0.6 s is all but done
  EXPECT_NEAR(image->color().r, 0.65f, 1e-3f);
  Frames(10);  // 0.75 s: up
  EXPECT_NEAR(image->transform()->localPosition().y, 8, 1e-3f);
  Seconds(0.375f);  // half way back down
  EXPECT_NEAR(image->transform()->localPosition().y, 4, 1e-3f);
  // Called while the image is at 4 on its way down. The new pulse rises 8 from there, to 12, and
  // the colour starts again at grey.
  GameManager::Display(image);
  EXPECT_EQ(image->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
  Seconds(0.75f);
  EXPECT_NEAR(image->transform()->localPosition().y, 12, 1e-3f);
}

TEST_F(GameManagerEffectsTest, AFlashCoversEveryActiveRenderer) {
  GameObject* model = GameObject::Create("preview");
  auto* body = model->AddComponent<engine::MeshRenderer>();
  GameObject* skin = GameObject::Create("skin");
  skin->transform()->SetParent(model->transform());
  auto* skinned = skin->AddComponent<engine::SkinnedMeshRenderer>();
  GameObject* hidden = GameObject::Create("hidden");
  hidden->transform()->SetParent(model->transform());
  hidden->AddComponent<engine::MeshRenderer>();
  // Being inactive, this third renderer gets no flash, so two are expected below.
  hidden->SetActive(false);

  GameManager::PlayFlash(model->transform());
  std::vector<engine::ParticleSystem*> flashes = model->GetComponentsInChildren<engine::ParticleSystem>();
  ASSERT_EQ(flashes.size(), 2u);
  EXPECT_EQ(flashes[0]->shape.meshRenderer.Get(), body);
  EXPECT_EQ(flashes[1]->shape.shapeType, engine::ParticleSystemShapeType::SkinnedMeshRenderer);
  EXPECT_EQ(flashes[1]->shape.skinnedMeshRenderer.Get(), skinned);
  Seconds(1);
  EXPECT_TRUE(model->GetComponentsInChildren<engine::ParticleSystem>().empty());  // they remove themselves
}

TEST_F(GameManagerEffectsTest, PositionalSoundsShareAPoolThatGrowsOnlyWhenAllPlay) {
  GameManager::PlayEffect3D("1025", {1, 0, 0});
  GameManager::PlayEffect3D("1025", {2, 0, 0});
  // The second sound starts while the first still plays, so it needs a source of its own.
  EXPECT_EQ(PoolSize(), 2);
  GameManager::PlayEffect3D("1025", {3, 0, 0});
  ASSERT_EQ(PoolSize(), 3);
  engine::AudioSource* third = GameManager::sAudioSourceCache[2].Get();
  EXPECT_TRUE(third->isPlaying());
  EXPECT_EQ(third->transform()->position(), engine::Vector3(3, 0, 0));
  EXPECT_FLOAT_EQ(third->volume, 0.6f);
  // The sources are kept in the survivor scene rather than in the active one.
  EXPECT_EQ(third->gameObject()->scene(), engine().survivorScene());
  // Long enough for the clips to end, so the fourth call finds a free source: the first one plays
  // again and the pool stays at three.
  Seconds(0.5f);
  GameManager::PlayEffect3D("1025", {4, 0, 0});
  EXPECT_EQ(PoolSize(), 3);
  EXPECT_TRUE(GameManager::sAudioSourceCache[0]->isPlaying());

  // Sources destroyed by someone else leave the pool instead of being found
  // again and replaced at every call.
  Seconds(0.5f);
  // The pool now holds three dead references. The next call drops them and adds one new source,
  // hence a size of 1.
  for (const auto& source : GameManager::sAudioSourceCache) engine::DestroyImmediate(source->gameObject());
  GameManager::PlayEffect3D("1025", {5, 0, 0});
  EXPECT_EQ(PoolSize(), 1);
  Seconds(0.5f);
  GameManager::PlayEffect3D("1025", {6, 0, 0});
  EXPECT_EQ(PoolSize(), 1);

  SampleSound2D::SetIsSoundEffectMute(true);
  // Lets the previous sound end, or isPlaying() would still report that one instead of the muted
  // call.
  Seconds(0.5f);
  GameManager::PlayEffect3D("1025", {7, 0, 0});
  EXPECT_FALSE(GameManager::sAudioSourceCache[0]->isPlaying());
}

}  // namespace
