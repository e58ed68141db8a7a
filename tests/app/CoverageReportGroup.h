#pragma once
// Reads one group's line of a run's coverage report ("  monsters killed: bat 3, slime 1").
#include <map>
#include <regex>
#include <string>

namespace apptest {

// The group's kinds and their counts; empty when the report has no such line.
inline std::map<std::string, int> ReportGroup(const std::string& transcript, const std::string& group) {
  static const std::regex count(R"(([^ ,]+) (\d+)(,|$))");
  const std::regex line("\n  " + group + ": ([^\n]*)");
  std::map<std::string, int> kinds;
  std::smatch match;
  if (!std::regex_search(transcript, match, line)) return kinds;
  const std::string counts = match[1].str();
  for (std::sregex_iterator it(counts.begin(), counts.end(), count), end; it != end; ++it)
    kinds[(*it)[1].str()] = std::stoi((*it)[2]);
  return kinds;
}

}  // namespace apptest
