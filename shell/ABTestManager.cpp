/*
 * Gives each named test a variant number and keeps it in two places: the list in memory, which Get
 * and ToString read, and the Archive, which carries it over to the next run. A test has to be set
 * in each process before Get can see it, because Get never looks in the Archive.
 */
#include "shell/ABTestManager.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/platform/Application.h"
#include "shell/Archive.h"

std::vector<std::pair<std::string, int>> ABTestManager::functions;

namespace {
// Empties only the list in memory; the stored variants stay, so setting a test again finds its old
// one.
[[maybe_unused]] const bool kReset = engine::Engine::AddProcessReset([] { ABTestManager::functions.clear(); });
}  // namespace

std::string ABTestManager::autoName() { return "v" + engine::Application::version(); }

void ABTestManager::SetWithWeights(const std::string& name, const std::vector<int>& weights) {
  const std::string key = engine::Format("abtest_{0}", name);
  const int count = static_cast<int>(weights.size());
  if (Archive::HasKey(key)) {
    // A stored variant outside [0, count) is drawn again; a negative one
    // would give keys like "v1.2.0.-1_...".
    const int stored = Archive::GetInt(key, -1, {0, std::max(count - 1, 0), -1, engine::Outside::fallback});
    // Also turns down the default of -1, and a stored 0 when there are no weights, since count is
    // then 0.
    if (stored >= 0 && stored < count) {
      Put(name, stored);
      return;
    }
  }
  int variant = 0;
  long long sum = 0;
  for (int w : weights) sum += w > 0 ? w : 0;
  if (sum > 0) {
    // With weights {1, 3} the sum is 4: r = 0 picks variant 0, as 1 > 0, while r = 1, 2 or 3 picks
    // variant 1, where the running total reaches 4. Weights of zero or less add nothing and are
    // never picked; if none is positive, variant 0 stands.
    const int r = engine::Random::Range(0, static_cast<int>(std::min<long long>(sum, INT32_MAX)));
    long long running = 0;
    for (int i = 0; i < count; ++i) {
      running += weights[static_cast<size_t>(i)] > 0 ? weights[static_cast<size_t>(i)] : 0;
      if (running > r) {
        variant = i;
        break;
      }
    }
  }
  Put(name, variant);
  Archive::SetInt(key, variant);
  Archive::Save();
}

void ABTestManager::Set(const std::string& name, int variantCount) {
  // Equal weights give equal chances: a count of 3 becomes {1, 1, 1}. A negative count is raised
  // to 0 first, as the cast to size_t would make it huge.
  SetWithWeights(name, std::vector<int>(static_cast<size_t>(std::max(variantCount, 0)), 1));
}

void ABTestManager::Put(const std::string& name, int variant) {
  for (auto& [existing, value] : functions)
    if (existing == name) {
      value = variant;
      return;
    }
  functions.emplace_back(name, variant);
}

int ABTestManager::Get(const std::string& name) {
  for (const auto& [existing, value] : functions)
    if (existing == name) return value;
  return 0;
}

std::string ABTestManager::abtValue() { return engine::Format("{0}.{1}", autoName(), Get()); }

std::string ABTestManager::ToString() {
  std::string out;
  for (const auto& [name, variant] : functions) out += engine::Format("{0}-{1},", name, variant);
  if (!out.empty()) out.pop_back();
  return out;
}

void ABTestManager::Log(const std::string& log) { engine::Log::Info("<color=#FFFF00>{}</color>", log); }
