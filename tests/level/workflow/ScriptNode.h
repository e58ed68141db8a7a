#pragma once
// A scripted action node for tests: records every hook with the frame it ran
// in, and reports done after a given number of updates.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "level/workflow/Dependency.h"

namespace workflowtest {

struct Journal {
  std::vector<std::string> lines;
  bool Has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
};

class ScriptNode : public BehaviorWorkflow::Dependency {
 public:
  static Journal* journal;
  // Updates before done: 1 = done at its first update; 0 = never.
  int updatesToFinish = 1;
  int updates = 0;

 protected:
  void Note(const char* hook) {
    if (journal) journal->lines.push_back(name() + "." + hook + "@" + std::to_string(engine::Time::frameCount()));
  }
  void OnSetup() override { Note("OnSetup"); }
  void OnEnter() override { Note("OnEnter"); }
  bool OnUpdate(float) override {
    Note("OnUpdate");
    ++updates;
    return updatesToFinish > 0 && updates >= updatesToFinish;
  }
  void OnPause() override { Note("OnPause"); }
  void OnResume() override { Note("OnResume"); }
  void OnExit() override {
    Note("OnExit");
    Dependency::OnExit();
  }
  void OnClear() override { Note("OnClear"); }
};

}  // namespace workflowtest
