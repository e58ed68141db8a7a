#pragma once
// A fresh engine over a temporary resources folder that each test fills.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

class GameObject;

class AssetsTest : public ::testing::Test {
 protected:
  AssetsTest();
  ~AssetsTest() override;

  // Writes a file under the resources folder (folders made as needed).
  void Write(const std::string& relative, const std::string& text) const;
  // Writes "<path>.json" and instantiates it at the scene root.
  GameObject* Make(const std::string& path, const std::string& json) const;
  int Errors() const { return log_.Count(LogLevel::Error); }
  int Warnings() const { return log_.Count(LogLevel::Warning); }
  bool Logged(LogLevel level, std::string_view part) const { return log_.Contains(level, part); }

  LogCapture log_;
  std::filesystem::path root_;
  std::filesystem::path resources_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine
