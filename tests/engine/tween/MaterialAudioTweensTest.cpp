#include <memory>

#include "TweenFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/MaterialTweens.h"

namespace engine {
namespace {

using MaterialAudioTweens = TweenFixture;

TEST_F(MaterialAudioTweens, MaterialPropertiesLandOnTheirEndValues) {
  auto material = std::make_shared<Material>("Standard");
  material->SetColor("_Color", Color(0, 0, 0, 1));
  MaterialTweens::Color(material, "_Color", Color(1, 1, 1, 1), 0.25f)->SetEase(Ease::Linear);
  MaterialTweens::Float(material, "_Glow", 2, 0.25f)->SetEase(Ease::Linear);
  Frames(8);
  EXPECT_FLOAT_EQ(material->GetColor("_Color").r, 0.5f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 1);  // unset floats start from 0
  Frames(8);
  EXPECT_EQ(material->GetColor("_Color"), Color(1, 1, 1, 1));
  EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 2);

  // With its renderer's object as the target it stops when the object goes.
  GameObject* sphere = GameObject::Create("Sphere02");
  MaterialTweens::Float(material, "_Glow", 0, 0.25f)->SetTarget(sphere);
  Frames(8);
  const float stopped = material->GetFloat("_Glow");
  DestroyImmediate(sphere);
  Frames(8);
  EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), stopped);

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
