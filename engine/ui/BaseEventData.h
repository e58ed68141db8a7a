#pragma once
// What every UI event carries.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;

  // A handler marks the event as dealt with; others may still read it.
  void Use() { used_ = true; }
  bool used() const { return used_; }
  void Reset() { used_ = false; }

  // The event system's selected object when the event was made.
  Ref<GameObject> selectedObject;

 private:
  bool used_ = false;
};

}  // namespace engine
