#pragma once
// Files under one root folder (the persistent data folder). Paths are relative
// to the root; one that is absolute, would lead outside it (through "..") or
// passes through a symbolic link is refused with a warning. Every file and
// folder is reached from the root one name at a time without following a
// link (openat with O_NOFOLLOW), so a link put in the folder, even after a
// check, never sends a read, write or deletion elsewhere. Writes go to a
// temporary file in the same folder, are flushed, then renamed into place,
// so a crash leaves either the old file or the new one.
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
  // Creates the root folder when it is missing. The root itself may be
  // reached through links: it is taken as its real path.
  explicit FileStore(const std::filesystem::path& root);

  const std::filesystem::path& root() const { return root_; }
  // The full path of a relative one, or nothing when it would leave the root
  // or passes through a link (what exists of it is checked).
  std::optional<std::filesystem::path> Resolve(const std::filesystem::path& relative) const;

  bool Exists(const std::filesystem::path& relative) const;
  std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& relative) const;
  std::optional<std::string> ReadText(const std::filesystem::path& relative) const;
  // The folder holding the file must exist.
  bool WriteBytes(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) const;
  bool WriteText(const std::filesystem::path& relative, std::string_view text) const;
  // Adds text to the end of the file (made when missing) in one write, so a
  // killed process leaves only whole appends.
  bool Append(const std::filesystem::path& relative, std::string_view text) const;
  // Opens a file of the store for reading and writing, made when missing (a
  // descriptor the caller closes; -1 with a warning when it cannot be).
  int OpenFile(const std::filesystem::path& relative) const;
  // Makes the folder and any missing parents; true when it exists afterwards.
  bool MakeFolder(const std::filesystem::path& relative) const;
  // Removes a folder with everything in it; the root itself is never removed.
  bool DeleteFolder(const std::filesystem::path& relative) const;
  // Removes one file (not a folder).
  bool DeleteFile(const std::filesystem::path& relative) const;

 private:
  // A relative path split into its folder names and its last name; none
  // (with a warning) when it is absolute or leads out.
  struct Parts {
    std::vector<std::string> folders;
    std::string name;  // empty for the root itself
  };
  std::optional<Parts> Split(const std::filesystem::path& relative) const;
  // A descriptor of the folder, walked from the root without following a
  // link, its missing folders made when make is set; -1 when it cannot be.
  int OpenFolder(const std::vector<std::string>& folders, bool make, const std::filesystem::path& relative) const;
  bool Write(const std::filesystem::path& relative, const char* data, std::size_t size) const;

  std::filesystem::path root_;
};

}  // namespace engine
