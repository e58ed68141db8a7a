#pragma once
// A text resource (".txt"): the file's bytes, as text and as raw bytes.
#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/Resources.h"

namespace engine {

class TextAsset {
 public:
  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}

  static const ResourceKind& Kind();

  const std::string& text() const { return bytes_; }
  std::span<const uint8_t> bytes() const { return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()}; }

 private:
  std::string bytes_;
};

}  // namespace engine
