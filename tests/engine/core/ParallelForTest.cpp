// Pieces of a job run on several threads: each exactly once, and a piece's
// exception ends the call once the others have stopped.
#include "engine/core/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(ParallelFor, EveryPieceRunsOnceWhateverTheThreads) {
  for (int threads : {1, 3, 8, 64})
    for (int count : {0, 1, 7, 100}) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
      ParallelFor(count, threads, [&](int i) { ++runs[static_cast<size_t>(i)]; });
      for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << threads << " threads, piece " << i;
    }
}

TEST(ParallelFor, APiecesExceptionReachesTheCaller) {
  std::atomic<int> ran{0};
  EXPECT_THROW(ParallelFor(50, 4,
                           [&](int i) {
                             ++ran;
                             if (i == 3) throw std::runtime_error("piece 3");
                           }),
               std::runtime_error);
  EXPECT_GE(ran, 4);
}

}  // namespace
}  // namespace engine
