#pragma once
// An SQLite file with its write-ahead journal's committed changes folded in,
// built in memory from the two files' bytes: for reading a store whose
// journal cannot be read in place (its shared-memory index is missing and
// none may be made), writing nothing anywhere.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file as it stands after the journal's last whole transaction (each
// frame checked by its salt and checksum, as SQLite's own recovery does),
// marked as a file without a journal. A journal whose header is not one
// holds nothing, as for SQLite; none when the file would grow past maxBytes.
std::optional<std::string> FoldWal(std::string file, std::string_view wal, std::size_t maxBytes);

}  // namespace engine
