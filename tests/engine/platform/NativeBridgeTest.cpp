#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaObject.h"
#include "engine/platform/NativeBridge.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

namespace platformtest {
using engine::GameObject;
using engine::JavaClass;
using engine::JavaObjectRef;
using engine::JavaValue;
using engine::LogLevel;
using engine::NativeBridge;
using engine::Time;
using testsupport::FakeNative;

// Receives native messages and notes when each arrived relative to the
// frame's Start and Update passes.
class BridgeReceiver : public engine::Behaviour {
 public:
  std::vector<std::string> heard;
  void Start() override { heard.push_back("Start@" + std::to_string(Time::frameCount())); }
  void Update() override { heard.push_back("Update@" + std::to_string(Time::frameCount())); }
  void OnA(const std::string& text) { heard.push_back("A:" + text + "@" + std::to_string(Time::frameCount())); }
  void OnB(const std::string& text) { heard.push_back("B:" + text + "@" + std::to_string(Time::frameCount())); }
  void Chain(const std::string& text) {
    heard.push_back("Chain:" + text + "@" + std::to_string(Time::frameCount()));
    NativeBridge::SendMessage("bridge", "OnA", "from-chain");
  }
};

ENGINE_REGISTER_CLASS(BridgeReceiver, engine::Behaviour) {
  c.Method("OnA", &BridgeReceiver::OnA);
  c.Method("OnB", &BridgeReceiver::OnB);
  c.Method("Chain", &BridgeReceiver::Chain);
}

constexpr const char* kBridge = "com.example.Bridge";

class NativeBridgeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    native_ = FakeNative::Install();
  }
  BridgeReceiver* MakeReceiver(const std::string& name = "bridge") {
    return GameObject::Create(name)->AddComponent<BridgeReceiver>();
  }
  std::shared_ptr<FakeNative> native_;
};

TEST_F(NativeBridgeTest, StaticCallsPassTypedArgumentsInOrderAndReturnTypedAnswers) {
  native_->Answer(kBridge, "IsReady", true);
  native_->Answer(kBridge, "GetTag", std::string("zo_an"));
  native_->Answer(kBridge, "GetCount", int32_t{42});
  native_->Answer(kBridge, "GetScore", int64_t{1} << 40);
  const JavaClass bridge(kBridge);
  const char* nullText = nullptr;

  EXPECT_TRUE(bridge.CallStatic<bool>("IsReady", "tag", 7, int64_t{9}, false, nullptr, nullText));
  EXPECT_EQ(bridge.CallStatic<std::string>("GetTag"), "zo_an");
  EXPECT_EQ(bridge.CallStatic<int32_t>("GetCount"), 42);
  EXPECT_EQ(bridge.CallStatic<int64_t>("GetScore"), int64_t{1} << 40);
  bridge.CallStatic("HideBanner");

  ASSERT_EQ(native_->calls().size(), 5u);
  const FakeNative::Call& first = native_->calls()[0];
  EXPECT_TRUE(first.isStatic);
  EXPECT_EQ(first.target, kBridge);
  EXPECT_EQ(first.method, "IsReady");
  const std::vector<JavaValue> expected{std::string("tag"), int32_t{7}, int64_t{9}, false, JavaValue(), JavaValue()};
  EXPECT_EQ(first.args, expected);
  EXPECT_EQ(native_->Count("HideBanner"), 1);
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(NativeBridgeTest, AnswersOfAnotherTypeLogAndGiveTheDefaultWhileNullStringsReadAsEmpty) {
  native_->Answer(kBridge, "IsReady", int32_t{1});
  native_->Answer(kBridge, "GetScore", int32_t{5});
  const JavaClass bridge(kBridge);

  EXPECT_FALSE(bridge.CallStatic<bool>("IsReady"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "com.example.Bridge.IsReady answered int where boolean was expected"));
  EXPECT_EQ(bridge.CallStatic<int64_t>("GetScore"), 0);
  EXPECT_EQ(log_->Count(LogLevel::Error), 2);

  log_->Clear();
  EXPECT_EQ(bridge.CallStatic<std::string>("GetKeyValue", "never-set"), "");
  EXPECT_EQ(bridge.CallStatic<std::optional<std::string>>("GetKeyValue", "never-set"), std::nullopt);
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(NativeBridgeTest, FailedCallsLogTheCallButNotItsArgumentsAndGiveTheDefault) {
  native_->Unknown("com.example.Missing");
  native_->Answer(kBridge, "Explode", [](const FakeNative::Call&) -> JavaValue {
    throw engine::JavaException("java.lang.IllegalStateException: boom");
  });

  EXPECT_EQ(JavaClass("com.example.Missing").CallStatic<int32_t>("GetCount", "secret-arg"), 0);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "exception in Java call of 'com.example.Missing.GetCount': java.lang.ClassNotFoundException"));
  EXPECT_EQ(JavaClass(kBridge).CallStatic<std::string>("Explode", "secret-arg"), "");
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "boom"));

  NativeBridge::SetLibrary(nullptr);
  EXPECT_FALSE(JavaClass(kBridge).CallStatic<bool>("IsReady", "secret-arg"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "com.example.Bridge.IsReady: no native library is registered"));
  EXPECT_FALSE(log_->Contains("secret-arg"));
}

TEST_F(NativeBridgeTest, TheActivityAndObjectsFromStaticCallsTakeInstanceCalls) {
  native_->Answer(kBridge, "GetAppActivity", JavaObjectRef{"activity"});
  native_->Answer("activity", "getWidth", int32_t{1080});

  const engine::JavaObject activity = JavaClass(kBridge).CallStatic<engine::JavaObject>("GetAppActivity");
  ASSERT_FALSE(activity.isNull());
  EXPECT_EQ(activity.name(), engine::GetActivity().name());
  EXPECT_EQ(activity.Call<int32_t>("getWidth"), 1080);
  engine::GetActivity().Call("keepScreenOn", true);

  const FakeNative::Call* call = native_->Last("keepScreenOn");
  ASSERT_NE(call, nullptr);
  EXPECT_FALSE(call->isStatic);
  EXPECT_EQ(call->target, "activity");
  EXPECT_EQ(call->args, std::vector<JavaValue>{true});

  // A static method that answers null gives a null object, which makes no calls.
  const engine::JavaObject none = JavaClass(kBridge).CallStatic<engine::JavaObject>("GetNothing");
  EXPECT_TRUE(none.isNull());
  const size_t callsBefore = native_->calls().size();
  EXPECT_EQ(none.Call<int32_t>("getWidth"), 0);
  EXPECT_EQ(native_->calls().size(), callsBefore);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "getWidth on a null object"));
}

TEST_F(NativeBridgeTest, MessagesArriveInTheNextFramesDeliveryStepInTheOrderSent) {
  Frames(1);
  BridgeReceiver* receiver = MakeReceiver();
  NativeBridge::SendMessage("bridge", "OnB", "1");
  NativeBridge::SendMessage("bridge", "OnA", "2");
  NativeBridge::SendMessage("bridge", "Chain", "3");
  EXPECT_TRUE(receiver->heard.empty());
  EXPECT_EQ(NativeBridge::Current().pendingMessages(), 3u);

  Frames(1);
  // After Start (so a new object is ready) and before Update; a message sent
  // during delivery waits for the next frame.
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Start@2", "B:1@2", "A:2@2", "Chain:3@2", "Update@2"}));
  receiver->heard.clear();
  Frames(1);
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"A:from-chain@3", "Update@3"}));
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(NativeBridgeTest, MessagesToMissingOrInactiveObjectsOrMethodsAreLoggedAndSkipped) {
  BridgeReceiver* receiver = MakeReceiver();
  GameObject::Create("sleeper")->AddComponent<BridgeReceiver>()->gameObject()->SetActive(false);
  NativeBridge::SendMessage("nobody", "OnA", "x");
  NativeBridge::SendMessage("sleeper", "OnA", "x");
  NativeBridge::SendMessage("bridge", "NoSuchMethod", "x");
  NativeBridge::SendMessage("bridge", "OnA", "still");
  Frames(1);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "no active object 'nobody'"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "no active object 'sleeper'"));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "NoSuchMethod: 'bridge' has no receiver"));
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Start@1", "A:still@1", "Update@1"}));
}

TEST_F(NativeBridgeTest, RepliesComeAtOnceOrWhenReleasedInAnyOrderOrNever) {
  BridgeReceiver* receiver = MakeReceiver();
  native_->Reply(kBridge, "Login", {"bridge", "OnA", "logged-in"});
  native_->Reply(kBridge, "ShowAd", {"bridge", "OnB", "ad"}, true);
  const JavaClass bridge(kBridge);
  bridge.CallStatic("Login");
  bridge.CallStatic("ShowAd");
  bridge.CallStatic("ShowAd");
  bridge.CallStatic("ShowAd");
  // A reply sent from inside the call still waits for the frame's delivery step.
  EXPECT_TRUE(receiver->heard.empty());
  ASSERT_EQ(native_->held().size(), 3u);
  native_->Hold({"bridge", "OnB", "tagged"});

  Frames(1);
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Start@1", "A:logged-in@1", "Update@1"}));
  Frames(5);
  receiver->heard.clear();
  native_->Release(3);
  native_->Release(0);
  Frames(1);
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"B:tagged@7", "B:ad@7", "Update@7"}));
  // The two replies still held never arrive.
  receiver->heard.clear();
  Frames(10);
  EXPECT_EQ(native_->held().size(), 2u);
  for (const std::string& entry : receiver->heard) EXPECT_EQ(entry.rfind("Update@", 0), 0u) << entry;
}

TEST_F(NativeBridgeTest, TheLibraryAndUndeliveredMessagesEndWithTheirEngine) {
  MakeReceiver();
  NativeBridge::SendMessage("bridge", "OnA", "late");
  RestartEngine();
  BridgeReceiver* receiver = MakeReceiver();
  Frames(2);
  EXPECT_EQ(NativeBridge::library(), nullptr);
  EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Start@1", "Update@1", "Update@2"}));
}

}  // namespace platformtest
