#pragma once
// The game's press-feedback button: greys its graphic (or dims its canvas
// group) while pressed, buzzes lightly on press and harder on a click, plays
// its click sound by key, and clicks only when the finger is lifted over the
// button it pressed. It keeps the drags of its press, so views behind it do
// not move.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "shell/AdTrackButton.h"

class CustomButton : public AdTrackButton,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  engine::Event<> onClick;
  // Empty: the click is silent.
  std::string soundKey = "1003";
  // Without one, the press is shown on the object's own canvas group.
  engine::Ref<engine::Graphic> graphic;
  engine::Ref<engine::CanvasGroup> mCanvasGroup;
  bool mTouched = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  // Subclasses run the base first.
  void Awake() override;

 private:
  void Touch();
  void Untouch();
  // Stops the look's tweens and shows it at rest (alpha for the group).
  void ShowIdle(float groupAlpha);
};
