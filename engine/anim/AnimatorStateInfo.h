#pragma once
// What an animator layer plays: a state, or the state a cross-fade moves to.
#include <cstdint>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
  int32_t shortNameHash = 0;  // Animator::StringToHash of the state's name; 0 for none
  // Seconds into the state over its clip's length; it goes on past 1 (a
  // looping state's whole part counts the loops, a finished one holds past 1).
  float normalizedTime = 0;
  float length = 0;  // the clip's length in seconds
  bool loop = false;

  bool IsName(std::string_view name) const;
};

}  // namespace engine
