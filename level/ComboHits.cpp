/*
 * Counts hits on one shared counter. Show finds or builds it and calls Add, which raises the
 * number, restarts the hide timer and replays the pop. When the timer runs out the object destroys
 * itself and OnDestroy clears the shared reference, so the next hit builds a new counter.
 */
#include "level/ComboHits.h"

#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kPopDuration = 0.15f;
// Measured from the number's centre: a number 40 wide puts the burst at 60 - 20 = 40, one 80 wide
// at 20.
constexpr float kBurstOffset = 60;
constexpr float kAutoHideDelay = 3;

// Scale 0 or 1.5 back to 1 with a little overshoot, from the start again.
void Pop(engine::Transform* t, float from) {
  engine::Tweens::Kill(t);
  t->SetLocalScale(engine::Vector3(from));
  engine::TransformTweens::Scale(t, 1.0f, kPopDuration)->SetEase(engine::Ease::OutBack);
}

}  // namespace

engine::Ref<ComboHits> ComboHits::comboHits;

const bool ComboHits::kResetRegistered = engine::Engine::AddProcessReset([] { comboHits = nullptr; });

void ComboHits::Show(engine::Transform* parent) {
  if (!comboHits) {
    engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/ComboHits", parent);
    if (!made) return;
    comboHits = made->AddComponent<ComboHits>();
  }
  comboHits->Add();
}

void ComboHits::Awake() { ScreenLocalizer::Localize(gameObject()); }

void ComboHits::OnDestroy() {
  // Clears the reference only if it still points here, so a newer counter is not lost.
  if (comboHits.Get() == this) comboHits = nullptr;
}

void ComboHits::Add() {
  ++mCombo;
  // Without the cancel, the timer of an earlier hit would remove the counter in the middle of a
  // combo.
  CancelInvoke("OnAutoHide");
  Invoke("OnAutoHide", kAutoHideDelay, [this] { OnAutoHide(); });
  engine::Text* count = cccount() ? cccount_Text() : nullptr;
  engine::GameObject* bg = ccbg();
  if (!count || !bg) return;
  count->SetText(std::to_string(mCombo));
  Pop(count->transform(), 1.5f);
  // The burst keeps its offset from the number's centre whatever its length.
  if (engine::RectTransform* burst = bg->rectTransform())
    burst->SetAnchoredPosition({kBurstOffset - 0.5f * count->preferredWidth(), 0});
  bg->transform()->SetLocalEulerAngles({0, 0, static_cast<float>(engine::Random::Range(0, 360))});
  Pop(bg->transform(), 0);
}

void ComboHits::OnAutoHide() { engine::DestroyImmediate(gameObject()); }

ENGINE_REGISTER_CLASS(ComboHits, engine::Behaviour) {}
