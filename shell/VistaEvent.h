#pragma once
// Turns the UI's pointer and drag callbacks on one rectangle into plain
// events, with a click that counts only when no drag began since the press
// (the level's touch area, covers, slider areas). Buttons other than the
// primary one are ignored.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

class VistaEvent : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  using PointerEvent = engine::Event<engine::PointerEventData&>;
  PointerEvent onBeginDrag, onDrag, onEndDrag, onPointerDown, onPointerUp, onClick;
  engine::Event<engine::PointerEventData&, VistaEvent*> onPointerDownWithSender;
  bool mIsMoved = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
};
