/*
 * Replaces the program's global new and delete with malloc and free, and counts the news made
 * between StartCounting and StopCounting. The state is atomic because news can come from several
 * threads.
 */
#include "CountingNew.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>

namespace {

std::atomic<long long> gNews{0};
std::atomic<bool> gCounting{false};
std::atomic<int> gTraces{0};

void Count() {
  if (!gCounting.load(std::memory_order_relaxed)) return;
  gNews.fetch_add(1, std::memory_order_relaxed);
  // The subtraction decides who prints: with one trace left and two threads past the first test,
  // one gets 1 and prints, the other gets 0 and does not.
  if (gTraces.load() > 0 && gTraces.fetch_sub(1) > 0) {
    gCounting = false;  // the trace's own allocations do not count
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fputs("--- operator new\n", stderr);
    backtrace_symbols_fd(frames, n, 2);
    gCounting = true;
  }
}

void* Allocate(std::size_t size) {
  Count();
  // malloc(0) may return null, which would look like a failure here, so an empty request takes one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace steady {

void StartCounting(int traces) {
  // Counting is switched on last, after both counters hold their new values.
  gTraces = traces;
  gNews = 0;
  gCounting = true;
}

long long StopCounting() {
  gCounting = false;
  return gNews;
}

}  // namespace steady

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (temporary buffers use them): left to the runtime,
// their blocks would come back through the free above from another allocator.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
