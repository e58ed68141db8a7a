/*
 * Keeps an on/off state in step with its group, its check mark and its listeners. Clicks and
 * setters lead to Set, which lets the group overrule a switch-off before the mark fades and the
 * event is raised. Membership follows the enabled state: the group reference survives disabling,
 * and enabling registers again.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_REGISTER_CLASS(Toggle, Selectable) {
  // Uses the silent setter, so setting the property raises no event.
  c.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
  c.Property("group", [](const Toggle* t) { return Ref<ToggleGroup>(t->group()); }, &Toggle::SetGroup);
  c.Property("graphic", [](const Toggle* t) { return Ref<Graphic>(t->graphic()); }, &Toggle::SetGraphic);
}

// Leaves the old group before joining the new one. A disabled toggle only stores the reference and
// is registered by OnEnable.
void Toggle::SetGroup(Ref<ToggleGroup> group) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = group;
  if (ToggleGroup* g = group_.Get(); g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::SetGraphic(Ref<Graphic> graphic) {
  graphic_ = graphic;
  ShowState(true);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
  ShowState(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool sendCallback) {
  if (isOn_ == on) return;
  const bool was = isOn_;
  isOn_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The last toggle on stays on unless the group allows none.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  ShowState(false);
  if (sendCallback && isOn_ != was) onValueChanged.Raise(isOn_);
}

void Toggle::ShowState(bool instant) const {
  if (Graphic* mark = graphic_.Get()) mark->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

}  // namespace engine
