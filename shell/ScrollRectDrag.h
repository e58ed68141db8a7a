#pragma once
// A button inside a scroll view: press feedback and clicks like the game's
// buttons, but every drag goes on to the scroll view, so a drag that starts
// on the button scrolls the list and cancels the press.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "shell/AdTrackButton.h"

class ScrollRectDrag : public AdTrackButton,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  engine::Event<> onClick;
  engine::Event<engine::PointerEventData&> onBeginDrag, onDrag, onEndDrag;
  bool mTouched = false;
  bool NeedClickUpSound = true;
  // Tinted while pressed; a press without one still buzzes and clicks.
  engine::Ref<engine::Image> targetGraphic;
  // The nearest scroll view at or above the button, taken at start.
  engine::Ref<engine::ScrollRect> mMainScrollRect;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  void Touch();
  void Untouch();
};
