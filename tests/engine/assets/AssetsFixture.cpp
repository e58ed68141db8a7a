#include "AssetsFixture.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "TestComponents.h"
#include "engine/assets/Instantiate.h"

namespace engine {

AssetsTest::AssetsTest() {
  Log::SetEchoToStderr(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "assets-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
  resources_ = root_ / "resources";
  std::filesystem::create_directories(resources_);
  engine_ = std::make_unique<Engine>(EngineConfig{resources_, root_ / "data"});
  HookProbe::events.clear();
}

AssetsTest::~AssetsTest() {
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  if (HasFailure())
    for (const LogLine& line : log_.lines()) std::cerr << "  log: " << line.text << "\n";
}

void AssetsTest::Write(const std::string& relative, const std::string& text) const {
  const std::filesystem::path file = resources_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

GameObject* AssetsTest::Make(const std::string& path, const std::string& json) const {
  Write(path + ".json", json);
  return Instantiate(path);
}

}  // namespace engine
