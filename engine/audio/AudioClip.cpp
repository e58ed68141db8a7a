/*
 * Turns WAV bytes into an AudioClip that holds only a name, format and length. FromWav checks the
 * RIFF header, walks the chunks inside it, has ReadFormat validate the format chunk, and divides
 * the size of the data chunk by the block size to get frames. Each failed check ends in Fail,
 * which throws, so a clip comes back only from input that passed them all.
 */
#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

namespace engine {
namespace {

// Every read is checked against the bytes that exist, so a size field that
// lies can only produce an error.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  size_t left() const { return bytes_.size() - at_; }
  size_t offset() const { return at_; }
  bool Has(size_t n) const { return n <= left(); }
  // Take and Little do not check the length themselves: callers ask Has first, which also keeps
  // at_ from passing the end and left() from wrapping.
  std::string_view Take(size_t n) {
    const std::string_view part = bytes_.substr(at_, n);
    at_ += n;
    return part;
  }
  uint32_t U32() { return Little(4); }
  uint16_t U16() { return static_cast<uint16_t>(Little(2)); }

 private:
  uint32_t Little(size_t n) {
    uint32_t value = 0;
    // Little-endian: the bytes 44 AC 00 00 give 0xAC44, or 44100. The cast to uint8_t stops a
    // negative char from sign-extending into the higher bits.
    for (size_t i = 0; i < n; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
    at_ += n;
    return value;
  }

  std::string_view bytes_;
  size_t at_ = 0;
};

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error("not a usable WAV file: " + why); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 1'000'000;

struct Format {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

Format ReadFormat(std::string_view chunk) {
  ByteReader r(chunk);
  if (!r.Has(16)) Fail(fmt::format("the format chunk holds {} bytes, at least 16 are needed", chunk.size()));
  uint16_t tag = r.U16();
  Format f;
  f.channels = r.U16();
  f.rate = r.U32();
  r.U32();  // bytes per second: derived, and often written wrong
  f.blockAlign = r.U16();
  f.bits = r.U16();
  if (tag == kFormatExtensible) {
    // cbSize, valid bits, channel mask, then the sub-format GUID whose first
    // two bytes are the plain format tag.
    if (!r.Has(2 + 2 + 4 + 2)) Fail("the extensible format chunk is cut short");
    r.U16();
    r.U16();
    r.U32();
    tag = r.U16();
  }
  if (tag != kFormatPcm) Fail(fmt::format("format {} is not PCM", tag));
  if (f.channels < 1 || f.channels > 2) Fail(fmt::format("{} channels (only mono or stereo)", f.channels));
  if (f.bits != 8 && f.bits != 16) Fail(fmt::format("{} bits per sample (only 8 or 16)", f.bits));
  // The upper bound also keeps the rate within int for the cast in FromWav.
  if (f.rate == 0 || f.rate > kMaxRate) Fail(fmt::format("a sample rate of {} Hz", f.rate));
  // 16-bit stereo needs 2 * 16 / 8 = 4. Passing this test means blockAlign is at least 1, so
  // FromWav can divide by it.
  if (f.blockAlign != f.channels * f.bits / 8)
    Fail(fmt::format("a block of {} bytes for {} channels of {} bits", f.blockAlign, f.channels, f.bits));
  return f;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, int64_t samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(samples) {
  // A frequency of at least 1 keeps length() from dividing by zero.
  if (channels < 1 || frequency < 1 || samples < 0)
    throw std::invalid_argument("an audio clip needs channels, a sample rate and a length of 0 or more");
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes) {
  ByteReader file(bytes);
  if (!file.Has(12)) Fail(fmt::format("{} bytes are too few for a RIFF header", bytes.size()));
  if (file.Take(4) != "RIFF") Fail("no RIFF header");
  const uint32_t riffSize = file.U32();
  if (file.Take(4) != "WAVE") Fail("the RIFF file is not WAVE");
  // The size counts the 4 bytes of WAVE already read: a 52-byte file has 44 here and 40 bytes
  // left. Testing for less than 4 first keeps the subtraction from wrapping.
  if (riffSize < 4 || riffSize - 4 > file.left())
    Fail(fmt::format("the RIFF header claims {} bytes, the file holds {}", riffSize, bytes.size() - 8));
  // Chunks may come in any order; bytes after the RIFF body are ignored.
  ByteReader body(bytes.substr(file.offset(), riffSize - 4));
  std::optional<Format> format;
  // A view into the caller's bytes; only its size is used, before the function returns.
  std::optional<std::string_view> data;
  while (body.left() > 0) {
    if (!body.Has(8)) Fail("a chunk header is cut short");
    const std::string_view id = body.Take(4);
    const uint32_t size = body.U32();
    if (!body.Has(size)) Fail(fmt::format("chunk '{}' claims {} bytes, {} are left", id, size, body.left()));
    const std::string_view content = body.Take(size);
    if (size % 2 == 1 && body.left() > 0) body.Take(1);  // pad byte; may be missing after the last chunk
    // The first chunk of each kind wins; a later duplicate is skipped without being parsed.
    if (id == "fmt " && !format) format = ReadFormat(content);
    if (id == "data" && !data) data = content;
  }
  if (!format) Fail("no format chunk");
  if (!data) Fail("no data chunk");
  if (data->size() % format->blockAlign != 0)
    Fail(fmt::format("{} data bytes are not whole blocks of {}", data->size(), format->blockAlign));
  // 176400 bytes of 16-bit stereo make 44100 frames, one second at 44100 Hz.
  return std::make_shared<const AudioClip>(std::move(name), format->channels, static_cast<int>(format->rate),
                                           static_cast<int64_t>(data->size() / format->blockAlign));
}

const ResourceKind& AudioClip::Kind() {
  static const ResourceKind kind{
      "clip", {".wav"}, std::uint64_t{64} << 20, [](const std::string& path, std::string bytes) {
        // The path 'sfx/hit' names the clip 'hit'.
        const size_t slash = path.rfind('/');
        return std::shared_ptr<const void>(FromWav(slash == std::string::npos ? path : path.substr(slash + 1), bytes));
      }};
  return kind;
}

}  // namespace engine
