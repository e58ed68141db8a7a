#pragma once
// Writes PCM16 WAV files from tones, noise and silence, sample for sample the
// same on every run, so tests and tools can make their clips.
//
//   WavWriter(22050).Tone(880, 0.2f).Silence(0.05f).Save(files, "Audio/beep.wav");
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FileStore;

class WavWriter {
 public:
  explicit WavWriter(int frequency = 22050, int channels = 1);

  // A sine of hz starting at phase 0. `fade` seconds at each end ramp the
  // amplitude (0 to 1 of full scale) in and out, so the edges do not click;
  // a loop made of whole cycles needs none.
  WavWriter& Tone(float hz, float seconds, float amplitude = 0.5f, float fade = 0.005f);
  // White noise from a seeded generator of its own.
  WavWriter& Noise(float seconds, float amplitude, uint32_t seed);
  WavWriter& Silence(float seconds);

  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Interleaved, channels() per frame.
  const std::vector<int16_t>& samples() const { return samples_; }
  int64_t frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }

  // The file's bytes: a RIFF/WAVE header, a PCM format chunk and the data.
  std::string Encode() const;
  // Writes Encode() to the file of the folder, making its folders; false
  // (and nothing left half written) on failure.
  bool Save(const FileStore& files, const std::filesystem::path& relative) const;

 private:
  int64_t FramesFor(float seconds) const;
  void Append(float value);

  int frequency_;
  int channels_;
  std::vector<int16_t> samples_;
};

}  // namespace engine
