#pragma once
// A tween of its object's transform authored in a template: it starts by
// itself at Start (autoPlay) or when told to Play, and Kill ends it where it
// stands. Level scripts play and kill these on scenery.
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenAnimation final : public Behaviour {
 public:
  enum class AnimationType { Move, LocalMove, Rotate, LocalRotate, Scale };

  AnimationType animationType = AnimationType::Move;
  Vector3 endValue{0, 0, 0};  // a position, Euler degrees or a scale
  bool isRelative = false;    // endValue is an offset from the start
  float duration = 1;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;

  // Resumes a paused tween, or starts one from the current pose when none runs.
  void Play();
  void Kill();
  bool isPlaying() const { return tween_ && tween_->playing(); }

  void Start() override;

 private:
  TweenPtr Make();
  TweenPtr tween_;
};

ENGINE_REGISTER_ENUM(TweenAnimation::AnimationType, {{"Move", TweenAnimation::AnimationType::Move},
                                                     {"LocalMove", TweenAnimation::AnimationType::LocalMove},
                                                     {"Rotate", TweenAnimation::AnimationType::Rotate},
                                                     {"LocalRotate", TweenAnimation::AnimationType::LocalRotate},
                                                     {"Scale", TweenAnimation::AnimationType::Scale}})
ENGINE_REGISTER_ENUM(LoopType,
                     {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}})

}  // namespace engine
