#pragma once
// A fresh engine over scratch resources, with helpers that build screen UI:
// an overlay canvas (its world coordinates are screen pixels at scale 1)
// and images placed in it by centre and size.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "support/EngineTest.h"

namespace engine {

class Canvas;
class Image;
class RectTransform;

class UIFixture : public testsupport::EngineTest {
 protected:
  UIFixture() { useScratchResources_ = true; }

  // A root overlay canvas with a raycaster, over a 1080 x 1920 screen.
  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
  // A UI object under parent, centred at `centre` (from the parent's centre)
  // with the given size.
  GameObject* MakeUI(const std::string& name, GameObject* parent, Vector2 centre = {0, 0}, Vector2 size = {100, 100});
  GameObject* MakeUI(const std::string& name, Component* parent, Vector2 centre = {0, 0}, Vector2 size = {100, 100}) {
    return MakeUI(name, parent->gameObject(), centre, size);
  }
  template <typename P>
  Image* MakeImage(const std::string& name, P* parent, Vector2 centre = {0, 0}, Vector2 size = {100, 100}) {
    return AddImage(MakeUI(name, parent, centre, size));
  }
  static Image* AddImage(GameObject* object);
  // The screen point at the centre of an object's rect.
  static Vector2 CentreOf(const GameObject* object);

  int Errors() const { return log_->Count(LogLevel::Error); }
};

}  // namespace engine
