#pragma once
// A level that runs far past what its script can need without ending is
// said once (a script the map checks could not refuse may still never end).
// What a script can need is reckoned generously from its nodes: a stage's
// walk and fights, each wait and talk line, each planned spawn and the
// monsters it splits into.
#include <cstdint>
#include <string>

namespace BehaviorWorkflow {
class Runtime;
}

class LevelOverrun {
 public:
  // Game seconds the stages of the runtime can need at most.
  static float ScriptSeconds(const BehaviorWorkflow::Runtime& runtime);
  // Warns that the level has run `played` seconds, past `budget`; once a
  // level for the whole run, however often it is tried.
  static void Say(int32_t levelIndex, const std::string& map, float played, float budget);
};
