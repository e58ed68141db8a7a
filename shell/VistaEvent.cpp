/*
 * Passes the primary button's pointer callbacks on to subscribers as events; mIsMoved, cleared by
 * a press and set when a drag begins, decides at release whether a click follows.
 */
#include "shell/VistaEvent.h"

#include "engine/core/ClassRegistry.h"

namespace {
bool Primary(const engine::PointerEventData& e) { return e.button == engine::InputButton::Left; }
}  // namespace

void VistaEvent::OnPointerDown(engine::PointerEventData& eventData) {
  if (!Primary(eventData)) return;
  mIsMoved = false;
  onPointerDown.Raise(eventData);
  onPointerDownWithSender.Raise(eventData, this);
}

void VistaEvent::OnPointerUp(engine::PointerEventData& eventData) {
  if (!Primary(eventData)) return;
  onPointerUp.Raise(eventData);
  // The click comes after the up event. A press, a begun drag and a release therefore raise
  // onPointerUp but no onClick.
  if (!mIsMoved) onClick.Raise(eventData);
}

void VistaEvent::OnBeginDrag(engine::PointerEventData& eventData) {
  if (!Primary(eventData)) return;
  mIsMoved = true;
  onBeginDrag.Raise(eventData);
}

void VistaEvent::OnDrag(engine::PointerEventData& eventData) {
  if (Primary(eventData)) onDrag.Raise(eventData);
}

void VistaEvent::OnEndDrag(engine::PointerEventData& eventData) {
  if (Primary(eventData)) onEndDrag.Raise(eventData);
}

ENGINE_REGISTER_CLASS(VistaEvent, engine::Behaviour) {}
