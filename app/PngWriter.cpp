#include "app/PngWriter.h"

#include <algorithm>

#include "engine/platform/FileStore.h"
#include "engine/render/Texture.h"

PngWriter::PngWriter(const engine::FileStore& folder, size_t workers) : folder_(folder) {
  for (size_t i = 0; i < std::max<size_t>(workers, 1); ++i) workers_.emplace_back([this] { Work(); });
}

PngWriter::~PngWriter() {
  Finish();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void PngWriter::Write(std::string name, std::shared_ptr<const engine::Texture> picture) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(name), std::move(picture));
  }
  wake_.notify_one();
}

int PngWriter::Finish() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  return failed_;
}

void PngWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left
    auto [name, picture] = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    const bool written = folder_.WriteBytes(name, picture->EncodePng());
    lock.lock();
    if (!written) ++failed_;
    --busy_;
    if (queue_.empty() && busy_ == 0) done_.notify_all();
  }
}
