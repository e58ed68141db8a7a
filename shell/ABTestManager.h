#pragma once
// A persistent A/B variant per test, drawn once with weights and stored.
#include <string>
#include <utility>
#include <vector>

class ABTestManager {
 public:
  // "v" + the app version: a new version draws its variant again.
  static std::string autoName();
  static void SetWithWeights(const std::string& name, const std::vector<int>& weights);
  static void SetWithWeights(const std::vector<int>& weights) { SetWithWeights(autoName(), weights); }
  static void Set(const std::string& name, int variantCount);
  static void Set(int variantCount) { Set(autoName(), variantCount); }
  // For this process only; not stored.
  static void Fixed(const std::string& name, int value) { Put(name, value); }
  static void Fixed(int value) { Fixed(autoName(), value); }
  // 0 when none was set.
  static int Get(const std::string& name);
  static int Get() { return Get(autoName()); }
  static std::string abtValue();
  static std::string ToString();
  static void Log(const std::string& log);

  // Test name to variant, in the order the tests were first set.
  static std::vector<std::pair<std::string, int>> functions;

 private:
  static void Put(const std::string& name, int variant);
};
