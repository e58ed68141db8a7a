#pragma once
// Touches, mouse buttons, keys and typed text, fed by tests and the scripted
// player and read by game code. What is fed between two frames is taken in
// the next frame's input step (step 4), in the order it was fed: each
// pointer action updates the state below and goes through the UI event
// system, so a press and a release fed together click in one frame.
//
// Pointers are touches (the left button, one per pointer id) or other mouse
// buttons. Mouse button 0 reads every left-button pointer, so the mouse
// calls and the touch calls see the same presses. With multi-touch off
// (Screen::SetMultiTouchEnabled) a second simultaneous touch is dropped.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/KeyCode.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

class Input final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Input;
  // Feeding.
  static void PressAt(const Vector2& screenPoint, int pointerId = 0, InputButton button = InputButton::Left);
  static void DragTo(const Vector2& screenPoint, int pointerId = 0);
  static void ReleaseAt(const Vector2& screenPoint, int pointerId = 0);
  // A press and a release at one point.
  static void Tap(const Vector2& screenPoint, int pointerId = 0);
  // Taps the centre of the object's rect on the screen (where its canvas
  // shows it, after the current layout); false, with a warning, when there
  // is no such active UI object.
  static bool Click(GameObject* object);
  static bool Click(std::string_view nameOrPath);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  // Down in the next frame, up in the one after.
  static void PressKey(KeyCode key);
  // Typed characters (UTF-8), read by input fields through inputString.
  static void TypeText(std::string_view text);

  // Reading, for the current frame.
  static int touchCount();
  // Touches in the order their pointers were pressed; index out of range
  // gives a default touch.
  static Touch GetTouch(int index);
  // Buttons 0 (left), 1 (right), 2 (middle).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Where the last pointer action happened.
  static Vector2 mousePosition();
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static const std::string& inputString();

  static Input& Current();
  void OnInput() override;

 private:
  struct Action {
    enum class Kind { Press, Move, Release, KeyDown, KeyUp, KeyUpNextFrame, Text } kind;
    Vector2 point{0, 0};
    int pointerId = 0;
    InputButton button = InputButton::Left;
    KeyCode key = KeyCode::None;
    std::string text;
  };
  struct Pointer {
    InputButton button;
    Touch touch;
    int order;
  };

  void BeginFrame();
  void Apply(const Action& action);

  std::vector<Action> queued_;
  std::vector<Action> applying_;  // this frame's, swapped with queued_ so neither gives up its buffer
  std::vector<KeyCode> releaseNextFrame_;
  std::map<int, Pointer> pointers_;  // down, or released this frame
  std::set<int> dropped_;            // pointers ignored with multi-touch off
  std::set<KeyCode> keys_, keysDown_, keysUp_;
  std::set<int> buttonsDown_, buttonsUp_;
  std::string inputString_;
  Vector2 mousePosition_{0, 0};
  int nextOrder_ = 0;
};

}  // namespace engine
