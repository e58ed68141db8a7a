// GameManager's effect and positional sound helpers.
#include <algorithm>

#include "data/GameManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveBound.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/Image.h"
#include "shell/SampleSound2D.h"
#include "data/Sound2DKey2AudioProxy.h"
#include "shell/TovUtils.h"
#include "shell/VistaMaterial.h"

using engine::GameObject;
using engine::Transform;

std::vector<engine::Ref<engine::AudioSource>> GameManager::sAudioSourceCache;

namespace {

// A process reset empties the pool, so sources made before it are not handed out after it.
const bool kEffectsResetRegistered = engine::Engine::AddProcessReset([] { GameManager::sAudioSourceCache.clear(); });

// Ends in a slash because the name is appended as it is: "x" gives "Effect/QEX/x".
constexpr const char* kQEXFolder = "Effect/QEX/";

// An effect past the bound is skipped: it is only seen, and play goes on
// the same without it.
engine::LiveBound sEffects("effects", GameManager::kMostEffects, "further effects are skipped until some end");
// A positional sound while this many play is skipped the same way: it is
// only heard.
constexpr size_t kMostSources = 64;

// Returns a source that is not playing, or makes one while the pool holds fewer than 64, or gives
// null when all 64 play. Nothing marks the result as taken: it counts as busy only once it plays,
// so a caller has to start it before asking for another. A looping source stays busy until it is
// stopped.
engine::AudioSource* FreePoolSource() {
  auto& pool = GameManager::sAudioSourceCache;
  // A pooled object destroyed by someone else would otherwise be found
  // again by every call, and every call would make a new source.
  pool.erase(std::remove_if(pool.begin(), pool.end(), [](const auto& source) { return !source; }), pool.end());
  for (const auto& ref : pool)
    if (!ref->isPlaying()) return ref.Get();
  // Checked only after the search for an idle source, so a full pool still serves sounds as long
  // as one of its sources has ended.
  if (pool.size() >= kMostSources) return nullptr;
  GameObject* made = TovUtils::Instantiate("Entities/Cache/AudioSource3D");
  engine::AudioSource* source = made ? made->GetComponent<engine::AudioSource>() : nullptr;
  if (!source) {
    engine::Log::Error("positional sounds need an audio source on 'Entities/Cache/AudioSource3D'");
    // Without an audio source the new object would never enter the pool, and each further call
    // would leave one more behind.
    if (made) engine::Destroy(made);
    return nullptr;
  }
  pool.emplace_back(source);
  // The pool outlives a scene, so its objects must too; otherwise each scene change would empty
  // it.
  engine::DontDestroyOnLoad(made);
  return source;
}

}  // namespace

// Takes a place within the bound before anything is made, so a skipped effect costs no
// instantiation. Null means either that the bound was reached or that the path gave no object, and
// callers have to expect both.
Transform* GameManager::PlayEffect(const std::string& path, Transform* parent, float delayDestroy) {
  engine::LiveBound::Slot slot = sEffects.Take();
  if (!slot) return nullptr;
  GameObject* effect = TovUtils::Instantiate(path, parent);
  if (!effect) return nullptr;
  // The place moves onto the effect itself and is held for as long as the effect lives, however it
  // ends. Left in the local variable, it would end with this call and the bound would count
  // nothing.
  effect->AddComponent<engine::LiveSlotHolder>()->slot = std::move(slot);
  // A delay of 0 or less sets no timer: the effect, and the place it holds, then last until
  // something else destroys it. The overloads without a delay pass 0 and so rely on this.
  if (delayDestroy > 0) engine::Destroy(effect, delayDestroy);
  return effect->transform();
}

Transform* GameManager::PlayEffect(const std::string& path, const engine::Color& color, Transform* parent,
                                   float delayDestroy) {
  Transform* effect = PlayEffect(path, parent, delayDestroy);
  if (!effect) return nullptr;
  // The colour replaces the start colour of each particle system found, rather than tinting it. It
  // is set in the same call that makes the effect.
  for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>())
    system->startColor = color;
  return effect;
}

Transform* GameManager::PlayEffect(const std::string& path, Transform* parent) { return PlayEffect(path, parent, 0); }

Transform* GameManager::PlayEffect(const std::string& path) { return PlayEffect(path, nullptr, 0); }

Transform* GameManager::PlayQEXEffect(const std::string& name, Transform* parent, float delayDestroy) {
  return PlayEffect(kQEXFolder + name, parent, delayDestroy);
}

Transform* GameManager::PlayQEXEffect(const std::string& name, const engine::Color& color, Transform* parent,
                                      float delayDestroy) {
  return PlayEffect(kQEXFolder + name, color, parent, delayDestroy);
}

Transform* GameManager::PlayQEXEffect(const std::string& name, Transform* parent) {
  return PlayEffect(kQEXFolder + name, parent, 0);
}

Transform* GameManager::PlayQEXEffect(const std::string& name) { return PlayEffect(kQEXFolder + name, nullptr, 0); }

// Starts the countdown afresh: the image goes from full to empty over adClickInterval(), then
// punch is called with the button. Calling it again midway drops the running fill first, so two
// fills never drive one image.
void GameManager::RestartAdCountdown(engine::Image* countdown, engine::Transform* button,
                                     std::function<void(engine::Transform*)> punch) {
  engine::Tweens::Kill(countdown);
  // Completing a running punch leaves its button at rest.
  engine::Tweens::Kill(button, true);
  countdown->SetFillAmount(1);
  // The button may be destroyed while the countdown runs, so the callback keeps a reference it can
  // test instead of the bare pointer.
  const engine::Ref<engine::Transform> target = button;
  engine::UITweens::Fill(countdown, 0, adClickInterval())
      ->SetTimeBase(engine::TimeBase::Unscaled)
      ->OnComplete([target, punch = std::move(punch)] {
        if (engine::Transform* t = target.Get()) punch(t);
      });
}

// Makes the image bob and pulse without end. Both tweens loop forever, so earlier ones on the
// image and on its transform are killed first; otherwise a second call would stack another pair on
// top.
void GameManager::Display(engine::Image* target) {
  if (!target) return;
  Transform* t = target->transform();
  engine::Tweens::Kill(target);
  engine::Tweens::Kill(t);
  // Relative, so the 8 units are added to wherever the image stands. Up takes 0.75 seconds and
  // back as long, a cycle of 1.5 seconds; the tint below takes 1.2, so the two drift in and out of
  // step.
  engine::TransformTweens::LocalMoveY(t, 8, 0.75f)
      ->SetRelative()
      ->SetEase(engine::Ease::InOutSine)
      ->SetLoops(-1, engine::LoopType::Yoyo);
  target->SetMaterial(VistaMaterial::highlight());
  target->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
  engine::UITweens::Tint(target, engine::Color(0.65f, 0.65f, 0.65f, 1), 0.6f)
      ->SetEase(engine::Ease::InOutSine)
      ->SetLoops(-1, engine::LoopType::Yoyo);
}

// Makes one flash per renderer under parent: two meshes and one skinned mesh give three. The
// flashes are instantiated directly, so they take no place in the bound that PlayEffect keeps.
void GameManager::PlayFlash(Transform* parent) {
  if (!parent) return;
  // Gathered first: the flashes are made under the same parent.
  const auto meshes = parent->GetComponentsInChildren<engine::MeshRenderer>();
  const auto skins = parent->GetComponentsInChildren<engine::SkinnedMeshRenderer>();
  auto flash = [parent]() -> engine::ParticleSystem* {
    GameObject* made = TovUtils::Instantiate("Effect/flash/flash", parent);
    return made ? made->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
  };
  for (engine::MeshRenderer* renderer : meshes)
    if (engine::ParticleSystem* system = flash()) system->shape.meshRenderer = renderer;
  for (engine::SkinnedMeshRenderer* renderer : skins)
    if (engine::ParticleSystem* system = flash()) {
      // The skinned case has to switch the shape type as well as name the renderer; the mesh case
      // keeps the type the flash came with.
      system->shape.shapeType = engine::ParticleSystemShapeType::SkinnedMeshRenderer;
      system->shape.skinnedMeshRenderer = renderer;
    }
}

// Plays the sound of key at a world position. Muting is tested first, so a muted game neither
// searches the pool nor adds to it.
void GameManager::PlayEffect3D(const std::string& key, const engine::Vector3& position) {
  if (SampleSound2D::IsSoundEffectMute()) return;
  engine::AudioSource* source = FreePoolSource();
  if (!source) return;
  std::string clipPath;
  bool loop = false;
  float delay = 0;  // positional sounds start at once
  float volume = 1;
  // When the lookup fails, the source was not started and so is still free for the next call.
  if (!Sound2DKey2AudioProxy::OnKey2Audio(key, clipPath, loop, delay, volume)) return;
  // A pooled source still carries its last sound's settings, so clip, loop and volume are all
  // written before each play. A loop flag left over would keep a one-shot sound going and its
  // source busy.
  source->clip = engine::Resources::Load<engine::AudioClip>(clipPath);
  source->loop = loop;
  source->volume = volume;
  source->transform()->SetPosition(position);
  source->Play();
}
