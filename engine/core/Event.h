#pragma once
// A multicast event. Handlers are keyed by their subscriber so that a
// subscriber can remove what it added. A raise holds the handler list it
// started with, and a change while one holds it makes a new list, so adding
// or removing during a raise applies to the next raise, and a raise copies
// nothing.
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler for key; a key may hold several handlers.
  void Add(const void* key, Handler handler) { Own().push_back({key, std::move(handler)}); }
  // Removes every handler added under key.
  void Remove(const void* key) {
    if (!handlers_) return;
    std::vector<Entry>& list = Own();
    list.erase(std::remove_if(list.begin(), list.end(), [key](const Entry& e) { return e.key == key; }), list.end());
  }
  void Clear() { handlers_.reset(); }
  bool empty() const { return count() == 0; }
  size_t count() const { return handlers_ ? handlers_->size() : 0; }

  // Calls the handlers in subscription order. An exception from a handler
  // propagates to the caller (and so to the engine's containment).
  void Raise(Args... args) const {
    const std::shared_ptr<std::vector<Entry>> held = handlers_;
    if (!held) return;
    for (const Entry& e : *held) e.handler(args...);
  }
  // As Raise, but a handler that throws is handed to onError and the
  // handlers after it still run.
  template <typename OnError>
  void RaiseEach(OnError&& onError, Args... args) const {
    const std::shared_ptr<std::vector<Entry>> held = handlers_;
    if (!held) return;
    for (const Entry& e : *held) {
      try {
        e.handler(args...);
      } catch (...) {
        onError(std::current_exception());
      }
    }
  }

 private:
  struct Entry {
    const void* key;
    Handler handler;
  };
  // The list to change: a copy when a raise holds the current one.
  std::vector<Entry>& Own() {
    if (!handlers_)
      handlers_ = std::make_shared<std::vector<Entry>>();
    else if (handlers_.use_count() > 1)
      handlers_ = std::make_shared<std::vector<Entry>>(*handlers_);
    return *handlers_;
  }
  std::shared_ptr<std::vector<Entry>> handlers_;
};

}  // namespace engine
