#pragma once
// Writes pictures as PNG files on worker threads, so that encoding them
// never holds up the frames. A picture handed over must not change any
// more; Finish waits until every file is written.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
class Texture;
}

class PngWriter {
 public:
  explicit PngWriter(size_t workers);
  ~PngWriter();  // finishes first
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  void Write(std::filesystem::path path, std::shared_ptr<const engine::Texture> picture);
  // Waits for the files handed over so far; false when one could not be
  // written (each is logged).
  bool Finish();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::pair<std::filesystem::path, std::shared_ptr<const engine::Texture>>> queue_;
  size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::filesystem::path> failed_;  // logged by Finish, on the caller's thread
  std::vector<std::thread> workers_;
};
