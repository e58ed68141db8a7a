#pragma once
// The benchmarks' composition root: an engine with every layer installed, as
// the desktop edition installs them, and a quiet log. Also the helper that
// puts each figure beside a reference measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/AllLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace bench {

struct QuietEngine {
  QuietEngine() {
    engine::Log::SetEchoToStderr(false);
    engine::Engine::ResetProcessState();
    engine::InstallAllLayers(engine);
  }
  engine::Engine engine;
};

// Nanoseconds per run of f, over `runs` runs.
template <typename F>
double NanosPerRun(F&& f, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / runs;
}

// Times the benchmark's own loop and a reference of the same work, and
// reports both with their ratio; `prepare` runs between the two, untimed.
template <typename Measured, typename Reference, typename Prepare = void (*)()>
void AgainstReference(benchmark::State& state, Measured&& measured, Reference&& reference,
                      Prepare&& prepare = [] {}) {
  const auto start = std::chrono::steady_clock::now();
  int64_t runs = 0;
  for (auto _ : state) {
    measured();
    ++runs;
  }
  const auto end = std::chrono::steady_clock::now();
  const double ns = std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(runs);
  prepare();
  const double refNs = NanosPerRun(reference, static_cast<int>(std::max<int64_t>(runs, 16)));
  state.counters["ns"] = ns;
  state.counters["ref_ns"] = refNs;
  state.counters["ratio"] = refNs > 0 ? ns / refNs : 0;
}

}  // namespace bench
