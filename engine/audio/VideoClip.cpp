/*
 * Turns a video file or its metadata into a VideoClip holding a name, a length and a picture size,
 * without decoding a frame. FromStream looks at the first bytes and hands the input to FromMp4 or
 * FromMetadata; FromFile opens a path and goes through FromStream, while resources loaded through
 * Kind go straight to FromMetadata. For an MP4, FromMp4 hops over top-level boxes until it meets
 * the movie box, and FromMovieBox takes the numbers out of that. Fail raises parse problems as
 * std::runtime_error, which FromFile catches to add the path.
 */
#include "engine/audio/VideoClip.h"

#include <fmt/format.h>

#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/FileRead.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

// Being noreturn lets functions such as FromMp4 end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// Metadata stays small; an MP4 header (its "moov" box) is read whole, and
// even long videos keep it to a few megabytes.
constexpr uint64_t kMaxMetadataBytes = 1 << 20;
constexpr uint64_t kMaxMp4HeaderBytes = 64 << 20;
// Only the header is read, wherever it lies, so the file itself may be as
// long as any video.
constexpr uint64_t kMaxFileBytes = std::numeric_limits<int64_t>::max();
// Longer than any video, and well inside a float.
constexpr double kMaxLength = 1e7;

// Reads n bytes as a big-endian number, the byte order of MP4 fields: 00 00 02 80 gives 640. The
// caller has to check the bounds first, and n may be at most 8.
uint64_t Big(std::string_view bytes, size_t at, size_t n) {
  uint64_t value = 0;
  for (size_t i = 0; i < n; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// A box header: 32-bit size and type, a 64-bit size when the first is 1,
// and 0 for "up to the end of the parent". `left` bytes remain from `head`.
struct BoxHeader {
  std::string type;
  uint64_t headerSize = 8;
  // Counts the header too, so the content is size - headerSize bytes long.
  uint64_t size = 0;
};

BoxHeader ReadBoxHeader(std::string_view head, uint64_t left) {
  if (head.size() < 8) Fail("an MP4 box header is cut short");
  BoxHeader box;
  box.type = std::string(head.substr(4, 4));
  box.size = Big(head, 0, 4);
  if (box.size == 1) {
    if (head.size() < 16) Fail("an MP4 box header is cut short");
    box.size = Big(head, 8, 8);
    box.headerSize = 16;
  } else if (box.size == 0) {
    box.size = left;
  }
  // Both bounds matter to the callers: a size of at least 8 moves their loops forward, so they
  // end, and a size within `left` keeps their slices inside the data. A size field of 5, for
  // example, is refused.
  if (box.size < box.headerSize || box.size > left)
    Fail(fmt::format("MP4 box '{}' claims {} bytes, {} are left", box.type, box.size, left));
  return box;
}

// Visits the direct children in order; nested boxes need another call on the content. One to seven
// stray bytes after the last box raise an error, being too short for a header.
void ForEachBox(std::string_view parent, const std::function<void(const std::string&, std::string_view)>& visit) {
  size_t at = 0;
  while (at < parent.size()) {
    const BoxHeader box = ReadBoxHeader(parent.substr(at, 16), parent.size() - at);
    visit(box.type, parent.substr(at + box.headerSize, box.size - box.headerSize));
    at += box.size;
  }
}

// Length from the movie header; size from the first track header that has
// one (the video track; sound tracks have none).
std::shared_ptr<const VideoClip> FromMovieBox(std::string name, std::string_view moov) {
  // Negative until a movie header is found; a length that was read is above 0, because a zero
  // duration is refused.
  double length = -1;
  std::pair<int, int> size{0, 0};
  ForEachBox(moov, [&](const std::string& type, std::string_view box) {
    if (type == "mvhd" && length < 0) {
      // The first byte is the version. Version 1 has 64-bit times, which moves the time scale from
      // offset 12 to 20 and the duration from 16 to 24.
      const bool wide = !box.empty() && box[0] == 1;
      if (box.size() < (wide ? 32u : 20u)) Fail("the MP4 movie header is cut short");
      const uint64_t scale = Big(box, wide ? 20 : 12, 4);
      const uint64_t duration = Big(box, wide ? 24 : 16, wide ? 8 : 4);
      // A duration with all bits set stands for an unknown length.
      const uint64_t unknown = wide ? UINT64_MAX : UINT32_MAX;
      if (scale == 0 || duration == 0 || duration == unknown) Fail("the MP4 header does not say how long the video is");
      // The duration counts ticks of 1/scale second: 12500 at a scale of 1000 is 12.5 seconds.
      length = static_cast<double>(duration) / static_cast<double>(scale);
      if (length > kMaxLength) Fail("the MP4 header gives an impossible length");
    }
    // A track whose width reads 0 leaves size.first at 0, so the next track is tried.
    if (type == "trak" && size.first == 0)
      ForEachBox(box, [&](const std::string& inner, std::string_view tkhd) {
        if (inner != "tkhd") return;
        const bool wide = !tkhd.empty() && tkhd[0] == 1;
        const size_t at = wide ? 88 : 76;  // past times, ids, layer, volume and matrix
        // Width and height follow in four bytes each; the shift drops the fraction, so 0x02800000
        // becomes 640.
        if (tkhd.size() < at + 8) Fail("an MP4 track header is cut short");
        // 16.16 fixed point
        size = {static_cast<int>(Big(tkhd, at, 4) >> 16), static_cast<int>(Big(tkhd, at + 4, 4) >> 16)};
      });
  });
  if (length < 0) Fail("the MP4 file has no movie header");
  return std::make_shared<const VideoClip>(std::move(name), static_cast<float>(length), size.first, size.second);
}

// Returns exactly count bytes or throws, so callers need not check the length again. The clear()
// is there because a failure left by an earlier read would keep seekg and read from working.
std::string ReadAt(std::istream& in, uint64_t at, uint64_t count) {
  std::string bytes(count, '\0');
  in.clear();
  in.seekg(static_cast<std::streamoff>(at));
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  if (static_cast<uint64_t>(in.gcount()) != count) Fail("the video file could not be read");
  return bytes;
}

// Walks the top-level boxes by their sizes, so only the header is read.
std::shared_ptr<const VideoClip> FromMp4(std::string name, std::istream& in, uint64_t fileSize) {
  uint64_t at = 0;
  while (at < fileSize) {
    // Fewer than 16 bytes may be left near the end of the file, and asking for more would make
    // ReadAt throw.
    const BoxHeader box = ReadBoxHeader(ReadAt(in, at, std::min<uint64_t>(16, fileSize - at)), fileSize - at);
    if (box.type == "moov") {
      if (box.size - box.headerSize > kMaxMp4HeaderBytes) Fail("the MP4 header is too large");
      return FromMovieBox(std::move(name), ReadAt(in, at + box.headerSize, box.size - box.headerSize));
    }
    // Skips the content unread: after a 24-byte box at 0 and one of 1000000 bytes, the walk
    // resumes at 1000024.
    at += box.size;
  }
  Fail("the MP4 file has no movie header");
}

bool LooksLikeMp4(std::string_view head) {
  if (head.size() < 8) return false;
  const std::string_view type = head.substr(4, 4);
  for (const char* known : {"ftyp", "moov", "mdat", "free", "skip", "wide"})
    if (type == known) return true;
  return false;
}

// A missing key gives 0, for not known; a present one has to be an integer from 0 to 65536, so
// 640.5 is refused.
int ReadSize(const Json& metadata, const char* key) {
  if (!metadata.contains(key)) return 0;
  const Json& value = metadata[key];
  if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 1 << 16)
    Fail(fmt::format("the video's \"{}\" is not a whole number of pixels", key));
  return value.get<int>();
}

}  // namespace

VideoClip::VideoClip(std::string name, float length, int width, int height)
    : name_(std::move(name)), length_(length), width_(width), height_(height) {
  // The negated comparison also refuses NaN, which length <= 0 would let through.
  if (!(length > 0) || !std::isfinite(length)) throw std::invalid_argument("a video clip needs a length above 0");
}

std::shared_ptr<const VideoClip> VideoClip::FromMetadata(std::string name, std::string_view json) {
  const std::optional<Json> metadata = ParseJson(json);
  if (!metadata || !metadata->is_object()) Fail("video metadata is not a JSON object");
  // A missing key yields a null value, which then fails is_number.
  const Json length = metadata->value("length", Json());
  if (!length.is_number() || !(length.get<double>() > 0) || !(length.get<double>() <= kMaxLength))
    Fail("video metadata needs a \"length\" in seconds above 0");
  return std::make_shared<const VideoClip>(std::move(name), length.get<float>(), ReadSize(*metadata, "width"),
                                           ReadSize(*metadata, "height"));
}

std::shared_ptr<const VideoClip> VideoClip::FromFile(const std::filesystem::path& file) {
  const FileOpen opened = OpenFileWithin(file, kMaxFileBytes);
  if (opened.fd < 0) Fail(fmt::format("cannot open the video file '{}': {}", file.string(), opened.problem));
  // Owns the descriptor; only the parts of the file the clip needs are read.
  __gnu_cxx::stdio_filebuf<char> buffer(opened.fd, std::ios::in | std::ios::binary);
  std::istream in(&buffer);
  try {
    return FromStream(file.stem().string(), in);
  } catch (const std::runtime_error& e) {
    Fail(fmt::format("'{}': {}", file.string(), e.what()));
  }
}

std::shared_ptr<const VideoClip> VideoClip::FromStream(std::string name, std::istream& in) {
  // The size comes from seeking to the end, so the stream has to be seekable.
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) Fail("the video cannot be read");
  const auto size = static_cast<uint64_t>(end);
  const std::string head = ReadAt(in, 0, std::min<uint64_t>(16, size));
  if (LooksLikeMp4(head)) return FromMp4(std::move(name), in, size);
  // Empty input gives npos and is refused; the opening brace has to lie within the first 16 bytes.
  const size_t first = head.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || head[first] != '{') Fail("it is neither video metadata nor an MP4 file");
  if (size > kMaxMetadataBytes) Fail("the video metadata is too large");
  return FromMetadata(std::move(name), ReadAt(in, 0, size));
}

// Built once, on the first call. The loader names the clip after whatever follows the last slash
// of the path.
const ResourceKind& VideoClip::Kind() {
  static const ResourceKind kind{"video", {".video"}, kMaxMetadataBytes, [](const std::string& path, std::string bytes) {
                                   const size_t slash = path.rfind('/');
                                   return std::shared_ptr<const void>(
                                       FromMetadata(slash == std::string::npos ? path : path.substr(slash + 1), bytes));
                                 }};
  return kind;
}

}  // namespace engine
