/*
 * Works out one of four visible states from the interactable flag, the held pointer and the event
 * system's selection, and fades the target graphic to that state's colour. The event handlers,
 * SetInteractable and Update go through EvaluateAndTransition, which drops repeats by comparing
 * with shown_ and passes changes to the virtual DoStateTransition. OnDisable calls
 * DoStateTransition itself.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_CLASS(Selectable, Behaviour) {
  c.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
  c.Property("transition", &Selectable::transition, &Selectable::SetTransition);
  c.Property("colors", &Selectable::colors, &Selectable::SetColors);
  c.Property("targetGraphic", [](const Selectable* s) { return Ref<Graphic>(s->targetGraphic()); },
             &Selectable::SetTargetGraphic);
}

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // The flag is already off here, so a state evaluated while the selection is dropped comes out as
  // Disabled.
  if (!interactable && EventSystem::current().currentSelectedGameObject() == gameObject())
    EventSystem::current().SetSelectedGameObject(nullptr);
  EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority: a disabled control that is held down reads Disabled, and a held one
  // that is also selected reads Pressed.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::Select() {
  if (isActiveAndEnabled()) EventSystem::current().SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when the control is not interactable: if it becomes so while the button is held,
  // Update moves it to Pressed.
  pointerDown_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransition();
}

void Selectable::Awake() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  pointerDown_ = false;
  // OnDisable cleared the flag, so it is read back; otherwise a control that is still selected
  // would show Normal.
  hasSelection_ = EventSystem::current().currentSelectedGameObject() == gameObject();
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  pointerDown_ = false;
  hasSelection_ = false;
  // Bypasses EvaluateAndTransition, whose active check and current state could keep Normal from
  // being applied.
  DoStateTransition(SelectionState::Normal, true);
  shownOnce_ = false;
}

void Selectable::Update() {
  if (currentSelectionState() != shown_) EvaluateAndTransition();
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!isActiveAndEnabled()) return;
  const SelectionState state = currentSelectionState();
  // An instant call goes on even when the state is unchanged, so OnEnable reapplies the colour.
  if (shownOnce_ && state == shown_ && !instant) return;
  shown_ = state;
  shownOnce_ = true;
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* graphic = targetGraphic();
  if (transition_ != Transition::ColorTint || !graphic) return;
  Color tint = colors_.normalColor;
  switch (state) {
    case SelectionState::Normal: tint = colors_.normalColor; break;
    case SelectionState::Pressed: tint = colors_.pressedColor; break;
    case SelectionState::Selected: tint = colors_.selectedColor; break;
    case SelectionState::Disabled: tint = colors_.disabledColor; break;
  }
  graphic->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0 : colors_.fadeDuration, true, true);
}

}  // namespace engine
