/*
 * Tweens a renderer's material properties and an audio source's volume through a stepped engine.
 * The material test follows the values to their ends, checks that a material shared with another
 * renderer keeps its colour, then removes the renderer under a running tween. The audio test fades
 * a source and stops it from the completion callback.
 */
#include <memory>

#include "TweenFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/MaterialTweens.h"

namespace engine {
namespace {

using MaterialAudioTweens = TweenFixture;

TEST_F(MaterialAudioTweens, ARenderersOwnMaterialLandsOnItsEndValues) {
  auto shared = std::make_shared<Material>("Standard");
  shared->SetColor("_Color", Color(0, 0, 0, 1));
  auto* sphere = GameObject::Create("Sphere02")->AddComponent<MeshRenderer>();
  auto* other = GameObject::Create("Sphere03")->AddComponent<MeshRenderer>();
  sphere->SetSharedMaterial(shared);
  other->SetSharedMaterial(shared);
  // Both tweens address the renderer, not the shared material, so they must end up writing to one
  // material of its own.
  MaterialTweens::Color(sphere, "_Color", Color(1, 1, 1, 1), 0.25f)->SetEase(Ease::Linear);
  MaterialTweens::Float(sphere, "_Glow", 2, 0.25f)->SetEase(Ease::Linear);
  Frames(8);
  EXPECT_FLOAT_EQ(sphere->material()->GetColor("_Color").r, 0.5f);
  EXPECT_FLOAT_EQ(sphere->material()->GetFloat("_Glow"), 1);  // unset floats start from 0
  Frames(8);
  EXPECT_EQ(sphere->material()->GetColor("_Color"), Color(1, 1, 1, 1));
  EXPECT_FLOAT_EQ(sphere->material()->GetFloat("_Glow"), 2);
  EXPECT_EQ(shared->GetColor("_Color"), Color(0, 0, 0, 1));  // the shared material is left alone
  EXPECT_EQ(other->sharedMaterial(), shared);

  // The tween stops with its renderer.
  const TweenPtr tween = MaterialTweens::Float(sphere, "_Glow", 0, 0.25f);
  // The object goes at once, so the very next frame has to find the target missing and end the
  // tween.
  DestroyImmediate(sphere->gameObject());
  Frames(1);
  EXPECT_FALSE(tween->active());
  // A null renderer still yields a tween object, already inactive, so a caller can chain setters
  // on the result.
  EXPECT_FALSE(MaterialTweens::Color(nullptr, "_Color", Color(1), 1)->active());
}

TEST_F(MaterialAudioTweens, AnAudioFadeMovesTheVolume) {
  auto* source = GameObject::Create("music")->AddComponent<AudioSource>();
  source->volume = 1;
  AudioTweens::Fade(source, 0, 0.25f)->OnComplete([source] { source->Stop(); });
  Frames(16);
  EXPECT_FLOAT_EQ(source->volume, 0);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace engine
