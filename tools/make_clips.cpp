// Writes placeholder clips into the resources folder: each effect a short
// tone of its own (0.1 to 0.5 s), each music clip 2 s that loops without a
// click. 22050 Hz mono PCM16. A path always gets the same clip, whatever
// else is on the command line, unless two paths hash to the same tone; the
// later one in sorted order then takes the next free tone.
//
//   make_clips [--resources DIR] [--effects] PATH... [--music PATH...]
//
// PATH is a clip's resource path, with or without ".wav" ("Audio/ui_click").
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Engine.h"
#include "engine/platform/FileStore.h"

namespace {

constexpr int kRate = 22050;
constexpr int kToneSlots = 60;  // semitones up from 110 Hz: five octaves

struct Request {
  std::string path;
  bool music = false;
};

uint32_t Fnv1a(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

float SemitoneHz(int slot) { return 110.0f * std::pow(2.0f, static_cast<float>(slot) / 12); }

engine::WavWriter Effect(uint32_t hash, int slot) {
  const float seconds = 0.1f + 0.05f * static_cast<float>((hash >> 8) % 9);
  engine::WavWriter writer(kRate);
  writer.Tone(SemitoneHz(slot), seconds, 0.5f);
  return writer;
}

// Four notes of 0.5 s, each a whole number of cycles (an even number of Hz),
// so every note and the loop itself start and end at phase 0.
engine::WavWriter Music(uint32_t hash) {
  const int root = static_cast<int>(hash % 24) + 12;
  engine::WavWriter writer(kRate);
  for (int step : {0, 4, 7, 4}) {
    const float hz = 2 * std::round(SemitoneHz(root + step) / 2);
    writer.Tone(hz, 0.5f, 0.3f, 0);
  }
  return writer;
}

int Usage() {
  std::fprintf(stderr, "usage: make_clips [--resources DIR] [--effects] PATH... [--music PATH...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root = engine::DefaultResourcesPath();
  std::vector<Request> requests;
  bool music = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--resources" && i + 1 < argc) {
      root = argv[++i];
    } else if (arg == "--music" || arg == "--effects") {
      music = arg == "--music";
    } else if (arg.starts_with("-")) {
      return Usage();
    } else {
      if (arg.ends_with(".wav")) arg.resize(arg.size() - 4);
      if (!engine::Resources::IsSafePath(arg)) {
        std::fprintf(stderr, "make_clips: '%s' is not a resource path\n", argv[i]);
        return 2;
      }
      requests.push_back({arg, music});
    }
  }
  if (requests.empty()) return Usage();
  std::sort(requests.begin(), requests.end(), [](const Request& a, const Request& b) { return a.path < b.path; });
  requests.erase(std::unique(requests.begin(), requests.end(),
                             [](const Request& a, const Request& b) { return a.path == b.path; }),
                 requests.end());

  const engine::FileStore files(root);
  std::set<int> usedSlots;
  int failures = 0;
  for (const Request& request : requests) {
    const uint32_t hash = Fnv1a(request.path);
    engine::WavWriter clip(kRate);
    std::string what = "music";
    if (request.music) {
      clip = Music(hash);
    } else {
      int slot = static_cast<int>(hash % kToneSlots);
      for (int tries = 0; tries < kToneSlots && usedSlots.count(slot); ++tries) slot = (slot + 1) % kToneSlots;
      usedSlots.insert(slot);
      clip = Effect(hash, slot);
      what = std::to_string(static_cast<int>(std::lround(SemitoneHz(slot)))) + " Hz";
    }
    const std::filesystem::path file = root / (request.path + ".wav");
    if (!clip.Save(files, request.path + ".wav")) {
      std::fprintf(stderr, "make_clips: cannot write %s\n", file.c_str());
      ++failures;
      continue;
    }
    std::printf("%s  %.2f s  %s\n", file.c_str(), static_cast<double>(clip.frames()) / kRate, what.c_str());
  }
  return failures ? 1 : 0;
}
