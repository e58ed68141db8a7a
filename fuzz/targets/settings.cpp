// A settings file loaded as the desktop edition loads it, then the
// command line's options and "--set" values read over it: the input is the
// file, then after a NUL byte the arguments, one per line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/DesktopOptions.h"
#include "engine/platform/Settings.h"
#include "fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzEngine& fuzz = fuzzing::FuzzEngine::Shared(fuzzing::FuzzEngine::Physics::Without);
  engine::Settings::Clear();
  const std::string_view input = fuzzing::Text(data, size);
  const size_t nul = input.find('\0');
  const std::filesystem::path file = fuzz.dataFolder() / "settings.json";
  fuzzing::WriteFile(file, input.substr(0, nul));
  engine::Settings::LoadFile(file);

  std::vector<std::string> args{"shooter"};
  if (nul != std::string_view::npos) {
    std::string_view rest = input.substr(nul + 1);
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      args.emplace_back(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  DesktopOptions options;
  if (!DesktopOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, sink, sink))
    for (const std::string& assignment : options.overrides) engine::Settings::ApplyOverride(assignment);
  for (const auto& [key, purpose] : engine::Settings::declared()) engine::Settings::Get(key);
  return 0;
}
