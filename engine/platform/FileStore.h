#pragma once
// Files under one root folder (the persistent data folder). Paths are relative
// to the root; one that is absolute or would lead outside it (through "..",
// or a symbolic link pointing out) is refused with a warning. Writes go to a
// temporary file in the same folder, are flushed, then renamed into place, so
// a crash leaves either the old file or the new one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileStore {
 public:
  // Creates the root folder when it is missing.
  explicit FileStore(const std::filesystem::path& root);

  const std::filesystem::path& root() const { return root_; }
  // The full path of a relative one, or nothing when it would leave the root.
  std::optional<std::filesystem::path> Resolve(const std::filesystem::path& relative) const;

  bool Exists(const std::filesystem::path& relative) const;
  std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& relative) const;
  std::optional<std::string> ReadText(const std::filesystem::path& relative) const;
  // The folder holding the file must exist.
  bool WriteBytes(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) const;
  bool WriteText(const std::filesystem::path& relative, std::string_view text) const;
  // Makes the folder and any missing parents; true when it exists afterwards.
  bool MakeFolder(const std::filesystem::path& relative) const;
  // Removes a folder with everything in it; the root itself is never removed.
  bool DeleteFolder(const std::filesystem::path& relative) const;
  // Removes one file (not a folder).
  bool DeleteFile(const std::filesystem::path& relative) const;

 private:
  bool Write(const std::filesystem::path& relative, const char* data, std::size_t size) const;

  std::filesystem::path root_;
};

}  // namespace engine
