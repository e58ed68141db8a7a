#pragma once
// Files under one root folder (the persistent data folder, the pictures'
// folder, the commit log's): the one way the program writes, makes, renames
// or deletes anything (a check of the build holds every other file to it;
// see cmake/CheckWriters.cmake). Paths are relative
// to the root; one that is absolute, would lead outside it (through "..") or
// passes through a symbolic link is refused with a warning. The root is held
// open from the start and every file and folder is reached from it one name
// at a time without following a link (openat with O_NOFOLLOW), so a link put
// in the folder, even after a check, never sends a read, write or deletion
// elsewhere; a StoreFolder holds one folder open for work done in it in
// several steps. Only regular files with a single link are opened, without
// blocking (a FIFO never hangs the game), and read up to a bound the caller
// gives; anything else is refused with one warning naming it. Writes go to a
// temporary file in the same folder, are flushed, then renamed into place,
// so a crash leaves either the old file or the new one. What it makes is
// the user's alone whatever the umask: files of mode 0600 (a file an
// earlier version left open to others is made so when a line is added to
// it), folders of 0700. A root folder that
// cannot be written is never written into at all, even where a file in it
// could be: every change is refused, with one warning for each file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Refusals already said, so a file refused on every use is warned of once.
class FileRefusals {
 public:
  void Warn(const std::string& what, const std::string& why);

 private:
  std::mutex mutex_;
  std::set<std::string> said_;
};

// One regular file of a folder, as listed.
struct StoreEntry {
  std::string name;
  std::uint64_t bytes = 0;
  std::int64_t writtenNanoseconds = 0;  // last modification, since the epoch
};

// A folder of the store held open by its descriptor: what is made, read,
// renamed or deleted in it stays in it, whatever is renamed or linked in its
// place meanwhile. Names are single names of the folder ("a.png", never
// "x/a.png" nor ".."). Move-only; an empty one (no folder) refuses everything.
class StoreFolder {
 public:
  StoreFolder() = default;
  ~StoreFolder();
  StoreFolder(StoreFolder&& other) noexcept;
  StoreFolder& operator=(StoreFolder&& other) noexcept;
  StoreFolder(const StoreFolder&) = delete;
  StoreFolder& operator=(const StoreFolder&) = delete;

  explicit operator bool() const { return fd_ >= 0; }
  // The folder's path relative to the root, for messages.
  const std::string& label() const { return label_; }
  // Whether every change in it is refused (the root cannot be written).
  bool readOnly() const { return readOnly_; }
  // A path to a name in the folder through its open descriptor
  // (/proc/self/fd/N/name), for a library that opens files by name: it
  // leads into this folder whatever is renamed in its place. Valid while
  // this folder lives.
  std::string HeldPath(const std::string& name) const;

  // The regular files directly in the folder with one link each; links,
  // folders and other kinds are left out.
  std::vector<StoreEntry> List() const;
  // Whether anything is at the name, a link included (never followed).
  bool Exists(const std::string& name) const;
  // The size of a regular file with one link, else none (a refused kind is warned of).
  std::optional<std::uint64_t> FileSize(const std::string& name) const;
  // A descriptor for reading a regular file with one link of at most
  // maxBytes, or -1 (missing, or refused with a warning).
  int OpenRead(const std::string& name, std::uint64_t maxBytes) const;
  std::optional<std::string> Read(const std::string& name, std::uint64_t maxBytes) const;
  // A new empty file for writing, replacing a regular file of that name: a
  // descriptor the caller closes, or -1 with a warning.
  int Create(const std::string& name) const;
  // Renames within the folder, replacing what is at the new name.
  bool Rename(const std::string& from, const std::string& to) const;
  // Removes one file, or a link itself (never a folder).
  bool DeleteFile(const std::string& name) const;
  // Removes a folder in it with everything inside, never following a link.
  bool DeleteFolder(const std::string& name) const;
  // Removes everything in the folder but the entry of that name.
  bool Empty(const std::string& keep) const;
  // Removes the temporary files the writer made here, and with below in the
  // folders below too (never through a link), whose process runs no more
  // (one killed while it wrote); only regular files of the writer's own
  // naming, and none whose process still runs. Nothing in a read-only
  // folder. The count removed.
  int RemoveLeftTemporaries(bool below) const;

 private:
  friend class FileStore;
  friend class FolderLock;
  StoreFolder(int fd, std::string label, bool readOnly, std::shared_ptr<FileRefusals> refusals);
  bool ValidName(const std::string& name) const;
  // A change refused in a read-only folder (said once per name).
  bool Refused(const std::string& name) const;
  std::string PathOf(const std::string& name) const;

  int fd_ = -1;
  std::string label_;
  bool readOnly_ = false;
  std::shared_ptr<FileRefusals> refusals_;
};

class FileStore {
 public:
  // Largest file ReadText and ReadBytes take unless told otherwise.
  static constexpr std::uint64_t kDefaultReadLimit = std::uint64_t{16} << 20;

  // Creates the root folder when it is missing and holds it open (see
  // OpenOwnFolder: a link at its name, or a folder of another account, is
  // refused with a warning and the store then refuses everything).
  explicit FileStore(const std::filesystem::path& root);
  // Works in the folder the descriptor holds (the store closes it), shown
  // as root in messages.
  FileStore(const std::filesystem::path& root, int folder);
  ~FileStore();
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The full path of a relative one, for messages and hand-offs, or nothing
  // when it would leave the root or passes through a link (what exists of it
  // is checked). Never a way in: the store's own calls are.
  std::optional<std::filesystem::path> Resolve(const std::filesystem::path& relative) const;
  // Whether the root can be written at all (a read-only folder or file
  // system cannot), as found when the store was made.
  bool Writable() const { return rootFd_ >= 0 && !readOnly_; }
  // For a file a library must open by its name: what keeps the entry at the
  // path from being used as a file of at most maxBytes ("it is a FIFO"...),
  // without following a link; none when it is fine or missing.
  static std::optional<std::string> EntryProblem(const std::filesystem::path& path, std::uint64_t maxBytes);

  // The folder (the root for ""), held open; its missing folders made when
  // make is set. Empty (with a warning) when it cannot be reached.
  StoreFolder Folder(const std::filesystem::path& relative, bool make = false) const;

  bool Exists(const std::filesystem::path& relative) const;
  std::optional<std::uint64_t> FileSize(const std::filesystem::path& relative) const;
  // A descriptor for reading a file in parts (see StoreFolder::OpenRead).
  int OpenRead(const std::filesystem::path& relative, std::uint64_t maxBytes) const;
  std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& relative,
                                                     std::uint64_t maxBytes = kDefaultReadLimit) const;
  std::optional<std::string> ReadText(const std::filesystem::path& relative,
                                      std::uint64_t maxBytes = kDefaultReadLimit) const;
  // Replaces the file whole: written under a temporary name beside it,
  // synced and closed (each checked, so a full disk is never taken for a
  // write), then renamed over it. The folder holding the file must exist.
  bool WriteBytes(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) const;
  bool WriteText(const std::filesystem::path& relative, std::string_view text) const;
  // Adds one line (the text and a line end) to the end of the file, made
  // when missing, in one write, so a killed process leaves only whole lines.
  // A part line at the end (a write cut short, a crash) is ended first, in
  // that write and with a warning, so it never joins the line added.
  bool AppendLine(const std::filesystem::path& relative, std::string_view line) const;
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
  // The folder holding the path's last name, with that name.
  std::optional<std::pair<StoreFolder, std::string>> Parent(const std::filesystem::path& relative) const;
  bool Write(const std::filesystem::path& relative, const char* data, std::size_t size) const;
  bool Refused(const std::filesystem::path& relative) const;

  std::filesystem::path root_;
  int rootFd_ = -1;
  bool readOnly_ = false;
  std::shared_ptr<FileRefusals> refusals_ = std::make_shared<FileRefusals>();
};

}  // namespace engine
