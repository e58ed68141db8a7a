#pragma once
// A run of the desktop edition's scripted player in the test's own process,
// from the progress stored in a data folder, as `--play --data` plays it.
// Only for the test programs linked with the desktop edition.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "engine/core/Log.h"
#include "support/ReadAll.h"

// The transcript of the levels played.
inline std::string PlayScripted(const std::filesystem::path& data, uint32_t seed, int32_t fps, int levels) {
  DesktopOptions options;
  options.play = true;
  options.levels = levels;
  options.fps = fps;
  options.seconds = 3600;
  options.seed = seed;
  options.data = data;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  {
    engine::LogCapture log;
    DesktopRun(options, out, err).Run();
  }
  std::string transcript = ReadAll(out);
  std::fclose(out);
  std::fclose(err);
  return transcript;
}

// A level's first try in a transcript: from the level's first line to the
// line that says how it was left (to the end when it was not left); empty
// when the level was not played.
inline std::string LevelTry(const std::string& transcript, int32_t levelIndex) {
  const size_t begin = transcript.find("] level " + std::to_string(levelIndex + 1) + ": map ");
  if (begin == std::string::npos) return {};
  const size_t left = transcript.find("] level " + std::to_string(levelIndex + 1) + " left: ", begin);
  const size_t end = left == std::string::npos ? std::string::npos : transcript.find('\n', left);
  return transcript.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}
