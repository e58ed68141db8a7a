#pragma once
// The bridge between the game and the native platform library. Calls go out
// at once to the registered library; messages the native side sends back are
// queued and delivered in the next frame's delivery step, in the order sent,
// to the active scene object of that name, whose components' method of that
// name (through the class registry) receives the text.
//
// Everything here runs on the main thread, on the current engine's bridge.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/JavaValue.h"

namespace engine {

class NativeLibrary;

class NativeBridge final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::NativeBridge;
  // The current engine's bridge.
  static NativeBridge& Current();

  // Replaces the library that answers calls; none unregisters it.
  static void SetLibrary(std::shared_ptr<NativeLibrary> library);
  static NativeLibrary* library();

  // The library's answer, or none (with an error logged) when no library is
  // registered, no engine runs, or the call throws.
  static std::optional<JavaValue> CallStatic(const std::string& className, const std::string& method,
                                             const std::vector<JavaValue>& args);
  static std::optional<JavaValue> CallInstance(const std::string& objectName, const std::string& method,
                                               const std::vector<JavaValue>& args);

  // Queues a message for the next frame's delivery step.
  static void SendMessage(std::string objectName, std::string methodName, std::string text);
  size_t pendingMessages() const { return queue_.size(); }

  void OnDeliver() override;

 private:
  struct Message {
    std::string objectName;
    std::string methodName;
    std::string text;
  };
  enum class CallKind { Static, Instance };
  static std::optional<JavaValue> Call(CallKind kind, const std::string& target, const std::string& method,
                                       const std::vector<JavaValue>& args);

  std::shared_ptr<NativeLibrary> library_;
  std::vector<Message> queue_;
};

}  // namespace engine
