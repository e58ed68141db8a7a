/*
 * Sets up the asset tests' paths after the base fixture has started, empties the shared HookProbe
 * events and instantiates JSON written on the spot.
 */
#include "AssetsFixture.h"

#include "TestComponents.h"
#include "engine/assets/Instantiate.h"

namespace engine {

void AssetsTest::SetUp() {
  EngineTest::SetUp();
  root_ = dataDir_;
  resources_ = dataDir_ / "resources";
  HookProbe::events.clear();
}

GameObject* AssetsTest::Make(const std::string& path, const std::string& json) const {
  Write(path + ".json", json);
  return Instantiate(path);
}

}  // namespace engine
