#pragma once
// Counts the process's operator news while counting is on. Defined in a
// source of its own, so that no caller's inlined new and delete pair is
// seen next to the malloc and free behind them.
namespace steady {

void StartCounting(int traces);  // prints the call stacks of the first `traces` news
long long StopCounting();        // the news since StartCounting

}  // namespace steady
