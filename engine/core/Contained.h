#pragma once
// The exceptions the engine and the game contain: a hook, routine, callback
// or handler that let one out is logged and counted here, so a run can say
// how many there were and name them, and end with a status of its own.
// Every containment reports through Report, whatever it contains.
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Contained {
 public:
  // The distinct lines kept, each with its count; past them only the count grows.
  static constexpr size_t kMostNamed = 20;

  // Logs "exception in <what> of '<who>': <its text>" as an error and counts it.
  static void Report(std::string_view what, std::string_view who, const std::exception_ptr& error);
  // Since the process state was last reset.
  static int count();
  // The first kMostNamed distinct lines, each with how often it came.
  static const std::vector<std::pair<std::string, int>>& named();
};

}  // namespace engine
