#include "app/PngWriter.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileStore.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace {

// The memory a picture holds: its pixels, and a render texture's depths.
size_t HeldBytes(const engine::Texture& picture) {
  size_t bytes = picture.pixels().size();
  if (const auto* target = dynamic_cast<const engine::RenderTexture*>(&picture))
    bytes += target->depth().size() * sizeof(float);
  return bytes;
}

}  // namespace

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

void PngWriter::Write(std::string name, const Draw& draw) {
  std::unique_lock lock(mutex_);
  while (bytesInFlight_ >= kMostBytesInFlight && !engine::Application::quitRequested())
    written_.wait_for(lock, kQuitLook);
  // Asked to quit, the run waits for no room: the picture is not taken.
  if (bytesInFlight_ >= kMostBytesInFlight) {
    ++failed_;
    ++unbegun_;
    return;
  }
  lock.unlock();
  // Drawn unlocked, as the workers let go of the memory it may take again.
  try {
    std::shared_ptr<const engine::Texture> picture = draw();
    const size_t bytes = HeldBytes(*picture);
    lock.lock();
    queue_.push_back({std::move(name), std::move(picture), bytes});
    ++inFlight_;
    bytesInFlight_ += bytes;
    mostInFlight_ = std::max(mostInFlight_, inFlight_);
    mostBytesInFlight_ = std::max(mostBytesInFlight_, bytesInFlight_);
  } catch (const std::bad_alloc&) {
    if (!lock.owns_lock()) lock.lock();
    ++failed_;
    ++lost_;
    return;
  }
  lock.unlock();
  wake_.notify_one();
}

int PngWriter::Finish() {
  std::unique_lock lock(mutex_);
  while (!written_.wait_for(lock, kQuitLook, [this] { return inFlight_ == 0; })) {
    if (!engine::Application::quitRequested()) continue;
    // Asked to quit, only those being written are waited for.
    for (const Job& job : queue_) bytesInFlight_ -= job.bytes;
    inFlight_ -= queue_.size();
    failed_ += static_cast<int>(queue_.size());
    unbegun_ += queue_.size();
    queue_.clear();
  }
  if (unbegun_ > 0) {
    engine::Log::Warning("{} pictures were not written: the run was asked to quit before they were", unbegun_);
    unbegun_ = 0;
  }
  if (lost_ > 0) {
    engine::Log::Warning("{} pictures were lost: there was not enough memory to draw, encode or write them", lost_);
    lost_ = 0;
  }
  return failed_;
}

size_t PngWriter::mostInFlight() const {
  std::lock_guard lock(mutex_);
  return mostInFlight_;
}

size_t PngWriter::mostBytesInFlight() const {
  std::lock_guard lock(mutex_);
  return mostBytesInFlight_;
}

void PngWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    bool written = false, lost = false;
    try {
      const std::vector<uint8_t> png = job.picture->EncodePng();
      lost = png.empty();
      written = !lost && folder_.WriteBytes(job.name, png);
    } catch (const std::bad_alloc&) {
      lost = true;
    }
    // Let go before it leaves the flight, so the next drawing may take its memory.
    job.picture.reset();
    lock.lock();
    if (!written) ++failed_;
    if (lost) ++lost_;
    --inFlight_;
    bytesInFlight_ -= job.bytes;
    written_.notify_all();
  }
}
