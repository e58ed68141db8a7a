/*
 * Shares the indices below count between helper threads and the caller through one atomic counter,
 * then rethrows the first exception caught.
 */
#include "engine/core/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

void ParallelFor(int count, int threads, const std::function<void(int)>& piece) {
  if (count <= 0) return;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // The caller is one of the workers: 3 pieces, 8 threads and 4 cores give 3 workers, so 2
  // helpers.
  const int workers = std::clamp(std::min(threads, cores), 1, count);
  std::atomic<int> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      try {
        piece(i);
      } catch (...) {
        std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        next = count;  // the others stop at their next piece
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<size_t>(workers - 1));
  for (int i = 1; i < workers; ++i) helpers.emplace_back(work);
  work();
  // Helpers use this call's locals by reference, so all must finish before it returns or throws.
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace engine
