// Benchmarks of the work that grows with the game, each beside a reference
// measured in the same run so figures compare across machines.
#include <benchmark/benchmark.h>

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

// Reference for table loading: a raw scan of the same text for separators.
void BM_TableParseReference(benchmark::State& state) {
  QuietEngine e;
  const std::string text = engine::Resources::Load<engine::TextAsset>("WeaponLevelTemplate")->text();
  for (auto _ : state) {
    size_t fields = 0;
    for (size_t at = text.find("%^%"); at != std::string::npos; at = text.find("%^%", at + 3)) ++fields;
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableParseReference);

// The same text handed to its table and parsed into rows.
void BM_TableParse(benchmark::State& state) {
  QuietEngine e;
  ConfigManager::Initialize();
  const std::string text = engine::Resources::Load<engine::TextAsset>("WeaponLevelTemplate")->text();
  for (auto _ : state) {
    WeaponLevelTemplate::SetSerializeCsv(text);
    benchmark::DoNotOptimize(WeaponLevelTemplate::Dic().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableParse);

void BM_InstantiateScene(benchmark::State& state) {
  QuietEngine e;
  for (auto _ : state) {
    engine::GameObject* made = engine::Instantiate("Scenes/GameScene");
    engine::DestroyImmediate(made);
  }
}
BENCHMARK(BM_InstantiateScene);

}  // namespace
