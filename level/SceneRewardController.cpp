/*
 * Create takes a slot from a shared bound, builds the object and starts TakeReward, whose timed
 * model phase leads to OnFly2Target. That hands over to a particle effect, and the effect's
 * completion calls Complete, which pays the row and destroys the object. The shortcuts for a
 * missing model, effect or particle target rejoin this path further on, so the callback still gets
 * its row. The slot is held in a member for the controller's lifetime.
 */
#include "level/SceneRewardController.h"

#include <utility>

#include "combat/Follower.h"
#include "combat/ParticleSystemTarget.h"
#include "combat/Player.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "shell/TovUtils.h"

namespace {

// A reward past the bound is paid without its model and flight: dropped,
// it would cost the player what the level gives.
engine::LiveBound sAlive("rewards", SceneRewardController::kMostAlive, "further ones are paid at once");

}  // namespace

SceneRewardController* SceneRewardController::Create(
    const RowRef<SceneRewardTemplate>& template_, const engine::Vector3& startPoint, const engine::Vector3& forward,
    std::function<void(const RowRef<SceneRewardTemplate>&)> callback) {
  if (!template_) return nullptr;
  engine::LiveBound::Slot slot = sAlive.Take();
  // A null result is not always a failure: here the callback has already run with the row, so a
  // caller must not pay it again.
  if (!slot) {
    if (callback) callback(template_);
    return nullptr;
  }
  auto* controller = engine::GameObject::Create(kObjectName)->AddComponent<SceneRewardController>();
  controller->mAlive = std::move(slot);
  controller->onCompleted = std::move(callback);
  controller->template_ = template_;
  controller->startPoint = startPoint;
  controller->forward = forward;
  // Comes last because a row without model time can run straight through to Complete inside this
  // call, which needs the callback and the row in place. The returned controller may then already
  // be marked for destruction.
  controller->TakeReward();
  return controller;
}

void SceneRewardController::TakeReward() {
  if (template_->modalDuration <= 0) {
    OnFly2Target();
    return;
  }
  engine::GameObject* model = TovUtils::Instantiate(template_->modal);
  if (!model) {
    // Flies from where it dropped: a missing look must not cost the player.
    engine::Log::Error("scene reward {} names no model '{}'", template_->key, template_->modal);
    OnFly2Target();
    return;
  }
  mRewardModel = model;
  engine::Transform* t = model->transform();
  t->SetPosition(startPoint);
  // The model grows from nothing, and the random delay keeps rewards dropped together from popping
  // up in step.
  t->SetLocalScale({0, 0, 0});
  engine::TransformTweens::Scale(t, 1, 0.3f)->SetEase(engine::Ease::OutBack)->SetDelay(engine::Random::Range(0.0f, 0.3f));
  engine::TransformTweens::MoveY(t, 0.3f, 0.6f)
      ->SetRelative()
      ->SetEase(engine::Ease::InOutSine)
      ->SetLoops(-1, engine::LoopType::Yoyo);
  // Each 2 s loop adds another full turn to the last, so the spin goes on without jumping back.
  engine::TransformTweens::Rotate(t, {0, 360, 0}, 2, engine::RotateMode::FastBeyond360)
      ->SetRelative()
      ->SetLoops(-1, engine::LoopType::Incremental);
  if (engine::Transform* appear = GameManager::PlayQEXEffect(template_->appearEffect, nullptr, 2))
    appear->SetPosition(t->position());
  // The time counts from the drop, growth included: with 1 s and the longest delay of 0.3 s, the
  // model stands at full size for 0.4 s.
  Invoke("OnFly2Target", template_->modalDuration, [this] { OnFly2Target(); });
}

void SceneRewardController::OnFly2Target() {
  if (engine::GameObject* model = mRewardModel.Get()) {
    // Read before the model goes, so the particles leave from wherever the bobbing has carried it,
    // up to 0.3 above the drop.
    startPoint = model->transform()->position();
    engine::Destroy(model);
    mRewardModel = nullptr;
  }
  engine::Transform* effect = GameManager::PlayQEXEffect(template_->effect, nullptr, 0);
  // None while the effects are at their bound (a missing one is logged): paid at once.
  if (!effect) {
    Complete();
    return;
  }
  ParticleSystemTarget* pull = effect->gameObject()->GetComponent<ParticleSystemTarget>();
  // Without this component nothing would report the arrival, so the effect is removed and the row
  // paid here.
  if (!pull) {
    engine::Log::Error("scene reward {}: effect '{}' has no particle target", template_->key, template_->effect);
    engine::Destroy(effect->gameObject());
    Complete();
    return;
  }
  effect->SetPosition(startPoint);
  effect->SetRotation(engine::LookRotationOr(forward, engine::kUp, effect->rotation()));
  pull->Offset = {0, 0.5f, 0};
  // The effect is a separate object and can outlive the controller; through the Ref a late arrival
  // then does nothing.
  const engine::Ref<SceneRewardController> self = this;
  pull->onCompleted = [self] {
    if (SceneRewardController* controller = self.Get()) controller->Complete();
  };
  Entity* target = template_->type == SplatRewardType::energy ? static_cast<Entity*>(Follower::active())
                                                              : static_cast<Entity*>(Player::active());
  if (target) pull->Target = target->transform();
}

void SceneRewardController::Complete() {
  if (onCompleted) {
    // Cleared first, so the row is paid once whatever the callback does.
    auto callback = std::exchange(onCompleted, nullptr);
    callback(template_);
  }
  engine::Destroy(gameObject());
}

ENGINE_REGISTER_CLASS(SceneRewardController, engine::Behaviour) {}
