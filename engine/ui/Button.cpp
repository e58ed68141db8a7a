/*
 * Raises onClick for left-button clicks alone; other buttons, and clicks while the button is
 * unusable, are dropped silently.
 */
#include "engine/ui/Button.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Button, Selectable) {}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

}  // namespace engine
