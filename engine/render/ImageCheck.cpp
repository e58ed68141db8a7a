#include "engine/render/ImageCheck.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Every chunk must lie inside the file, up to its end chunk.
std::optional<std::string> PngProblem(std::span<const uint8_t> bytes) {
  size_t at = kPngSignature.size();
  while (at + 8 <= bytes.size()) {
    const uint64_t length = BigEndian32(&bytes[at]);
    const bool end = std::equal(&bytes[at + 4], &bytes[at + 8], "IEND");
    if (length + 12 > bytes.size() - at) return "a PNG chunk runs past the end of the file";
    if (end) return std::nullopt;
    at += static_cast<size_t>(length) + 12;
  }
  return "the PNG file ends before its end chunk";
}

// A Huffman table segment: each table's 16 counts add up to at most 256
// codes, and its codes fit in the segment.
std::optional<std::string> HuffmanProblem(std::span<const uint8_t> segment) {
  size_t at = 0;
  while (at < segment.size()) {
    if (segment.size() - at < 17) return "a JPEG Huffman table is cut short";
    size_t codes = 0;
    for (size_t i = 1; i <= 16; ++i) codes += segment[at + i];
    if (codes > 256) return "a JPEG Huffman table holds more than 256 codes";
    if (segment.size() - at - 17 < codes) return "a JPEG Huffman table is cut short";
    at += 17 + codes;
  }
  return std::nullopt;
}

// Walks the markers, skipping each scan's entropy-coded data (where 0xFF is
// followed by 0 or a restart marker), and checks every Huffman table.
std::optional<std::string> JpegProblem(std::span<const uint8_t> bytes, size_t at) {
  while (at + 1 < bytes.size()) {
    if (bytes[at] != 0xff) {
      ++at;  // entropy-coded data after a scan
      continue;
    }
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xff || marker == 0x00 || (marker >= 0xd0 && marker <= 0xd7)) {
      ++at;
      continue;
    }
    if (marker == 0xd9) return std::nullopt;  // end of image
    if (at + 4 > bytes.size()) return "a JPEG segment is cut short";
    const size_t length = size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (length < 2 || length > bytes.size() - at - 2) return "a JPEG segment runs past the end of the file";
    if (marker == 0xc4)
      if (auto problem = HuffmanProblem(bytes.subspan(at + 4, length - 2))) return problem;
    at += 2 + length;
  }
  return std::nullopt;  // the decoder says what is missing
}

}  // namespace

std::optional<std::string> ImageStructureProblem(std::span<const uint8_t> bytes) {
  if (bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
    return PngProblem(bytes);
  // The decoder takes a start of image after any number of 0xFF fill bytes.
  size_t start = 0;
  while (start < bytes.size() && bytes[start] == 0xff) ++start;
  if (start > 0 && start < bytes.size() && bytes[start] == 0xd8) return JpegProblem(bytes, start + 1);
  return std::nullopt;
}

}  // namespace engine
