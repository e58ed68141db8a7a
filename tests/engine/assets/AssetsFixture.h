#pragma once
// A fresh engine over an empty scratch resources folder that each test fills.
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "support/EngineTest.h"

namespace engine {

class GameObject;

class AssetsTest : public testsupport::EngineTest {
 protected:
  AssetsTest() { useScratchResources_ = true; }
  void SetUp() override;

  void Write(const std::string& relative, const std::string& text) const { WriteResource(relative, text); }
  // Writes "<path>.json" and instantiates it at the scene root.
  GameObject* Make(const std::string& path, const std::string& json) const;
  int Errors() const { return log_->Count(LogLevel::Error); }
  int Warnings() const { return log_->Count(LogLevel::Warning); }
  bool Logged(LogLevel level, std::string_view part) const { return log_->Contains(level, part); }

  std::filesystem::path root_;
  std::filesystem::path resources_;
};

}  // namespace engine
