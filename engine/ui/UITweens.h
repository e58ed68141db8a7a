#pragma once
// Tweens of UI values, with the component as their target.
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

class UITweens {
 public:
  // The anchored position (X and Y variants leave the other axis free).
  static TweenPtr MoveAnchored(RectTransform* rt, const Vector2& to, float duration);
  static TweenPtr MoveAnchoredX(RectTransform* rt, float to, float duration);
  static TweenPtr MoveAnchoredY(RectTransform* rt, float to, float duration);
  // The size delta.
  static TweenPtr Resize(RectTransform* rt, const Vector2& to, float duration);
  // The group's alpha.
  static TweenPtr Fade(CanvasGroup* group, float to, float duration);
  // The alpha of the graphic's colour.
  static TweenPtr Fade(Graphic* graphic, float to, float duration);
  // The graphic's whole colour.
  static TweenPtr Tint(Graphic* graphic, const Color& to, float duration);
  // The image's fill amount.
  static TweenPtr Fill(Image* image, float to, float duration);
  // Types the text out: it grows from empty to `to` one character at a
  // time (tags of rich text appear whole).
  static TweenPtr Type(Text* text, std::string to, float duration);
};

}  // namespace engine
