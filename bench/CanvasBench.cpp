// The canvases of a 1280 x 720 screen drawn into a picture of its size: a
// screen-wide sliced panel, a grid of sliced buttons with labels, a text
// block, a filled bar, a masked list and a faded group of icons, about twice
// the screen's pixels in all. Against a row-wise copy of the picture's bytes
// ("copy_us"; the goal is at most ten times its time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRasterizer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace {

using Clock = std::chrono::steady_clock;

// The screen, the panel, the picture and the copied buffers all take their size from these two, so
// the drawing and its reference cover the same number of pixels.
constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kAtlas = "UI/game";

// Parents first, keeping local values rather than the world pose, then sets position and size, so
// both are relative to the parent.
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                          engine::Vector2 size) {
  engine::GameObject* object = engine::GameObject::CreateUI(name);
  engine::RectTransform* rt = object->rectTransform();
  rt->SetParent(parent->transform(), false);
  rt->SetAnchoredPosition(centre);
  rt->SetSizeDelta(size);
  return object;
}

engine::Image* Sprite(engine::GameObject* object, const char* sprite, engine::Image::Type type) {
  auto* image = object->AddComponent<engine::Image>();
  image->SetAtlasName(kAtlas);
  image->SetSpriteName(sprite);
  image->SetType(type);
  return image;
}

void Label(engine::GameObject* parent, const std::string& text, int size, engine::Vector2 box) {
  auto* label = Place("label", parent, {0, 0}, box)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->gameObject()->AddComponent<engine::Shadow>();
}

// Builds back to front: the panel fills the canvas, and what comes later overlaps it. The wide
// text block is centred on the panel and so crosses the button grid, which adds overdraw.
void BuildScreen() {
  engine::GameObject* root = engine::GameObject::CreateUI("Canvas");
  root->AddComponent<engine::Canvas>();
  engine::GameObject* panel = Place("panel", root, {0, 0}, {kWidth, kHeight});
  Sprite(panel, "frame_bg", engine::Image::Type::Sliced);
  const char* buttons[] = {"btn_green", "btn_red", "btn_gray"};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 5; ++column) {
      // Steps of 240 by 130 around 220 by 110 buttons leave gaps of 20 both ways; the columns run
      // from x -480 to 480, the rows sit at y 200, 70 and -60.
      engine::GameObject* button =
          Place("button", panel, {-480.0f + 240.0f * static_cast<float>(column), 200.0f - 130.0f * static_cast<float>(row)},
                {220, 110});
      // The sum changes by one per step, so neighbours in a row or column never share a sprite.
      Sprite(button, buttons[(row + column) % 3], engine::Image::Type::Sliced);
      Label(button, "Button " + std::to_string(row * 5 + column), 32, {200, 90});
    }
  engine::GameObject* bar = Place("bar", panel, {0, -180}, {1000, 40});
  Sprite(bar, "progress_fill", engine::Image::Type::Filled)->SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar->GetComponent<engine::Image>()->SetFillAmount(0.6f);
  Label(panel, "Level 12  -  coins 4520  -  gems 85\nThe quick brown fox jumps over the lazy dog", 40, {1200, 120});
  engine::GameObject* list = Place("list", panel, {-400, -280}, {400, 120});
  list->AddComponent<engine::RectMask2D>();
  // Item centres run from -100 to 200 against a mask reaching from -60 to 60: the third item (-8
  // to 48) shows whole, its two neighbours are cut, and the other three fall outside.
  for (int i = 0; i < 6; ++i) Sprite(Place("item", list, {0, -100.0f + 60.0f * static_cast<float>(i)}, {380, 56}),
                                     "tips_bg", engine::Image::Type::Sliced);
  engine::GameObject* icons = Place("icons", panel, {400, -280}, {400, 120});
  icons->AddComponent<engine::CanvasGroup>()->SetAlpha(0.7f);
  for (int i = 0; i < 4; ++i)
    Sprite(Place("icon", icons, {-150.0f + 100.0f * static_cast<float>(i), 0}, {96, 96}), "shop_quality_bg1",
           engine::Image::Type::Simple);
}

void BM_CanvasDraw(benchmark::State& state) {
  bench::QuietEngine e;
  // Set before the canvas is built and laid out, so that the layout sees this size.
  engine::Screen::SetResolution(kWidth, kHeight);
  BuildScreen();
  engine::CanvasUpdateRegistry::Current().Update();
  engine::RenderTexture picture(kWidth, kHeight, 0, engine::TextureFormat::RGBA32);
  engine::CanvasRasterizer::Render(picture);  // meshes and glyphs made before the timing
  // Both buffers are filled here, so the first timed copy does not pay for touching fresh memory.
  std::vector<uint8_t> from(static_cast<size_t>(kWidth) * kHeight * 4, 7), to(from.size());
  const size_t row = static_cast<size_t>(kWidth) * 4;
  double copyTime = 0;
  // Draw and copy alternate within each iteration, so a change in the machine's load affects both
  // alike.
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    engine::CanvasRasterizer::Render(picture);
    // Makes the compiler treat the written pixels as used, so it cannot drop or move the work past
    // the clock reading.
    benchmark::ClobberMemory();
    const double drawRun = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int y = 0; y < kHeight; ++y) std::memcpy(&to[static_cast<size_t>(y) * row], &from[static_cast<size_t>(y) * row], row);
    benchmark::ClobberMemory();
    copyTime += std::chrono::duration<double>(Clock::now() - start).count();
    // Only the draw is reported as the iteration's time; the copy is summed apart.
    state.SetIterationTime(drawRun);
  }
  // Mean seconds per copy turned into microseconds, the unit the draw is reported in.
  state.counters["copy_us"] = copyTime / static_cast<double>(state.iterations()) * 1e6;
}
// Without manual time the copy inside the loop would count towards the draw's figure.
BENCHMARK(BM_CanvasDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
