#pragma once
// The handler interfaces a component implements to receive UI events. The
// event system calls them on active, enabled components only. Each names its
// event data and how ExecuteEvents delivers it.
#include "engine/ui/PointerEventData.h"

namespace engine {

#define ENGINE_EVENT_HANDLER(Interface, DataType, Method)                  \
  class Interface {                                                        \
   public:                                                                 \
    using Data = DataType;                                                 \
    virtual ~Interface() = default;                                        \
    virtual void Method(DataType& eventData) = 0;                          \
    static void Send(Interface& handler, Data& data) { handler.Method(data); } \
  };

ENGINE_EVENT_HANDLER(IPointerDownHandler, PointerEventData, OnPointerDown)
ENGINE_EVENT_HANDLER(IPointerUpHandler, PointerEventData, OnPointerUp)
ENGINE_EVENT_HANDLER(IPointerClickHandler, PointerEventData, OnPointerClick)
// On press, to the object that would take the drag (a scroll view stops).
ENGINE_EVENT_HANDLER(IInitializePotentialDragHandler, PointerEventData, OnInitializePotentialDrag)
ENGINE_EVENT_HANDLER(IBeginDragHandler, PointerEventData, OnBeginDrag)
ENGINE_EVENT_HANDLER(IDragHandler, PointerEventData, OnDrag)
ENGINE_EVENT_HANDLER(IEndDragHandler, PointerEventData, OnEndDrag)
// At the release of a drag, to the nearest handler at the release point.
ENGINE_EVENT_HANDLER(IDropHandler, PointerEventData, OnDrop)
ENGINE_EVENT_HANDLER(ISelectHandler, BaseEventData, OnSelect)
ENGINE_EVENT_HANDLER(IDeselectHandler, BaseEventData, OnDeselect)
// Every frame, to the selected object (an input field reads typing).
ENGINE_EVENT_HANDLER(IUpdateSelectedHandler, BaseEventData, OnUpdateSelected)

#undef ENGINE_EVENT_HANDLER

}  // namespace engine
