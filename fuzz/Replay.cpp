// Feeds a fuzz target the files named on its command line, and every file of
// the folders named there, one input each, as libFuzzer's standalone mode
// does: the builds without libFuzzer link their targets with this, so the
// sanitizer build replays every corpus. An input must be answered within a
// second of processor time.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

constexpr double kMostSeconds = 1;

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path given = argv[i];
    if (!fs::is_directory(given)) {
      inputs.push_back(given);
      continue;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(given))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  int slow = 0;
  for (const fs::path& input : inputs) {
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "fuzz replay: cannot read %s\n", input.c_str());
      return 1;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const double start = ProcessorSeconds();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const double took = ProcessorSeconds() - start;
    if (took > kMostSeconds) {
      std::fprintf(stderr, "fuzz replay: %s took %.2f s of processor time (at most %.0f)\n", input.c_str(), took,
                   kMostSeconds);
      ++slow;
    }
  }
  std::printf("fuzz replay: %zu inputs, %d too slow\n", inputs.size(), slow);
  return slow == 0 ? 0 : 1;
}
