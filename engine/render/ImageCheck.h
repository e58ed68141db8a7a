#pragma once
// The structure of an image file, checked before the decoder sees it: the
// decoder trusts a PNG chunk's length (and reserves it) and a JPEG Huffman
// table's counts (and writes past its table when they add up to more than
// 256). Hostile bytes are refused here with the reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Why the bytes cannot be handed to the decoder, or none. Bytes that are
// neither PNG nor JPEG pass (the decoder refuses them itself).
std::optional<std::string> ImageStructureProblem(std::span<const uint8_t> bytes);

}  // namespace engine
