#pragma once
// The scripted player's one finger on the screen, fed through the input
// layer: put down, dragged and lifted, and where it is.
#include "engine/core/Math.h"
#include "engine/ui/Input.h"

class ScriptedFinger {
 public:
  // Nothing while it is down already.
  void Press(const engine::Vector2& point) {
    if (down_) return;
    down_ = true;
    at_ = point;
    engine::Input::PressAt(point);
  }
  void Release() {
    if (!down_) return;
    down_ = false;
    engine::Input::ReleaseAt(at_);
  }
  void DragTo(const engine::Vector2& point) {
    at_ = point;
    engine::Input::DragTo(point);
  }
  // A scene made anew knows of no finger on it: up, without a release.
  void Forget() { down_ = false; }

  bool down() const { return down_; }
  engine::Vector2 at() const { return at_; }

 private:
  bool down_ = false;
  engine::Vector2 at_{0, 0};
};
