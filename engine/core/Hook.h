#pragma once
// A replaceable function that several parties may add handlers to, keyed by
// their owner as Event's are: every handler runs in the order added and the
// last one's result is the answer. Calling works on a copy of the list, so a
// handler may change the hook while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename Signature>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> {
 public:
  using Handler = std::function<R(Args...)>;

  // Adds a handler for key (an empty function adds nothing).
  void Add(const void* key, Handler handler) {
    if (handler) handlers_.push_back({key, std::move(handler)});
  }
  // Removes every handler added under key.
  void Remove(const void* key) {
    std::erase_if(handlers_, [key](const Entry& e) { return e.key == key; });
  }
  // Replaces every handler with this one; an empty function clears the hook.
  void Set(Handler handler) {
    handlers_.clear();
    Add(nullptr, std::move(handler));
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }

  // Runs every handler; the last one's result (R's default when empty).
  R Call(Args... args) const {
    const std::vector<Entry> snapshot = handlers_;
    R result{};
    for (const Entry& e : snapshot) result = e.handler(args...);
    return result;
  }

 private:
  struct Entry {
    const void* key;
    Handler handler;
  };
  std::vector<Entry> handlers_;
};

}  // namespace engine
