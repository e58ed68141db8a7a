#pragma once
// A bridge on the native library's wire contract, talking to a recording
// fake library: an object with the facade's native implementation, made
// after the fake answers the start of the contract.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "shell/TovApplicationImp.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

namespace shelltest {

constexpr const char* kUBridge = "com.tovgame.UBridge";

class BridgeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override;

  // Sends a native message to "__tovapplication__"; it arrives in the next frame.
  void Native(const std::string& method, const std::string& text = "");
  // The same, delivered now (one frame).
  void Deliver(const std::string& method, const std::string& text = "");
  // Static calls of the bridge's class.
  int Calls(const std::string& method) const { return native_->Count(method); }

  std::shared_ptr<testsupport::FakeNative> native_;
  TovApplicationImp* app_ = nullptr;
};

}  // namespace shelltest
