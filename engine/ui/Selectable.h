#pragma once
// Base of the controls a player operates (buttons, toggles, sliders, input
// fields): whether it can be used, and its state shown by tinting its
// target graphic (normal, pressed, selected, disabled). The tint goes to the
// graphic's renderer colour, so the authored colour stays.
//
// A control is interactable when its own flag is set and no enabled canvas
// group above it (up to one that ignores its parents) is not interactable.
// Pressing an interactable control selects it.
#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {


struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // unscaled seconds
};

ENGINE_REGISTER_STRUCT(ColorBlock) {
  s.Field("normalColor", &ColorBlock::normalColor);
  s.Field("highlightedColor", &ColorBlock::highlightedColor);
  s.Field("pressedColor", &ColorBlock::pressedColor);
  s.Field("selectedColor", &ColorBlock::selectedColor);
  s.Field("disabledColor", &ColorBlock::disabledColor);
  s.Field("colorMultiplier", &ColorBlock::colorMultiplier, {1, 5, 1});
  s.Field("fadeDuration", &ColorBlock::fadeDuration, {0, 10, 0.1f});
}

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  Transition transition() const { return transition_; }
  void SetTransition(Transition transition) { transition_ = transition; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors) { colors_ = colors; }
  // The graphic tinted by the state; the graphic on this object unless set.
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Ref<Graphic> graphic) { targetGraphic_ = graphic; }

  bool IsInteractable() const;
  bool IsPressed() const { return pointerDown_ && isActiveAndEnabled() && IsInteractable(); }
  SelectionState currentSelectionState() const;
  // Makes this the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Follows canvas group changes.
  void Update() override;

 protected:
  Selectable() = default;
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant = false);

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool shownOnce_ = false;
};

ENGINE_REGISTER_ENUM(Selectable::Transition, {{"None", Selectable::Transition::None},
                                              {"ColorTint", Selectable::Transition::ColorTint}})

}  // namespace engine
