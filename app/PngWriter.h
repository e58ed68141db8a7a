#pragma once
// Writes pictures as PNG files of a folder on worker threads, so that
// encoding them never holds up the frames. A picture handed over must not
// change any more; Finish waits until every file is written.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
class FileStore;
class Texture;
}

class PngWriter {
 public:
  // The folder outlives the writer.
  PngWriter(const engine::FileStore& folder, size_t workers);
  ~PngWriter();  // finishes first
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // A file of the folder by its name.
  void Write(std::string name, std::shared_ptr<const engine::Texture> picture);
  // Waits for the files handed over so far; the number of them that could
  // not be written (the folder's writer says why, for each).
  int Finish();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const engine::FileStore& folder_;
  std::deque<std::pair<std::string, std::shared_ptr<const engine::Texture>>> queue_;
  size_t busy_ = 0;
  bool stopping_ = false;
  int failed_ = 0;
  std::vector<std::thread> workers_;
};
