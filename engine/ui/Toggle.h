#pragma once
// An on/off switch: a click flips it. Its check mark graphic fades in and
// out with the state; in a group, turning one on turns the others off.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {


class Toggle : public Selectable, public IPointerClickHandler {
 public:
  // Raised with the new state when it changes.
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(Ref<ToggleGroup> group);
  // The check mark.
  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Ref<Graphic> graphic);

  void OnPointerClick(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool on, bool sendCallback);
  void ShowState(bool instant) const;

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

}  // namespace engine
