/*
 * Logs exceptions caught elsewhere and tallies them for the whole process. Report turns the error
 * into one line, which is both the log text and the key for counting repeats. The tally lasts
 * until the engine's process reset clears it.
 */
#include "engine/core/Contained.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Reports {
  int count = 0;
  std::vector<std::pair<std::string, int>> named;
};

Reports& State() {
  static Reports reports;
  return reports;
}

const bool kResetRegistered = Engine::AddProcessReset([] { State() = {}; });

std::string Text(const std::exception_ptr& error) {
  try {
    // Rethrowing is how the held exception's type and text are reached.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of no standard kind";
  }
}

}  // namespace

void Contained::Report(std::string_view what, std::string_view who, const std::exception_ptr& error) {
  const std::string line = Log::Format("exception in {} of '{}': {}", what, who, Text(error));
  Log::Write(LogLevel::Error, line);
  Reports& reports = State();
  ++reports.count;
  const auto same = std::find_if(reports.named.begin(), reports.named.end(),
                                 [&line](const std::pair<std::string, int>& named) { return named.first == line; });
  // Once 20 lines are kept, a new distinct line raises only the total, while a kept one still
  // gains.
  if (same != reports.named.end())
    ++same->second;
  else if (reports.named.size() < kMostNamed)
    reports.named.emplace_back(line, 1);
}

int Contained::count() { return State().count; }

const std::vector<std::pair<std::string, int>>& Contained::named() { return State().named; }

}  // namespace engine
