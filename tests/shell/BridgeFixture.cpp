/*
 * Puts a fresh bridge on a fake native library before each test, then sends it messages by object
 * name.
 */
#include "BridgeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/platform/NativeBridge.h"

namespace shelltest {

void BridgeTest::SetUp() {
  EngineTest::SetUp();
  native_ = testsupport::FakeNative::Install();
  native_->Answer(kUBridge, "GetAppActivity", engine::JavaObjectRef{"activity"});
  native_->Answer(kUBridge, "GetTag", std::string("zo_an"));
  native_->Answer(kUBridge, "IsInterstitialAdAvailableForTag", true);
  native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true);
  native_->Answer(kUBridge, "IsNativeAdReady", true);
  // Made only after the fake has its answers, because the bridge may call the library while
  // starting.
  app_ = engine::GameObject::Create("bridge")->AddComponent<TovApplicationImp>();
  // Forgets the calls made during setup, so tests count only their own.
  native_->ClearCalls();
}

void BridgeTest::Native(const std::string& method, const std::string& text) {
  engine::NativeBridge::SendMessage(TovApplication::kObjectName, method, text);
}

void BridgeTest::Deliver(const std::string& method, const std::string& text) {
  Native(method, text);
  Frames(1);
}

}  // namespace shelltest
