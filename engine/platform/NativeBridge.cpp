/*
 * Passes Java calls straight to the registered library, while messages from the native side wait
 * in a queue until OnDeliver. Both kinds of call meet in Call, which turns a missing engine, a
 * missing library or an exception into no answer. SendMessage only appends to the queue; OnDeliver
 * takes it whole and hands each text to the object found by name. Library and queue belong to the
 * engine's service.
 */
#include "engine/platform/NativeBridge.h"

#include "engine/core/Contained.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeLibrary.h"

namespace engine {

NativeBridge& NativeBridge::Current() { return Engine::Current().Service<NativeBridge>(); }

void NativeBridge::SetLibrary(std::shared_ptr<NativeLibrary> library) { Current().library_ = std::move(library); }

// The pointer is borrowed, so it must not be kept across a SetLibrary, which may release the
// library.
NativeLibrary* NativeBridge::library() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->Service<NativeBridge>().library_.get() : nullptr;
}

std::optional<JavaValue> NativeBridge::CallStatic(const std::string& className, const std::string& method,
                                                  const std::vector<JavaValue>& args) {
  return Call(CallKind::Static, className, method, args);
}

std::optional<JavaValue> NativeBridge::CallInstance(const std::string& objectName, const std::string& method,
                                                    const std::vector<JavaValue>& args) {
  return Call(CallKind::Instance, objectName, method, args);
}

std::optional<JavaValue> NativeBridge::Call(CallKind kind, const std::string& target, const std::string& method,
                                            const std::vector<JavaValue>& args) {
  // Arguments stay out of the log: they may hold keys or personal data.
  Engine* engine = Engine::CurrentOrNull();
  // Held for the call, so a library that replaces itself while answering stays alive until it returns.
  std::shared_ptr<NativeLibrary> library = engine ? engine->Service<NativeBridge>().library_ : nullptr;
  if (!library) {
    Log::Error("Java call {}.{}: no native library is registered", target, method);
    return std::nullopt;
  }
  try {
    return kind == CallKind::Static ? library->CallStatic(target, method, args)
                                    : library->CallInstance(target, method, args);
  } catch (...) {
    // Exceptions of any type stop here; the caller gets no answer, which JavaValueAs turns into
    // the default of R.
    Contained::Report("Java call", target + "." + method, std::current_exception());
  }
  return std::nullopt;
}

void NativeBridge::SendMessage(std::string objectName, std::string methodName, std::string text) {
  Engine* engine = Engine::CurrentOrNull();
  // The queue lives in the engine's service, so without an engine the message is lost, not kept
  // for a later one.
  if (!engine) {
    Log::Error("native message {} to '{}' dropped: no engine is running", methodName, objectName);
    return;
  }
  engine->Service<NativeBridge>().queue_.push_back({std::move(objectName), std::move(methodName), std::move(text)});
}

void NativeBridge::OnDeliver() {
  if (queue_.empty()) return;
  // Messages sent while these are delivered wait for the next frame.
  const std::vector<Message> batch = std::move(queue_);
  // Done before the loop: a receiver may call SendMessage, and clearing afterwards would drop its
  // message.
  queue_.clear();
  for (const Message& m : batch) {
    // Looked up for each message, since an earlier receiver may have changed the scene.
    GameObject* target = GameObject::Find(m.objectName);
    if (!target) {
      Log::Error("native message {}: no active object '{}'", m.methodName, m.objectName);
      continue;
    }
    if (!target->TrySendMessage(m.methodName, MessageArg(m.text)))
      Log::Error("native message {}: '{}' has no receiver for it", m.methodName, m.objectName);
  }
}

}  // namespace engine
