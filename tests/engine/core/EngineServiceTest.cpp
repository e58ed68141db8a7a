/*
 * Checks how an engine keeps its services: one to a slot, run in slot order, and found only once
 * installed. Probes append their names to a global list at each physics step, so the list shows
 * the order of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace coretest {
using engine::Engine;
using engine::ServiceSlot;

// Shared by all probes and tests, so the fixture empties it before each test.
std::vector<std::string> gCalls;

template <ServiceSlot Slot>
struct Probe final : engine::EngineService {
  static constexpr ServiceSlot kSlot = Slot;
  explicit Probe(std::string name) : name(std::move(name)) {}
  void OnPhysicsStep(float) override { gCalls.push_back(name); }
  std::string name;
};
using First = Probe<ServiceSlot::Physics>;
using Second = Probe<ServiceSlot::Navigation>;

// A bare engine: only what a test installs.
class Services : public ::testing::Test {
 protected:
  Services() {
    engine::Log::SetEchoToStderr(false);
    gCalls.clear();
  }
  // Declared before the engine, so it is destroyed after it and still captures what the engine
  // logs as it goes.
  engine::LogCapture log_;
  Engine engine_;
};

TEST_F(Services, RunInSlotOrderWhateverTheOrderOfInstallation) {
  // Installed in reverse, so that running in installation order would give "second" first.
  engine_.Install<Second>("second");
  engine_.Install<First>("first");
  engine_.Step(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(engine_.Service<First>().name, "first");
}

TEST_F(Services, AreFoundOnlyOnceInstalledAndOnlyOnce) {
  EXPECT_EQ(engine_.FindService<First>(), nullptr);
  EXPECT_THROW(engine_.Service<First>(), std::logic_error);
  engine_.Install<First>("a");
  // A taken slot refuses a second service and keeps the first, as the name below shows.
  EXPECT_THROW(engine_.Install<First>("b"), std::logic_error);
  EXPECT_EQ(engine_.Service<First>().name, "a");
}

TEST_F(Services, UIObjectsNeedTheUILayer) {
  // Nothing has installed the UI layer on this bare engine; a plain object does without it.
  EXPECT_THROW(engine::GameObject::CreateUI("panel"), std::logic_error);
  EXPECT_NE(engine::GameObject::Create("plain")->transform(), nullptr);
}

}  // namespace coretest
