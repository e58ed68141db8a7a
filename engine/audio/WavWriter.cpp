/*
 * Builds a sound in memory as 16-bit samples and turns it into the bytes of a WAV file. Tone,
 * Noise and Silence append to samples_ and return the writer, so the order of the calls is the
 * order of the sound. Encode puts a 44-byte header before the samples without changing them, and
 * Save hands the result to a FileStore.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/platform/FileStore.h"

namespace engine {
namespace {

// Low byte first, as WAV requires: 0x1234 in 2 bytes becomes 34 12.
void PutLittle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

WavWriter::WavWriter(int frequency, int channels) : frequency_(frequency), channels_(channels) {
  if (frequency < 1 || channels < 1 || channels > 2)
    throw std::invalid_argument("a WAV file needs a sample rate and 1 or 2 channels");
}

int64_t WavWriter::FramesFor(float seconds) const {
  return seconds > 0 ? std::llround(static_cast<double>(seconds) * frequency_) : 0;
}

void WavWriter::Append(float value) {
  // Clamping first keeps the result within -32767 to 32767, which fits int16_t.
  const auto sample = static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
  for (int c = 0; c < channels_; ++c) samples_.push_back(sample);
}

WavWriter& WavWriter::Tone(float hz, float seconds, float amplitude, float fade) {
  const int64_t count = FramesFor(seconds);
  const double fadeFrames = std::max(0.0, static_cast<double>(fade) * frequency_);
  for (int64_t i = 0; i < count; ++i) {
    // Distance in frames to the nearer end, 0 at the first and last frame. The default fade at
    // 22050 Hz lasts 110.25 frames, so frame 55 plays at about half strength.
    const double edge = static_cast<double>(std::min(i, count - 1 - i));
    const double envelope = fadeFrames > 0 ? std::min(1.0, edge / fadeFrames) : 1.0;
    const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / frequency_;
    Append(static_cast<float>(amplitude * envelope * std::sin(phase)));
  }
  return *this;
}

WavWriter& WavWriter::Noise(float seconds, float amplitude, uint32_t seed) {
  // xorshift32: tiny, and the same everywhere; a zero state would stick.
  uint32_t state = seed ? seed : 0x9E3779B9u;
  for (int64_t i = FramesFor(seconds); i > 0; --i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The division gives 0 to 2 and the subtraction centres it: a state of 3221225472 becomes 0.5.
    Append(amplitude * (static_cast<float>(state) / 2147483648.0f - 1.0f));
  }
  return *this;
}

WavWriter& WavWriter::Silence(float seconds) {
  samples_.insert(samples_.end(), static_cast<size_t>(FramesFor(seconds) * channels_), int16_t{0});
  return *this;
}

std::string WavWriter::Encode() const {
  // Keeps 36 + dataBytes within the 32-bit size field.
  if (samples_.size() > (UINT32_MAX - 36) / 2) throw std::length_error("too many samples for one WAV file");
  const auto dataBytes = static_cast<uint32_t>(samples_.size() * 2);
  const auto blockAlign = static_cast<uint32_t>(channels_ * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Leaves out the first 8 bytes of the file: one second of 22050 Hz mono has 44100 data bytes,
  // giving 44136.
  PutLittle(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);  // PCM
  PutLittle(out, static_cast<uint32_t>(channels_), 2);
  PutLittle(out, static_cast<uint32_t>(frequency_), 4);
  PutLittle(out, static_cast<uint32_t>(frequency_) * blockAlign, 4);
  PutLittle(out, blockAlign, 2);
  PutLittle(out, 16, 2);
  out += "data";
  PutLittle(out, dataBytes, 4);
  for (int16_t s : samples_) PutLittle(out, static_cast<uint16_t>(s), 2);
  return out;
}

bool WavWriter::Save(const FileStore& files, const std::filesystem::path& relative) const {
  return files.MakeFolder(relative.parent_path()) && files.WriteText(relative, Encode());
}

}  // namespace engine
