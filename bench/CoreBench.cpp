// Benchmarks of the work that grows with the game, each beside a reference
// measured in the same run so figures compare across machines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchEngine.h"
#include "data/ConfigManager.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

using bench::QuietEngine;

// The text of a table handed to it and parsed into rows, against a raw scan
// of the same text for its field separators ("scan_us"), timed in the same
// iterations so that both see the machine's load alike.
void BM_TableParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  QuietEngine e;
  ConfigManager::Initialize();
  const std::string text = engine::Resources::Load<engine::TextAsset>("WeaponLevelTemplate")->text();
  double scanTime = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    WeaponLevelTemplate::SetSerializeCsv(text);
    benchmark::DoNotOptimize(WeaponLevelTemplate::Dic().size());
    const Clock::time_point parsed = Clock::now();
    size_t fields = 0;
    for (size_t at = text.find("%^%"); at != std::string::npos; at = text.find("%^%", at + 3)) ++fields;
    benchmark::DoNotOptimize(fields);
    scanTime += std::chrono::duration<double>(Clock::now() - parsed).count();
    state.SetIterationTime(std::chrono::duration<double>(parsed - start).count());
  }
  state.counters["scan_us"] = scanTime / static_cast<double>(state.iterations()) * 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableParse)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_InstantiateScene(benchmark::State& state) {
  QuietEngine e;
  for (auto _ : state) {
    engine::GameObject* made = engine::Instantiate("Scenes/GameScene");
    engine::DestroyImmediate(made);
  }
}
BENCHMARK(BM_InstantiateScene);

}  // namespace
