#include "engine/platform/WalFold.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit says the checksums read big-endian words

std::uint32_t BigEndian(const unsigned char* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

struct Checksum {
  std::uint32_t s0 = 0, s1 = 0;
};

// The journal's running checksum over 8-byte words, in the byte order its magic names.
void Add(Checksum& sum, const unsigned char* data, std::size_t bytes, bool bigEndian) {
  for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
    std::uint32_t x0 = 0, x1 = 0;
    if (bigEndian) {
      x0 = BigEndian(data + i);
      x1 = BigEndian(data + i + 4);
    } else {
      std::memcpy(&x0, data + i, 4);
      std::memcpy(&x1, data + i + 4, 4);
    }
    sum.s0 += x0 + sum.s1;
    sum.s1 += x1 + sum.s0;
  }
}

// The journal's committed pages written into the file; false when it would grow past maxBytes.
bool Fold(std::string& file, std::string_view wal, std::size_t maxBytes) {
  const auto* header = reinterpret_cast<const unsigned char*>(wal.data());
  if (wal.size() < kHeaderBytes || (BigEndian(header) & ~1u) != kMagic) return true;
  const bool bigEndian = BigEndian(header) & 1;
  const std::uint32_t pageBytes = BigEndian(header + 8);
  if (pageBytes < 512 || pageBytes > 65536 || (pageBytes & (pageBytes - 1)) != 0) return true;
  Checksum sum;
  Add(sum, header, 24, bigEndian);
  if (sum.s0 != BigEndian(header + 24) || sum.s1 != BigEndian(header + 28)) return true;
  // Frames of the transaction not yet committed, applied only at its commit frame.
  std::vector<const unsigned char*> open;
  for (std::size_t at = kHeaderBytes; at + kFrameHeaderBytes + pageBytes <= wal.size();
       at += kFrameHeaderBytes + pageBytes) {
    const auto* frame = header + at;
    const std::uint32_t page = BigEndian(frame);
    // A frame of an earlier run of the journal, or torn, ends what it holds.
    if (page == 0 || std::memcmp(frame + 8, header + 16, 8) != 0) break;
    Add(sum, frame, 8, bigEndian);
    Add(sum, frame + kFrameHeaderBytes, pageBytes, bigEndian);
    if (sum.s0 != BigEndian(frame + 16) || sum.s1 != BigEndian(frame + 20)) break;
    open.push_back(frame);
    const std::uint32_t pagesAfterCommit = BigEndian(frame + 4);
    if (pagesAfterCommit == 0) continue;
    if (std::size_t{pagesAfterCommit} * pageBytes > maxBytes) return false;
    for (const unsigned char* done : open) {
      const std::size_t offset = std::size_t{BigEndian(done) - 1} * pageBytes;
      if (offset + pageBytes > maxBytes) return false;
      if (file.size() < offset + pageBytes) file.resize(offset + pageBytes);
      std::memcpy(file.data() + offset, done + kFrameHeaderBytes, pageBytes);
    }
    file.resize(std::size_t{pagesAfterCommit} * pageBytes);
    open.clear();
  }
  return true;
}

}  // namespace

std::optional<std::string> FoldWal(std::string file, std::string_view wal, std::size_t maxBytes) {
  if (!Fold(file, wal, maxBytes)) return std::nullopt;
  // Read as a file of its own: the journal is in it now.
  if (file.size() > 19) file[18] = file[19] = 1;
  return file;
}

}  // namespace engine
