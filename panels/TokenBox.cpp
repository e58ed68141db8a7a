/*
 * Shows the coin and gem balances and serves as the target of reward flights. Awake publishes the
 * bar in the static instance, subscribes to both balances and draws their present values; later
 * changes arrive through the events. OnDestroy undoes both. The static flight calls find the bar
 * through the instance, so callers need no pointer to it.
 */
#include "panels/TokenBox.h"

#include "combat/ParticleSystemTarget.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"

namespace {

constexpr float kFlyEffectLife = 2;

// Particles from begin's position pulled to end; gone after 2 s.
void PlayFlyEffect(const std::string& path, engine::Transform* begin, engine::Transform* end) {
  if (!begin) return;
  engine::GameObject* effect = TovUtils::Instantiate(path);
  if (!effect) return;
  effect->transform()->SetPosition(begin->position());
  // An effect without the pulling component still plays, only without a target.
  if (auto* pull = effect->GetComponent<ParticleSystemTarget>()) pull->Target = end;
  engine::Destroy(effect, kFlyEffectLife);
}

}  // namespace

engine::Ref<TokenBox> TokenBox::instance;

// The instance is static, so a process reset has to clear it, or the next run would start with the
// old bar's reference.
const bool TokenBox::kResetRegistered = engine::Engine::AddProcessReset([] { instance = nullptr; });

TokenBox* TokenBox::Create(engine::Transform* parent) {
  if (TokenBox* live = instance.Get()) return live;
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/TokenBox", parent);
  return object ? object->AddComponent<TokenBox>() : nullptr;
}

void TokenBox::FlyCoinFrom(engine::Transform* begin) {
  TokenBox* bar = instance.Get();
  if (!bar) return;
  PlayFlyEffect("Effect/gold/gold", begin, bar->cccoinIconTransform());
  SampleSound2D::PlayEffect("1001");
}

void TokenBox::FlyGemFrom(engine::Transform* begin) {
  TokenBox* bar = instance.Get();
  if (!bar) return;
  PlayFlyEffect("Effect/gold/gem", begin, bar->ccgemIconTransform());
  SampleSound2D::PlayEffect("1002");
}

void TokenBox::Awake() {
  // Set before the check below, so a bar without counts is still found by Create and by the
  // flights.
  instance = this;
  if (!cccoinCount() || !ccgemCount()) {
    engine::Log::Error("coin and gem bar '{}' lacks its counts; it shows no balances", name());
    return;
  }
  GameManager::onCoinChanged.Add(this, [this](int32_t count) { OnCoinChanged(count); });
  GameManager::onGemChanged.Add(this, [this](int32_t count) { OnGemChanged(count); });
  // The events report only later changes, so the present balances are drawn by hand once.
  OnCoinChanged(GameManager::coin());
  OnGemChanged(GameManager::gem());
}

void TokenBox::OnDestroy() {
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
  // Cleared only if it still names this bar; a newer one may have taken the place.
  if (instance.Get() == this) instance = nullptr;
}

void TokenBox::OnCoinChanged(int32_t count) { cccoinCount_Text()->SetText(GameManager::KM(count)); }

void TokenBox::OnGemChanged(int32_t count) { ccgemCount_Text()->SetText(GameManager::KM(count)); }

void TokenBox::Show() { SetAlpha(1); }

void TokenBox::Hide() { SetAlpha(0); }

// Fades through the canvas group instead of deactivating the object, so a hidden bar keeps its
// listeners and is up to date when shown.
void TokenBox::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = ccTokenBox_CanvasGroup()) group->SetAlpha(alpha);
}

ENGINE_REGISTER_CLASS(TokenBox, engine::Behaviour) {
  c.Method("Show", &TokenBox::Show);
  c.Method("Hide", &TokenBox::Hide);
}
