/*
 * Builds tweens that animate one value of a UI component. Each method gives TargetTween the
 * component, a name, a getter, a setter, the end value and the duration, and returns the tween to
 * the caller. The getter reads the component's present value, except in Type, which keeps its own
 * count of what has been shown.
 */
#include "engine/ui/UITweens.h"

#include <cmath>
#include <memory>

#include "engine/tween/TargetTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

namespace engine {
namespace {

TweenPtr AnchoredAxis(RectTransform* rt, const char* what, int axis, float to, float duration) {
  return TargetTween<float>(
      rt, what, [axis](const RectTransform& r) { return r.anchoredPosition()[axis]; },
      [axis](RectTransform& r, const float& v) {
        // The whole position is read anew at each step and one component replaced, so X and Y
        // tweens can run together: at (3, 7), setting axis 0 to 5 gives (5, 7).
        Vector2 p = r.anchoredPosition();
        p[axis] = v;
        r.SetAnchoredPosition(p);
      },
      to, duration);
}

}  // namespace

TweenPtr UITweens::MoveAnchored(RectTransform* rt, const Vector2& to, float duration) {
  return TargetTween<Vector2>(
      rt, "MoveAnchored", [](const RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); }, to, duration);
}
TweenPtr UITweens::MoveAnchoredX(RectTransform* rt, float to, float duration) {
  return AnchoredAxis(rt, "MoveAnchoredX", 0, to, duration);
}
TweenPtr UITweens::MoveAnchoredY(RectTransform* rt, float to, float duration) {
  return AnchoredAxis(rt, "MoveAnchoredY", 1, to, duration);
}

TweenPtr UITweens::Resize(RectTransform* rt, const Vector2& to, float duration) {
  return TargetTween<Vector2>(
      rt, "Resize", [](const RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); }, to, duration);
}

TweenPtr UITweens::Fade(CanvasGroup* group, float to, float duration) {
  return TargetTween<float>(
      group, "Fade", [](const CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, const float& v) { g.SetAlpha(v); }, to, duration);
}

TweenPtr UITweens::Fade(Graphic* graphic, float to, float duration) {
  return TargetTween<float>(
      graphic, "Fade", [](const Graphic& g) { return g.color().a; },
      [](Graphic& g, const float& v) {
        // Only alpha is replaced; red, green and blue keep whatever they are at this step.
        Color c = g.color();
        c.a = v;
        g.SetColor(c);
      },
      to, duration);
}

TweenPtr UITweens::Tint(Graphic* graphic, const Color& to, float duration) {
  return TargetTween<Color>(
      graphic, "Tint", [](const Graphic& g) { return g.color(); },
      [](Graphic& g, const Color& v) { g.SetColor(v); }, to, duration);
}

TweenPtr UITweens::Fill(Image* image, float to, float duration) {
  return TargetTween<float>(
      image, "Fill", [](const Image& i) { return i.fillAmount(); },
      [](Image& i, const float& v) { i.SetFillAmount(v); }, to, duration);
}

TweenPtr UITweens::Type(Text* text, std::string to, float duration) {
  // Measured before the string is moved into the setter below. A null text is measured as rich
  // text.
  const auto length = static_cast<float>(TextGenerator::DisplayedText(to, !text || text->richText()).size());
  // The count typed so far, so that the tween starts from none.
  auto shown = std::make_shared<float>(0.0f);
  // Both lambdas share one counter: the setter stores the unrounded value and the getter returns
  // it.
  return TargetTween<float>(
      text, "Type", [shown](const Text&) { return *shown; },
      [shown, to = std::move(to)](Text& t, const float& v) {
        *shown = v;
        // Rounded to the nearest whole count, halves up: 2.4 shows 2 and 2.5 shows 3.
        t.SetText(TextGenerator::TypedPrefix(to, t.richText(), static_cast<size_t>(std::lround(v))));
      },
      length, duration);
}

}  // namespace engine
