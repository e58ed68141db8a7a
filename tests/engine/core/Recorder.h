/*
 * Gives tests a written record of lifecycle hooks that they can search and check for order. A
 * Recorder passes the hooks it overrides to an optional HookLog, then runs the callback a test may
 * have set for that hook. HookLog stores plain text entries, and its lookups compare whole
 * entries.
 */
#pragma once
// A behaviour that records each hook it receives with the frame it ran in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace coretest {

struct HookLog {
  // Entries read who.hook@frame, such as "a.Update@2".
  std::vector<std::string> entries;
  void Add(const std::string& who, const std::string& hook) {
    entries.push_back(who + "." + hook + "@" + std::to_string(engine::Time::frameCount()));
  }
  bool Has(const std::string& entry) const {
    for (const auto& e : entries)
      if (e == entry) return true;
    return false;
  }
  // Gives the position of the first match, or -1; repeats further on are ignored.
  int IndexOf(const std::string& entry) const {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == entry) return static_cast<int>(i);
    return -1;
  }
  // Both present and `first` right before (or, unless `adjacent`, anywhere before) `second`.
  ::testing::AssertionResult Before(const std::string& first, const std::string& second, bool adjacent = false) const {
    const int a = IndexOf(first), b = IndexOf(second);
    if (a < 0) return ::testing::AssertionFailure() << "no " << first;
    if (b < 0) return ::testing::AssertionFailure() << "no " << second;
    // With first at 2 and second at 4 the check passes, but with adjacent set it needs second at
    // 3.
    if (adjacent ? b != a + 1 : a >= b)
      return ::testing::AssertionFailure() << first << " at " << a << ", " << second << " at " << b;
    return ::testing::AssertionSuccess();
  }
};

class Recorder : public engine::Behaviour {
 public:
  // The log is not owned and must outlive the Recorder, as OnDestroy still writes to it; null
  // turns recording off.
  Recorder(HookLog* log = nullptr, std::string who = "") : log_(log), who_(std::move(who)) {}
  std::function<void()> onAwake, onStart, onUpdate, onDestroy;

  void Awake() override { Record("Awake", onAwake); }
  void OnEnable() override { Record("OnEnable", nullptr); }
  void Start() override { Record("Start", onStart); }
  void Update() override { Record("Update", onUpdate); }
  void LateUpdate() override { Record("LateUpdate", nullptr); }
  void OnDisable() override { Record("OnDisable", nullptr); }
  void OnDestroy() override { Record("OnDestroy", onDestroy); }

 private:
  void Record(const char* hook, const std::function<void()>& extra) {
    // The entry goes in before the callback runs, so it survives a callback that throws and
    // precedes entries the callback causes.
    if (log_) log_->Add(who_.empty() ? name() : who_, hook);
    if (extra) extra();
  }
  HookLog* log_;
  std::string who_;
};

}  // namespace coretest
