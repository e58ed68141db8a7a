#pragma once
// An audio clip: a resource of kind "clip", stored as a WAV file (".wav",
// PCM 8 or 16 bit, mono or stereo, any rate). The engine plays no sound, so
// a clip keeps what playback timing needs: its format and its length. The
// samples themselves are checked while decoding and then dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"

namespace engine {

class AudioClip {
 public:
  // samples counts frames: one sample per channel.
  AudioClip(std::string name, int channels, int frequency, int64_t samples);

  static const ResourceKind& Kind();
  // Decodes a WAV file's bytes; throws std::runtime_error saying what is
  // wrong with a truncated, malformed or unsupported file.
  static std::shared_ptr<const AudioClip> FromWav(std::string name, std::string_view bytes);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t samples() const { return samples_; }
  // Seconds.
  float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int64_t samples_;
};

}  // namespace engine
