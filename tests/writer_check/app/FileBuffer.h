#pragma once
// A file buffer opened by path for writing.
#include <fstream>
#include <string>

inline bool Save(const std::string& path, const std::string& text) {
  std::filebuf buffer;
  if (!buffer.open(path, std::ios::out | std::ios::binary)) return false;
  buffer.sputn(text.data(), static_cast<std::streamsize>(text.size()));
  return buffer.close() != nullptr;
}
