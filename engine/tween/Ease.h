#pragma once
// Easing curves: progress in [0, 1] to eased progress, 0 at 0 and 1 at 1
// exactly (back and elastic overshoot in between).
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};

// Used wherever no ease is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress outside [0, 1] is clamped first.
float ApplyEase(Ease ease, float t);

}  // namespace engine
