#pragma once
// Writes outside the one writer: each line below is reported.
#include <filesystem>
#include <fstream>

inline void Scratch(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / "page.html");
  out << "page";
}
