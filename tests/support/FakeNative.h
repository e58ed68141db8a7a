#pragma once
// A recording native library: keeps every call with its arguments, answers
// from a script per (class or object, method), and sends messages back at
// once, or holds them for the test to release late, out of order or never.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/NativeLibrary.h"

namespace testsupport {

class FakeNative : public engine::NativeLibrary {
 public:
  struct Call {
    bool isStatic = true;
    std::string target;  // the class, or the object of an instance call
    std::string method;
    std::vector<engine::JavaValue> args;
  };
  struct Message {
    std::string objectName;
    std::string methodName;
    std::string text;
  };
  using Script = std::function<engine::JavaValue(const Call&)>;

  // Makes a fake the current engine's native library.
  static std::shared_ptr<FakeNative> Install();

  // Unscripted calls answer none (void).
  void Answer(std::string target, std::string method, engine::JavaValue value);
  void Answer(std::string target, std::string method, Script script);
  // Calls on this class throw as Java does for a class it cannot find.
  void Unknown(std::string className);
  // Each call of (target, method) sends the message back, or holds it.
  void Reply(std::string target, std::string method, Message message, bool hold = false);

  // Held messages in the order they were made; a release sends one and
  // removes it, moving the later ones up.
  const std::vector<Message>& held() const { return held_; }
  void Hold(Message message) { held_.push_back(std::move(message)); }
  void Release(size_t index);
  void ReleaseAll();

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> CallsTo(std::string_view method) const;
  int Count(std::string_view method) const;
  // The last call of the method, or none.
  const Call* Last(std::string_view method) const;
  void ClearCalls() { calls_.clear(); }

  engine::JavaValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<engine::JavaValue>& args) override;
  engine::JavaValue CallInstance(const std::string& objectName, const std::string& method,
                                 const std::vector<engine::JavaValue>& args) override;

 private:
  struct Replies {
    Message message;
    bool hold;
  };
  using Key = std::pair<std::string, std::string>;
  engine::JavaValue Record(Call call);

  std::vector<Call> calls_;
  std::map<Key, Script> scripts_;
  std::multimap<Key, Replies> replies_;
  std::vector<std::string> unknown_;
  std::vector<Message> held_;
};

}  // namespace testsupport
