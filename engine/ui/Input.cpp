/*
 * Queues simulated pointer, key and text actions and applies them in order when OnInput runs, so
 * the static calls that send input change no readable state until then. OnInput first has
 * BeginFrame clear what lasted one frame, then passes each action to Apply, which updates the
 * pointer and key state and forwards pointer actions to the EventSystem. The static getters read
 * that state, which holds until the next OnInput.
 */
#include "engine/ui/Input.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Input& Input::Current() { return Engine::Current().Service<Input>(); }

void Input::PressAt(const Vector2& screenPoint, int pointerId, InputButton button) {
  Current().queued_.push_back({Action::Kind::Press, screenPoint, pointerId, button});
}
void Input::DragTo(const Vector2& screenPoint, int pointerId) {
  Current().queued_.push_back({Action::Kind::Move, screenPoint, pointerId});
}
void Input::ReleaseAt(const Vector2& screenPoint, int pointerId) {
  Current().queued_.push_back({Action::Kind::Release, screenPoint, pointerId});
}
// Both actions land in the same OnInput unless it runs between the calls. Afterwards the button
// reads as down and up for that frame, while GetMouseButton is already false.
void Input::Tap(const Vector2& screenPoint, int pointerId) {
  PressAt(screenPoint, pointerId);
  ReleaseAt(screenPoint, pointerId);
}

bool Input::Click(GameObject* object) {
  if (!object || !object->alive() || !object->activeInHierarchy() || !object->rectTransform()) {
    Log::Warning("click: '{}' is not an active UI object", object && object->alive() ? object->name() : "none");
    return false;
  }
  // The centre is taken from the rectangle, so pending canvas updates must run first. The queue
  // keeps the point and not the object, so a later move of the object is not followed; true means
  // the tap was queued.
  CanvasUpdateRegistry::Current().Update();
  Tap(RectTransformUtility::ScreenCenter(object->rectTransform()));
  return true;
}

bool Input::Click(std::string_view nameOrPath) {
  GameObject* object = GameObject::Find(nameOrPath);
  if (!object) {
    Log::Warning("click: no active object '{}'", nameOrPath);
    return false;
  }
  return Click(object);
}

void Input::KeyDown(KeyCode key) { Current().queued_.push_back({Action::Kind::KeyDown, {}, 0, {}, key}); }
void Input::KeyUp(KeyCode key) { Current().queued_.push_back({Action::Kind::KeyUp, {}, 0, {}, key}); }
// The release waits for the next BeginFrame, so GetKey stays true for a whole frame. A KeyUp
// queued right behind the KeyDown would clear the key within the same OnInput.
void Input::PressKey(KeyCode key) {
  KeyDown(key);
  Current().queued_.push_back({Action::Kind::KeyUpNextFrame, {}, 0, {}, key});
}
void Input::TypeText(std::string_view text) {
  Current().queued_.push_back({Action::Kind::Text, {}, 0, {}, KeyCode::None, std::string(text)});
}

// Touches that ended this frame still count, as their entries stay until the next BeginFrame.
int Input::touchCount() {
  const Input& in = Current();
  return static_cast<int>(std::count_if(in.pointers_.begin(), in.pointers_.end(),
                                        [](const auto& p) { return p.second.button == InputButton::Left; }));
}

// The index follows the order of pressing and is not a pointer id: if id 7 went down before id 2,
// index 0 is id 7. An index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
  std::vector<const Pointer*> touches;
  for (const auto& [id, p] : Current().pointers_)
    if (p.button == InputButton::Left) touches.push_back(&p);
  std::sort(touches.begin(), touches.end(), [](const Pointer* a, const Pointer* b) { return a->order < b->order; });
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<size_t>(index)]->touch;
}

bool Input::GetMouseButton(int button) {
  for (const auto& [id, p] : Current().pointers_)
    if (static_cast<int>(p.button) == button && p.touch.phase != TouchPhase::Ended) return true;
  return false;
}
bool Input::GetMouseButtonDown(int button) { return Current().buttonsDown_.count(button) > 0; }
bool Input::GetMouseButtonUp(int button) { return Current().buttonsUp_.count(button) > 0; }
Vector2 Input::mousePosition() { return Current().mousePosition_; }
bool Input::GetKey(KeyCode key) { return Current().keys_.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return Current().keysDown_.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return Current().keysUp_.count(key) > 0; }
const std::string& Input::inputString() { return Current().inputString_; }

void Input::OnInput() {
  BeginFrame();
  applying_.clear();
  // Swapping leaves queued_ empty, so input queued by event handlers during the loop waits for the
  // next OnInput and can't disturb the iteration.
  applying_.swap(queued_);
  const bool pointing = std::any_of(applying_.begin(), applying_.end(), [](const Action& a) {
    return a.kind == Action::Kind::Press || a.kind == Action::Kind::Move || a.kind == Action::Kind::Release;
  });
  // Hits see the rectangles as they are now.
  if (pointing) CanvasUpdateRegistry::Current().Update();
  for (const Action& a : applying_) Apply(a);
  // Comes after the queue is applied, when this frame's keys and text are in place.
  EventSystem::current().UpdateSelected();
}

void Input::BeginFrame() {
  keysDown_.clear();
  keysUp_.clear();
  buttonsDown_.clear();
  buttonsUp_.clear();
  inputString_.clear();
  // A key that an explicit KeyUp has already released is no longer in keys_, so it doesn't report
  // a second release.
  for (KeyCode key : releaseNextFrame_)
    if (keys_.erase(key)) keysUp_.insert(key);
  releaseNextFrame_.clear();
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // Ended pointers are kept for one frame so that GetTouch can show the Ended phase, and are
    // dropped here.
    if (it->second.touch.phase == TouchPhase::Ended) {
      it = pointers_.erase(it);
      continue;
    }
    it->second.touch.phase = TouchPhase::Stationary;
    it->second.touch.deltaPosition = {0, 0};
    ++it;
  }
}

void Input::Apply(const Action& a) {
  EventSystem& events = EventSystem::current();
  // Finds a pointer that is still held; one that ended this frame has an entry but counts as up.
  auto down = [this](int id) {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.touch.phase != TouchPhase::Ended ? &it->second : nullptr;
  };
  switch (a.kind) {
    case Action::Kind::Press: {
      // Without multi-touch, a second left pointer is ignored while another is held. Its id goes
      // into dropped_, so its moves are skipped too, until its release removes the id.
      if (a.button == InputButton::Left && !Screen::multiTouchEnabled() &&
          std::any_of(pointers_.begin(), pointers_.end(), [&](const auto& p) {
            return p.first != a.pointerId && p.second.button == InputButton::Left &&
                   p.second.touch.phase != TouchPhase::Ended;
          })) {
        dropped_.insert(a.pointerId);
        return;
      }
      // A press on an id still held first releases it at its last position, so the EventSystem
      // gets a release before the new press.
      if (Pointer* held = down(a.pointerId)) Apply({Action::Kind::Release, held->touch.position, a.pointerId});
      pointers_[a.pointerId] = {a.button, Touch{a.pointerId, a.point, {0, 0}, TouchPhase::Began}, nextOrder_++};
      buttonsDown_.insert(static_cast<int>(a.button));
      mousePosition_ = a.point;
      events.PointerPress(a.pointerId, a.button, a.point);
      return;
    }
    case Action::Kind::Move: {
      if (dropped_.count(a.pointerId)) return;
      mousePosition_ = a.point;
      if (Pointer* p = down(a.pointerId)) {
        // Deltas add up over the frame: moves from x 10 to 15 to 22 leave 12. A pointer pressed
        // this frame keeps Began even if it moves.
        p->touch.deltaPosition += a.point - p->touch.position;
        p->touch.position = a.point;
        if (p->touch.phase != TouchPhase::Began) p->touch.phase = TouchPhase::Moved;
      }
      // Sent even when the pointer isn't down, so moves without a press reach the EventSystem too.
      events.PointerMove(a.pointerId, a.point);
      return;
    }
    case Action::Kind::Release: {
      if (dropped_.erase(a.pointerId)) return;
      Pointer* p = down(a.pointerId);
      if (!p) return;
      mousePosition_ = a.point;
      p->touch.deltaPosition += a.point - p->touch.position;
      p->touch.position = a.point;
      p->touch.phase = TouchPhase::Ended;
      buttonsUp_.insert(static_cast<int>(p->button));
      events.PointerRelease(a.pointerId, a.point);
      return;
    }
    case Action::Kind::KeyDown:
      // Repeated KeyDowns for a held key don't report it as newly pressed again.
      if (keys_.insert(a.key).second) keysDown_.insert(a.key);
      return;
    case Action::Kind::KeyUp:
      if (keys_.erase(a.key)) keysUp_.insert(a.key);
      return;
    case Action::Kind::KeyUpNextFrame:
      releaseNextFrame_.push_back(a.key);
      return;
    case Action::Kind::Text:
      // Texts queued for the same frame are joined: "ab" then "c" reads "abc".
      inputString_ += a.text;
      return;
  }
}

}  // namespace engine
