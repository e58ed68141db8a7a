/*
 * Keeps a set of toggles mutually exclusive. Queries and switches work on Live(), a fresh list in
 * registration order of the toggles that still exist and are active and enabled, so a disabled one
 * is neither counted nor changed. NotifyToggleOn turns the others off but does not turn on the
 * toggle it is given.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_REGISTER_CLASS(ToggleGroup, Behaviour) {
  c.Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::SetAllowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::Live() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_)
    if (Toggle* toggle = t.Get(); toggle && toggle->isActiveAndEnabled()) out.push_back(toggle);
  return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; }))
    toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // Entries whose toggle is gone are dropped here as well.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* other : Live())
    if (other != toggle) {
      if (sendCallback)
        other->SetIsOn(false);
      else
        other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  const std::vector<Toggle*> live = Live();
  return std::any_of(live.begin(), live.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : Live())
    if (t->isOn()) on.push_back(t);
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  // allowSwitchOff() reads true while the toggles go off and gets its earlier value back
  // afterwards.
  const bool allowed = allowSwitchOff_;
  allowSwitchOff_ = true;
  for (Toggle* t : Live()) {
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff_ = allowed;
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> live = Live();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !live.empty()) live.front()->SetIsOn(true);
  // Read afresh, since SetIsOn above may have changed the states. With the second and third
  // toggles on, the second stays on and the third goes off.
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) NotifyToggleOn(on.front());
}

}  // namespace engine
