#pragma once
// One reward dropped in a level: its model spins and bobs where it appeared
// for the row's time, then particles fly from there to the hero (energy to
// the companion) and the callback pays the row when they arrive. The object
// goes with the level scene, and the callback with it.
#include <functional>

#include "data/RowMap.h"
#include "data/tables/SceneRewardTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveBound.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class SceneRewardController final : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "__SceneRewardController__";
  // The most rewards under way at once over the whole level.
  static constexpr size_t kMostAlive = 100;

  // A new object with the controller, its reward already under way; none
  // without a row. While kMostAlive are under way, none either: the row is
  // paid at once (warned of once).
  static SceneRewardController* Create(const RowRef<SceneRewardTemplate>& template_, const engine::Vector3& startPoint,
                                       const engine::Vector3& forward,
                                       std::function<void(const RowRef<SceneRewardTemplate>&)> callback);

  std::function<void(const RowRef<SceneRewardTemplate>&)> onCompleted;
  RowRef<SceneRewardTemplate> template_;
  engine::Ref<engine::GameObject> mRewardModel;  // none outside the model phase
  engine::Vector3 startPoint{0, 0, 0};
  engine::Vector3 forward{0, 0, 1};

  // The model phase, or straight on to the flight without a model.
  void TakeReward();
  void OnFly2Target();

 private:
  void Complete();

  engine::LiveBound::Slot mAlive;
};
