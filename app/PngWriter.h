#pragma once
// Writes pictures as PNG files of a folder on worker threads, so that
// encoding them never holds up the frames. A picture handed over must not
// change any more; Finish waits until every file is written.
//
// The pictures in flight (taken and not yet written) are bounded by the
// memory they hold: past kMostBytesInFlight the taker waits for the encoder
// before it draws the next, so a run holds a few pictures at most at any
// size. A picture whose memory cannot be had, where it is drawn or where it
// is encoded and written, is lost and counted with the files not written.
// Once the application is asked to quit, nothing waits for room and Finish
// waits only for the files being written: the rest are counted as not written.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class FileStore;
class Texture;
}

class PngWriter {
 public:
  // A picture is drawn only while those in flight hold less than this, so
  // they hold at most this and one more: one at a time at the largest size.
  static constexpr size_t kMostBytesInFlight = size_t{256} << 20;

  // The folder outlives the writer.
  PngWriter(const engine::FileStore& folder, size_t workers);
  ~PngWriter();  // finishes first
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Draws a picture (never none) once there is room for it, and writes it
  // as the folder's file of that name.
  using Draw = std::function<std::shared_ptr<const engine::Texture>()>;
  void Write(std::string name, const Draw& draw);
  // Waits for the files handed over so far; the number of them that could
  // not be written (the folder's writer says why, for each) or were lost
  // (said here, once for all).
  int Finish();
  // The most pictures that were in flight at once, and the most memory they held.
  size_t mostInFlight() const;
  size_t mostBytesInFlight() const;

 private:
  struct Job {
    std::string name;
    std::shared_ptr<const engine::Texture> picture;
    size_t bytes;
  };
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_, written_;
  const engine::FileStore& folder_;
  std::deque<Job> queue_;
  size_t inFlight_ = 0, bytesInFlight_ = 0;
  size_t mostInFlight_ = 0, mostBytesInFlight_ = 0;
  bool stopping_ = false;
  int failed_ = 0;
  int lost_ = 0;  // of failed_, for want of memory, and not yet said
  size_t unbegun_ = 0;  // of failed_, dropped for the quit request, and not yet said
  // How often a wait looks at the quit request, which no one notifies.
  static constexpr std::chrono::milliseconds kQuitLook{50};
  std::vector<std::thread> workers_;
};
