/*
 * Takes the place of the Java side behind the native bridge. Each call, static or on an object,
 * ends in Record, which notes it, sends the replies set up for its target and method, and returns
 * what the script for them gives. Held replies wait until a test releases them.
 */
#include "support/FakeNative.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/NativeBridge.h"

namespace testsupport {

std::shared_ptr<FakeNative> FakeNative::Install() {
  auto fake = std::make_shared<FakeNative>();
  engine::NativeBridge::SetLibrary(fake);
  return fake;
}

// A fixed value is stored as a script that ignores the call, so Record has one kind of answer to
// deal with.
void FakeNative::Answer(std::string target, std::string method, engine::JavaValue value) {
  Answer(std::move(target), std::move(method), [value = std::move(value)](const Call&) { return value; });
}

void FakeNative::Answer(std::string target, std::string method, Script script) {
  // A later answer for the same target and method replaces the earlier one.
  scripts_[{std::move(target), std::move(method)}] = std::move(script);
}

void FakeNative::Unknown(std::string className) { unknown_.push_back(std::move(className)); }

void FakeNative::Reply(std::string target, std::string method, Message message, bool hold) {
  replies_.insert({{std::move(target), std::move(method)}, {std::move(message), hold}});
}

void FakeNative::Release(size_t index) {
  if (index >= held_.size()) throw std::out_of_range("no such held native message");
  // Taken out of the list before it is sent, so code run by the message no longer finds it there.
  // The messages behind it move up: after Release(0), the old index 1 is 0.
  Message m = std::move(held_[index]);
  held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
  engine::NativeBridge::SendMessage(std::move(m.objectName), std::move(m.methodName), std::move(m.text));
}

void FakeNative::ReleaseAll() {
  while (!held_.empty()) Release(0);
}

std::vector<FakeNative::Call> FakeNative::CallsTo(std::string_view method) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

int FakeNative::Count(std::string_view method) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

const FakeNative::Call* FakeNative::Last(std::string_view method) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->method == method) return &*it;
  return nullptr;
}

engine::JavaValue FakeNative::CallStatic(const std::string& className, const std::string& method,
                                         const std::vector<engine::JavaValue>& args) {
  // The exception comes before Record, so a call to an unknown class is not among the recorded
  // calls.
  if (std::find(unknown_.begin(), unknown_.end(), className) != unknown_.end())
    throw engine::JavaException("java.lang.ClassNotFoundException: " + className);
  return Record({true, className, method, args});
}

engine::JavaValue FakeNative::CallInstance(const std::string& objectName, const std::string& method,
                                           const std::vector<engine::JavaValue>& args) {
  return Record({false, objectName, method, args});
}

engine::JavaValue FakeNative::Record(Call call) {
  // Recorded first, so the call counts even if its script throws.
  calls_.push_back(call);
  const Key key{call.target, call.method};
  const auto [first, last] = replies_.equal_range(key);
  for (auto it = first; it != last; ++it) {
    if (it->second.hold)
      held_.push_back(it->second.message);
    else
      engine::NativeBridge::SendMessage(it->second.message.objectName, it->second.message.methodName,
                                        it->second.message.text);
  }
  const auto script = scripts_.find(key);
  // Without a script, the caller gets a default JavaValue and no error.
  return script == scripts_.end() ? engine::JavaValue() : script->second(call);
}

}  // namespace testsupport
