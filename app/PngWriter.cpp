#include "app/PngWriter.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

PngWriter::PngWriter(size_t workers) {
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

void PngWriter::Write(std::filesystem::path path, std::shared_ptr<const engine::Texture> picture) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(path), std::move(picture));
  }
  wake_.notify_one();
}

bool PngWriter::Finish() {
  std::vector<std::filesystem::path> failed;
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    failed.swap(failed_);
  }
  for (const std::filesystem::path& path : failed) engine::Log::Warning("picture {} could not be written", path.string());
  return failed.empty();
}

void PngWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left
    auto [path, picture] = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    const std::vector<uint8_t> png = picture->EncodePng();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const bool written = static_cast<bool>(file);
    file.close();
    lock.lock();
    if (!written) failed_.push_back(path);
    --busy_;
    if (queue_.empty() && busy_ == 0) done_.notify_all();
  }
}
