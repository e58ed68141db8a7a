#pragma once
// Whether a transcript tells every change of the balances: each "coins +N = M"
// (or gems) line leads from the balance last told, every level line's
// "coins C, gems G" is the balance last told, and the lines of each try add
// up to the figures its "level N left" line states.
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

// Each place the chain breaks, with its line number; empty when it holds.
inline std::vector<std::string> BalanceChainBreaks(const std::string& transcript) {
  static const std::regex start(R"(\] level (\d+): map .*, coins (-?\d+), gems (-?\d+)$)");
  static const std::regex change(R"(\] (coins|gems) ([-+]\d+) = (-?\d+)$)");
  static const std::regex left(R"(\] level (\d+) left: .*, coins ([-+]\d+), gems ([-+]\d+), )");
  static constexpr std::array<const char*, 2> kNames{"coins", "gems"};
  std::array<int64_t, 2> told{};  // the balances last told
  std::array<int64_t, 2> sum{};   // the changes told in this try
  bool started = false;           // a level line has stated the balances
  std::vector<std::string> breaks;
  std::istringstream lines(transcript);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::smatch m;
    if (std::regex_search(line, m, start)) {
      for (size_t i = 0; i < 2; ++i) {
        const int64_t stated = std::stoll(m[i + 2]);
        if (started && stated != told[i])
          breaks.push_back(fmt::format("line {}: level {} starts with {} {}, but the last told was {}", number,
                                       m[1].str(), kNames[i], stated, told[i]));
        told[i] = stated;
        sum[i] = 0;
      }
      started = true;
    } else if (std::regex_search(line, m, change)) {
      const size_t i = m[1] == "coins" ? 0 : 1;
      const int64_t by = std::stoll(m[2]), now = std::stoll(m[3]);
      if (started && told[i] + by != now)
        breaks.push_back(fmt::format("line {}: {} {:+} = {} does not lead from the last told, {}", number, kNames[i],
                                     by, now, told[i]));
      told[i] = now;
      sum[i] += by;
    } else if (std::regex_search(line, m, left)) {
      for (size_t i = 0; i < 2; ++i)
        if (const int64_t stated = std::stoll(m[i + 2]); stated != sum[i])
          breaks.push_back(fmt::format("line {}: level {} left with {} {:+}, but its lines add up to {:+}", number,
                                       m[1].str(), kNames[i], stated, sum[i]));
      sum = {};
    }
  }
  return breaks;
}

}  // namespace apptest
