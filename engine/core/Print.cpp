#include "engine/core/Print.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>

namespace engine {
namespace {

struct Failed {
  std::FILE* stream = nullptr;
  PrintLoss loss;
};

// The streams a print failed on; a program prints to few, and a lost line
// past them is still not written, only not counted.
struct FailedStreams {
  std::mutex mutex;
  std::array<Failed, 8> streams;
};

FailedStreams& Failures() {
  static FailedStreams failures;
  return failures;
}

// Notes the lines lost on a stream that has failed; its first failure gives the error.
void NoteLost(std::FILE* out, size_t lines, int error) {
  FailedStreams& failures = Failures();
  const std::lock_guard<std::mutex> lock(failures.mutex);
  for (Failed& failed : failures.streams)
    if (failed.stream == out || failed.stream == nullptr) {
      if (failed.stream == nullptr) failed = {out, {0, error}};
      if (failed.loss.error != EPIPE) failed.loss.lines += lines;
      return;
    }
}

size_t LinesOf(std::string_view text) {
  return std::max<size_t>(1, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
}

}  // namespace

void Print(std::FILE* out, std::string_view text) {
  if (std::ferror(out)) {
    NoteLost(out, LinesOf(text), 0);
    return;
  }
  errno = 0;
  std::fwrite(text.data(), 1, text.size(), out);
  if (std::ferror(out)) NoteLost(out, LinesOf(text), errno);
}

PrintLoss PrintLost(std::FILE* out) {
  if (!std::ferror(out)) {
    errno = 0;
    if (std::fflush(out) == 0) return {};
    NoteLost(out, 1, errno);
  }
  FailedStreams& failures = Failures();
  const std::lock_guard<std::mutex> lock(failures.mutex);
  for (const Failed& failed : failures.streams)
    if (failed.stream == out) return failed.loss.error == EPIPE ? PrintLoss{} : failed.loss;
  return {};
}

}  // namespace engine
