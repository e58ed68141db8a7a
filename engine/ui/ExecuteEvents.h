#pragma once
// Delivering UI events to handler components, for the event system and for
// handlers that pass an event on (a button in a scroll view forwards its
// drags to the scroll view):
//
//   ExecuteEvents::Execute<IDragHandler>(scrollView->gameObject(), eventData);
//
// Only active, enabled components receive events. A handler that throws is
// logged and the others still run; a handler may destroy objects.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class ExecuteEvents {
 public:
  // Calls every handler of that kind on the object; false when it has none.
  template <typename H>
  static bool Execute(GameObject* target, typename H::Data& data) {
    if (!target || !target->alive()) return false;
    // The handlers as they are before any runs (a handler may add or remove
    // components); kept on the stack unless an object has very many.
    constexpr size_t kInline = 8;
    Ref<Component> inlined[kInline];
    std::vector<Ref<Component>> more;
    size_t count = 0;
    for (Component* c : target->components())
      if (ComponentAs<H>(c) && Receives(c)) {
        if (count < kInline)
          inlined[count] = c;
        else
          more.emplace_back(c);
        ++count;
      }
    for (size_t i = 0; i < count; ++i) {
      Component* c = (i < kInline ? inlined[i] : more[i - kInline]).Get();
      if (!c || !Receives(c)) continue;
      CallContained("UI event", c, [c, &data] { H::Send(*ComponentAs<H>(c), data); });
    }
    return count > 0;
  }

  // Delivers to the nearest object at or above root with such a handler and
  // returns it, or none.
  template <typename H>
  static GameObject* ExecuteHierarchy(GameObject* root, typename H::Data& data) {
    GameObject* handler = GetEventHandler<H>(root);
    if (handler) Execute<H>(handler, data);
    return handler;
  }

  // The nearest object at or above root with such a handler, or none.
  template <typename H>
  static GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root && root->alive() ? root->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }

  template <typename H>
  static bool CanHandle(const GameObject* object) {
    for (Component* c : object->components())
      if (ComponentAs<H>(c) && Receives(c)) return true;
    return false;
  }

 private:
  static bool Receives(const Component* c) {
    if (const auto* b = ComponentAs<Behaviour>(const_cast<Component*>(c))) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
  }
};

}  // namespace engine
