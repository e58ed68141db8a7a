/*
 * Reads to the end from an open stream or a path.
 */
#include "support/ReadAll.h"

#include <fstream>
#include <iterator>

std::string ReadAll(std::FILE* file) {
  // Pushes out buffered writes before going back to the start.
  std::fflush(file);
  std::rewind(file);
  std::string all;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) all.append(buffer, n);
  return all;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
