/*
 * Turns UI event calls into text entries that a test can compare in order, and hands drags from
 * one object to another. Both components write to one log shared by the whole process, so entries
 * from several objects appear in the order in which they were called. A forwarded drag leaves no
 * entry for the forwarder; a recorder on the target notes it under the target's name.
 */
#pragma once
// Test components that take UI events: one records every pointer event it
// gets as "<kind> <object>", one takes presses and forwards its drags.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IDropHandler {
 public:
  // The list lives as long as the program, so a test that expects exact contents has to clear it
  // first.
  static std::vector<std::string>& log() {
    static std::vector<std::string> events;
    return events;
  }

  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData& e) override {
    Note("drag");
    // Holds only the latest drag's movement; earlier ones are overwritten.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnDrop(PointerEventData&) override { Note("drop"); }

  Vector2 lastDelta{0, 0};

 private:
  void Note(const char* kind) { log().push_back(std::string(kind) + " " + name()); }
};

// Takes presses and clicks; passes every drag on to another object.
class DragForwarder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  // Set by the test before a drag begins, since all three drag calls go to it.
  Ref<GameObject> target;

  void OnPointerDown(PointerEventData&) override { PointerRecorder::log().push_back("down " + name()); }
  void OnPointerClick(PointerEventData&) override { PointerRecorder::log().push_back("click " + name()); }
  // Executed by interface, so the target needs no particular class, only a handler for that event.
  void OnBeginDrag(PointerEventData& e) override { ExecuteEvents::Execute<IBeginDragHandler>(target, e); }
  void OnDrag(PointerEventData& e) override { ExecuteEvents::Execute<IDragHandler>(target, e); }
  void OnEndDrag(PointerEventData& e) override { ExecuteEvents::Execute<IEndDragHandler>(target, e); }
};

}  // namespace engine
