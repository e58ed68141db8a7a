// Writes the paint brushes into the resources folder: two splat shapes
// (white, their shape in the alpha channel, so the paint colour tints them)
// and a height stamp (a dome in the red channel). 128 x 128 each; the same
// files every run.
//
//   make_brushes [--resources DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kSide = 128;
constexpr float kPi = std::numbers::pi_v<float>;

// A blob whose edge wobbles with the angle: 1 inside, 0 outside, soft over
// a pixel or two.
float Blob(float x, float y, float cx, float cy, float radius, float wobble, int lobes, float phase) {
  const float dx = x - cx, dy = y - cy;
  const float edge = radius * (1 + wobble * std::sin(static_cast<float>(lobes) * std::atan2(dy, dx) + phase));
  return std::clamp((edge - std::sqrt(dx * dx + dy * dy)) / 2 + 0.5f, 0.0f, 1.0f);
}

engine::Texture Splat01() {
  engine::Texture t(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float a = Blob(px, py, 64, 64, 44, 0.12f, 7, 0.4f);
      for (int i = 0; i < 5; ++i) {  // drops around the main blob
        const float angle = static_cast<float>(i) * 2 * kPi / 5 + 0.3f;
        a = std::max(a, Blob(px, py, 64 + 54 * std::cos(angle), 64 + 54 * std::sin(angle), 6, 0, 1, 0));
      }
      t.SetPixel(x, y, {1, 1, 1, a});
    }
  return t;
}

engine::Texture Splat02() {
  engine::Texture t(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      t.SetPixel(x, y, {1, 1, 1, Blob(px, py, 64, 64, 58, 0.05f, 11, 1.1f)});
    }
  return t;
}

engine::Texture Bump01() {
  engine::Texture t(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - 64) / 64, dy = (static_cast<float>(y) + 0.5f - 64) / 64;
      const float h = std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
      t.SetPixel(x, y, {h, h, h, 1});
    }
  return t;
}

bool Write(const std::filesystem::path& path, const engine::Texture& texture) {
  const std::vector<uint8_t> png = texture.EncodePng();
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path resources = engine::DefaultResourcesPath();
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--resources" && i + 1 < argc) {
      resources = argv[++i];
    } else {
      std::fprintf(stderr, "usage: make_brushes [--resources DIR]\n");
      return 2;
    }
  }
  const std::filesystem::path brushes = resources / "Entities" / "Brush";
  const bool ok = Write(brushes / "splat01.png", Splat01()) && Write(brushes / "splat02.png", Splat02()) &&
                  Write(brushes / "bump01.png", Bump01());
  if (!ok) std::fprintf(stderr, "make_brushes: cannot write under %s\n", brushes.c_str());
  return ok ? 0 : 1;
}
