#pragma once
// A multicast event. Handlers are keyed by their subscriber so that a
// subscriber can remove what it added. Raising works on a copy of the handler
// list, so adding or removing during a raise applies to the next raise.
#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler for key; a key may hold several handlers.
  void Add(const void* key, Handler handler) { handlers_.push_back({key, std::move(handler)}); }
  // Removes every handler added under key.
  void Remove(const void* key) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [key](const Entry& e) { return e.key == key; }),
                    handlers_.end());
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t count() const { return handlers_.size(); }

  // Calls the handlers in subscription order. An exception from a handler
  // propagates to the caller (and so to the engine's containment).
  void Raise(Args... args) const {
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) e.handler(args...);
  }
  // As Raise, but a handler that throws is handed to onError and the
  // handlers after it still run.
  template <typename OnError>
  void RaiseEach(OnError&& onError, Args... args) const {
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) {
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
  std::vector<Entry> handlers_;
};

}  // namespace engine
