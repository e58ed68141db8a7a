/*
 * Turns relative paths into descriptor-based file operations below one held root folder. A path is
 * first split and normalised as text by Split, then OpenFolder walks its folder names from the
 * root descriptor, and the last name is acted on by StoreFolder or by the store's own Write and
 * AppendLine. KindProblem is the shared test for what counts as a usable file, and reads apply it
 * both before and after the open. The store and the StoreFolder objects it hands out share one
 * FileRefusals, so a refusal said through one is not said again through the other. Whether the
 * root is read-only is found once, in the constructor, and copied into each folder handed out.
 */
#include "engine/platform/FileStore.h"

#include "engine/core/FolderList.h"
#include "engine/core/Log.h"
#include "engine/platform/Fd.h"
#include "engine/platform/OwnFolder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <utility>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Loops because write may take fewer bytes than asked: with 10 bytes to go and 4 taken, data moves
// on by 4 and 6 remain. A size of zero succeeds without a call, so data may then be null. On
// failure errno is still that of the write, which callers put in their warning.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// O_NOFOLLOW answers a link with ELOOP; O_DIRECTORY answers a link or a file
// with ENOTDIR; O_NONBLOCK keeps a FIFO from holding the open.
constexpr int kFileFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Describes a link itself, not its target. False covers a missing name and any other failure
// alike, so callers can't take it as proof that nothing is there.
bool Stat(int dir, const std::string& name, struct stat& status) {
  return ::fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsLink(int dir, const std::string& name) {
  struct stat status {};
  return Stat(dir, name, status) && S_ISLNK(status.st_mode);
}

// What keeps an entry from being used as a file of the store, or none.
std::optional<std::string> KindProblem(const struct stat& status, std::uint64_t maxBytes) {
  // This test can only match because callers fill status without following links, or from an open
  // descriptor. The kinds come before the size test, as the size is a bound on content only for a
  // regular file.
  if (S_ISLNK(status.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(status.st_mode)) return "it is a folder";
  if (S_ISFIFO(status.st_mode)) return "it is a FIFO";
  if (S_ISSOCK(status.st_mode)) return "it is a socket";
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "it is a device";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  // A hard link's other name may lie outside the folder.
  if (status.st_nlink > 1) return fmt::format("it is a file with {} hard links", status.st_nlink);
  // A file of exactly maxBytes passes. With kNoBound no 64-bit size is larger, so only the kind
  // and the link count are judged.
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes)
    return fmt::format("it is larger than the {} bytes such a file may hold", maxBytes);
  return std::nullopt;
}

constexpr std::uint64_t kNoBound = ~std::uint64_t{0};

// A change in a folder that cannot be written, refused (said once per name).
bool RefusedChange(bool readOnly, FileRefusals& refusals, const std::string& what) {
  // The warning is given only when the change is refused, so callers can use the call as a plain
  // condition and need no message of their own.
  if (readOnly) refusals.Warn(what, "its folder cannot be written, so nothing is changed in it");
  return readOnly;
}

// Removes everything in the folder but the entry named keep (none when empty).
bool EmptyFolder(int dir, const std::string& keep);

// Removes a folder of dir with what it holds; a link is removed, never followed.
bool RemoveTree(int dir, const std::string& name) {
  // The open itself decides between folder and non-folder, so no earlier check can go stale.
  // ENOTDIR and ELOOP mean the name is no real folder, and it is then unlinked without
  // AT_REMOVEDIR, which can't remove a folder. Any other error, such as a denied open, removes
  // nothing.
  Fd sub(::openat(dir, name.c_str(), kFolderFlags));
  if (sub.get() < 0) return (errno == ENOTDIR || errno == ELOOP) && ::unlinkat(dir, name.c_str(), 0) == 0;
  // The contents go first because AT_REMOVEDIR works on an empty folder only. If something inside
  // could not be removed, the folder stays with what is left.
  if (!EmptyFolder(sub.get(), {})) return false;
  return ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0;
}

// The writer's temporary file for a name: ".NAME.tmp-PID-N".
std::string TemporaryName(const std::string& name, unsigned number) {
  // For "a.png", process 123 and number 4 this gives ".a.png.tmp-123-4". TemporaryOwner parses
  // this form, so the two must change together.
  return fmt::format(".{}.tmp-{}-{}", name, ::getpid(), number);
}

// The process that made a temporary of that name, or none for a name of any other kind.
std::optional<pid_t> TemporaryOwner(std::string_view name) {
  constexpr std::string_view kMark = ".tmp-";
  // The last mark is used because the file's own name may contain ".tmp-" too. In
  // ".a.png.tmp-123-4" the mark is at 6 and the rest is "123-4", which gives process 123. A mark
  // below 2 would leave no name between the leading dot and the mark.
  const size_t mark = name.rfind(kMark);
  if (name.empty() || name[0] != '.' || mark == std::string_view::npos || mark < 2) return std::nullopt;
  const std::string_view rest = name.substr(mark + kMark.size());
  const size_t dash = rest.find('-');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
    return std::nullopt;
  pid_t pid = 0;
  const std::string_view number = rest.substr(0, dash);
  // A number too large for pid_t makes from_chars report an error, so it names no owner. Zero is
  // turned away because kill takes it to mean the caller's process group, which would make the
  // test in Runs meaningless.
  if (std::from_chars(number.data(), number.data() + number.size(), pid).ec != std::errc() || pid <= 0)
    return std::nullopt;
  return pid;
}

// Whether a process of that id runs (another account's too).
bool Runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Folders below a held one that the sweep of temporaries looks into: as deep as the store's own go, and some.
constexpr int kSweptDepth = 8;

// Files and folders the writer makes are the user's alone, whatever the umask.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

// Removes the writer's temporaries in the folder and the folders in it, down
// to depth folders below, that no running process owns (regular files of one
// link only); the count removed.
int RemoveDeadTemporaries(int dir, int depth) {
  int removed = 0;
  for (const std::string& name : ListFolderAt(dir).value_or(std::vector<std::string>{})) {
    struct stat status {};
    if (!Stat(dir, name, status)) continue;
    if (S_ISDIR(status.st_mode)) {
      // At depth 0 nothing is opened and the folder is passed over, which ends the recursion.
      // Starting from kSweptDepth, files up to eight folders below the held one are looked at. The
      // open refuses a link even if one replaced the folder after Stat.
      const Fd sub(depth > 0 ? ::openat(dir, name.c_str(), kFolderFlags) : -1);
      if (sub.get() >= 0) removed += RemoveDeadTemporaries(sub.get(), depth - 1);
      continue;
    }
    const std::optional<pid_t> owner = TemporaryOwner(name);
    // The tests run from name to owner to kind, and the unlink comes last. A process id taken over
    // by an unrelated running process keeps the file for a later sweep, which errs on the side of
    // leaving it.
    if (owner && !Runs(*owner) && !KindProblem(status, kNoBound) && ::unlinkat(dir, name.c_str(), 0) == 0) ++removed;
  }
  return removed;
}

bool EmptyFolder(int dir, const std::string& keep) {
  const std::optional<std::vector<std::string>> names = ListFolderAt(dir);
  if (!names) return false;
  bool all = true;
  for (const std::string& name : *names) {
    if (name == keep) continue;
    struct stat status {};
    // An entry whose status can't be read, for example one removed since the listing, is passed
    // over and does not count as a failure.
    if (!Stat(dir, name, status)) continue;
    // The compound assignment evaluates its right side even when all is already false, so one
    // entry that can't be removed does not stop the removal of the others.
    all &= S_ISDIR(status.st_mode) ? RemoveTree(dir, name) : ::unlinkat(dir, name.c_str(), 0) == 0;
  }
  return all;
}

}  // namespace

void FileRefusals::Warn(const std::string& what, const std::string& why) {
  {
    // The lock covers only the set, so logging does not hold up other threads. The key joins name
    // and reason: the same name refused for a different reason is warned of again.
    const std::lock_guard lock(mutex_);
    if (!said_.insert(what + '\n' + why).second) return;
  }
  Log::Warning("files: refusing \"{}\": {}", what, why);
}

// --- StoreFolder

StoreFolder::StoreFolder(int fd, std::string label, bool readOnly, std::shared_ptr<FileRefusals> refusals)
    : fd_(fd), label_(std::move(label)), readOnly_(readOnly), refusals_(std::move(refusals)) {}

StoreFolder::~StoreFolder() {
  if (fd_ >= 0) ::close(fd_);
}

// The source's descriptor becomes -1, so its destructor closes nothing and the folder has one
// owner.
StoreFolder::StoreFolder(StoreFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      label_(std::move(other.label_)),
      readOnly_(other.readOnly_),
      refusals_(std::move(other.refusals_)) {}

StoreFolder& StoreFolder::operator=(StoreFolder&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and then go on holding its
  // number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    label_ = std::move(other.label_);
    readOnly_ = other.readOnly_;
    refusals_ = std::move(other.refusals_);
  }
  return *this;
}

std::string StoreFolder::PathOf(const std::string& name) const {
  // The root's label is empty, so its names stand alone. In a folder labelled "a/b", the name
  // "c.png" becomes "a/b/c.png".
  return label_.empty() ? name : label_ + "/" + name;
}

std::string StoreFolder::HeldPath(const std::string& name) const {
  return fmt::format("/proc/self/fd/{}/{}", fd_, name);
}

bool StoreFolder::Refused(const std::string& name) const { return RefusedChange(readOnly_, *refusals_, PathOf(name)); }

bool StoreFolder::ValidName(const std::string& name) const {
  // An empty StoreFolder fails here without a message. Callers therefore run this check before
  // they touch fd_ or refusals_, which is null in a default-constructed one.
  if (fd_ < 0) return false;
  // The explicit length of 2 makes the NUL part of the searched set; a plain literal would end at
  // the slash. A NUL must be caught because c_str() would cut the name there and reach a different
  // entry.
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    Log::Warning("files: refusing name \"{}\" in {}: not a name of the folder", name, label_.empty() ? "the data folder" : label_);
    return false;
  }
  return true;
}

std::vector<StoreEntry> StoreFolder::List() const {
  std::vector<StoreEntry> entries;
  if (fd_ < 0) return entries;
  for (std::string& name : ListFolderAt(fd_).value_or(std::vector<std::string>{})) {
    struct stat status {};
    // Unusable entries are left out without a warning, unlike in FileSize and OpenRead, where the
    // caller asked for that very name.
    if (!Stat(fd_, name, status) || KindProblem(status, kNoBound)) continue;
    // Seconds and nanoseconds are joined in one 64-bit count: 2 s and 5 ns give 2000000005. The
    // name is moved out, so it must not be used after this line.
    entries.push_back({std::move(name), static_cast<std::uint64_t>(status.st_size),
                       std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec});
  }
  return entries;
}

bool StoreFolder::Exists(const std::string& name) const {
  struct stat status {};
  return ValidName(name) && Stat(fd_, name, status);
}

std::optional<std::uint64_t> StoreFolder::FileSize(const std::string& name) const {
  if (!ValidName(name)) return std::nullopt;
  struct stat status {};
  if (!Stat(fd_, name, status)) return std::nullopt;
  if (const std::optional<std::string> problem = KindProblem(status, kNoBound)) {
    refusals_->Warn(PathOf(name), *problem);
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(status.st_size);
}

int StoreFolder::OpenRead(const std::string& name, std::uint64_t maxBytes) const {
  if (!ValidName(name)) return -1;
  struct stat status {};
  // Checked before the open too, so a device or FIFO is never opened at all.
  if (!Stat(fd_, name, status)) return -1;
  std::optional<std::string> problem = KindProblem(status, maxBytes);
  // With a problem already found, file holds -1 and the open is skipped. From here on Fd closes
  // the descriptor on each early return.
  Fd file(problem ? -1 : ::openat(fd_, name.c_str(), O_RDONLY | kFileFlags));
  if (!problem && file.get() < 0) {
    problem = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
  } else if (!problem) {
    // What was opened may have been put there after the check.
    if (::fstat(file.get(), &status) != 0) problem = std::strerror(errno);
    else problem = KindProblem(status, maxBytes);
  }
  if (problem) {
    refusals_->Warn(PathOf(name), *problem);
    return -1;
  }
  // Gives up ownership, so the descriptor outlives the Fd and the caller must close it.
  return file.release();
}

std::optional<std::string> StoreFolder::Read(const std::string& name, std::uint64_t maxBytes) const {
  const Fd file(OpenRead(name, maxBytes));
  if (file.get() < 0) return std::nullopt;
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    // The end of the file is the only successful way out; an error or an excess of bytes returns
    // none, not the part read so far.
    if (got == 0) return text;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Log::Warning("files: cannot read {}: {}", PathOf(name), std::strerror(errno));
      return std::nullopt;
    }
    // The text can pass the bound by at most one buffer before it is refused. With a bound of 100
    // and a file grown to 150 bytes, one read may bring all 150, and the next test turns them
    // down.
    text.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read is held to its bound too.
    if (text.size() > maxBytes) {
      refusals_->Warn(PathOf(name), fmt::format("it is larger than the {} bytes such a file may hold", maxBytes));
      return std::nullopt;
    }
  }
}

int StoreFolder::Create(const std::string& name) const {
  if (!ValidName(name) || Refused(name)) return -1;
  struct stat status {};
  // Whatever is at the name goes, a link or a hard link included, so the new
  // file never writes into another; a folder stays.
  if (Stat(fd_, name, status) && !S_ISDIR(status.st_mode)) ::unlinkat(fd_, name.c_str(), 0);
  // O_EXCL makes the open fail if something appeared at the name after the unlink. A folder left
  // in place fails here too and leads to the warning.
  const int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFileFlags, kFileMode);
  if (fd < 0) Log::Warning("files: cannot make {}: {}", PathOf(name), std::strerror(errno));
  return fd;
}

bool StoreFolder::Rename(const std::string& from, const std::string& to) const {
  // Both names are in this one folder, so asking Refused about the old name is enough to cover the
  // change.
  if (!ValidName(from) || !ValidName(to) || Refused(from)) return false;
  if (::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0) return true;
  Log::Warning("files: cannot rename {} to {}: {}", PathOf(from), to, std::strerror(errno));
  return false;
}

bool StoreFolder::DeleteFile(const std::string& name) const {
  if (!ValidName(name) || Refused(name)) return false;
  struct stat status {};
  // A missing name or a folder gives false without a warning.
  if (!Stat(fd_, name, status) || S_ISDIR(status.st_mode)) return false;
  return ::unlinkat(fd_, name.c_str(), 0) == 0;
}

bool StoreFolder::DeleteFolder(const std::string& name) const {
  if (!ValidName(name) || Refused(name)) return false;
  struct stat status {};
  if (!Stat(fd_, name, status)) return false;
  if (!S_ISDIR(status.st_mode)) {
    if (S_ISLNK(status.st_mode)) refusals_->Warn(PathOf(name), "it is a symbolic link");
    return false;
  }
  const bool removed = RemoveTree(fd_, name);
  if (!removed) Log::Warning("files: cannot delete folder {}: {}", PathOf(name), std::strerror(errno));
  return removed;
}

int StoreFolder::RemoveLeftTemporaries(bool below) const {
  // The conditional covers the whole test before it: no folder, or a read-only one, gives 0.
  return fd_ < 0 || readOnly_ ? 0 : RemoveDeadTemporaries(fd_, below ? kSweptDepth : 0);
}

bool StoreFolder::Empty(const std::string& keep) const {
  if (fd_ < 0 || Refused(".")) return false;
  const bool emptied = EmptyFolder(fd_, keep);
  if (!emptied) Log::Warning("files: cannot empty {}: {}", label_.empty() ? "the data folder" : label_, std::strerror(errno));
  return emptied;
}

// --- FileStore

FileStore::FileStore(const fs::path& root, int folder) : rootFd_(folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(root, error);
  // Resolving the path is best effort, since root_ only serves root() and Resolve. The store's own
  // file work goes through rootFd_.
  if (error) absolute = root;
  const fs::path real = fs::weakly_canonical(absolute, error);
  root_ = error ? absolute.lexically_normal() : real;
  // A trailing slash leaves an empty last part: "/data/save/" becomes "/data/save".
  if (!root_.has_filename()) root_ = root_.parent_path();
  // Changing a folder's entries takes both write and search permission, and AT_EACCESS tests them
  // for the effective ids. With no root descriptor this stays false, and calls fail in OpenFolder
  // instead.
  readOnly_ = rootFd_ >= 0 && ::faccessat(rootFd_, ".", W_OK | X_OK, AT_EACCESS) != 0;
}

// The lambda runs before the other constructor, which takes over the descriptor it returns. A
// failed open passes on a negative one, and the store then exists without a root.
FileStore::FileStore(const fs::path& root) : FileStore(root, [&root] {
  std::string problem;
  const int fd = OpenOwnFolder(root, false, problem);
  if (fd < 0) Log::Warning("files: the data folder {} {}", root.string(), problem);
  return fd;
}()) {}

FileStore::~FileStore() {
  if (rootFd_ >= 0) ::close(rootFd_);
}

std::optional<FileStore::Parts> FileStore::Split(const fs::path& relative) const {
  const std::string& text = relative.native();
  if (relative.has_root_path() || text.find('\0') != std::string::npos) {
    Log::Warning("files: refusing path \"{}\": not relative to the data folder", text);
    return std::nullopt;
  }
  Parts parts;
  // Normalising works on the text alone, before links are looked at: "a/./b/../c.png" gives the
  // folder "a" and the name "c.png". Any ".." that remains, as in "a/../../b", would climb above
  // the root.
  for (const fs::path& part : relative.lexically_normal()) {
    const std::string& name = part.native();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      Log::Warning("files: refusing path \"{}\": it leads outside the data folder", text);
      return std::nullopt;
    }
    parts.folders.push_back(name);
  }
  // The last part becomes the name, even for a path that means a folder. An empty path leaves both
  // fields empty, which stands for the root.
  if (!parts.folders.empty()) {
    parts.name = std::move(parts.folders.back());
    parts.folders.pop_back();
  }
  return parts;
}

int FileStore::OpenFolder(const std::vector<std::string>& folders, bool make, const fs::path& relative) const {
  // Opening "." gives a descriptor of its own, so the walk and its callers can close what they
  // hold without closing the root.
  Fd dir(rootFd_ < 0 ? -1 : ::openat(rootFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const std::string& name : folders) {
    if (dir.get() < 0) return -1;
    int next = ::openat(dir.get(), name.c_str(), kFolderFlags);
    // The order matters: errno is tested before calls that may change it, and Refused is asked
    // only when a folder is really missing. Walking through existing folders of a read-only store
    // thus brings no warning.
    if (next < 0 && errno == ENOENT && make && !Refused(relative) && ::mkdirat(dir.get(), name.c_str(), kFolderMode) == 0)
      next = ::openat(dir.get(), name.c_str(), kFolderFlags);
    if (next < 0 && IsLink(dir.get(), name)) {
      refusals_->Warn(relative.native(), "it passes through a symbolic link");
      return -1;
    }
    // Closes the folder above and moves down, so one level is held at a time. A failed open stores
    // -1, which ends the walk on the next round or is returned.
    dir.reset(next);
  }
  return dir.release();
}

StoreFolder FileStore::Folder(const fs::path& relative, bool make) const {
  std::optional<Parts> parts = Split(relative);
  if (!parts) return {};
  // Split set the last part aside as a file name, but here the whole path means a folder, so it
  // joins the walk again.
  if (!parts->name.empty()) parts->folders.push_back(parts->name);
  const int fd = OpenFolder(parts->folders, make, relative);
  if (fd < 0) return {};
  std::string label;
  for (const std::string& name : parts->folders) label += (label.empty() ? "" : "/") + name;
  return StoreFolder(fd, std::move(label), readOnly_, refusals_);
}

std::optional<std::pair<StoreFolder, std::string>> FileStore::Parent(const fs::path& relative) const {
  std::optional<Parts> parts = Split(relative);
  // The root has no last name and so no parent here. This is what makes DeleteFolder fail for the
  // root itself.
  if (!parts || parts->name.empty()) return std::nullopt;
  const int fd = OpenFolder(parts->folders, false, relative);
  if (fd < 0) return std::nullopt;
  std::string label;
  for (const std::string& name : parts->folders) label += (label.empty() ? "" : "/") + name;
  return std::pair{StoreFolder(fd, std::move(label), readOnly_, refusals_), std::move(parts->name)};
}

std::optional<fs::path> FileStore::Resolve(const fs::path& relative) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts) return std::nullopt;
  // The folders are opened without make, so asking for a path creates nothing.
  const Fd dir(OpenFolder(parts->folders, false, relative));
  // A folder that does not exist yet holds no link.
  if (dir.get() >= 0 && !parts->name.empty() && IsLink(dir.get(), parts->name)) {
    refusals_->Warn(relative.native(), "it is a symbolic link");
    return std::nullopt;
  }
  if (dir.get() < 0) {
    // Only a missing folder is harmless; a refused one was said above.
    int walked = rootFd_ < 0 ? -1 : ::openat(rootFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Fd at(walked);
    // Walks again to tell a link from a folder that is merely missing. For "a/b/c.png" with no
    // "b", the open of "b" gives -1, the loop ends and the full path is still returned; if "b" is
    // a link, nothing is.
    for (const std::string& name : parts->folders) {
      if (at.get() < 0) break;
      if (IsLink(at.get(), name)) return std::nullopt;
      at.reset(::openat(at.get(), name.c_str(), kFolderFlags));
    }
  }
  fs::path full = root_;
  for (const std::string& name : parts->folders) full /= name;
  if (!parts->name.empty()) full /= parts->name;
  return full;
}

std::optional<std::string> FileStore::EntryProblem(const fs::path& path, std::uint64_t maxBytes) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  return KindProblem(status, maxBytes);
}

bool FileStore::Refused(const fs::path& relative) const {
  return RefusedChange(readOnly_, *refusals_, relative.native());
}

bool FileStore::Exists(const fs::path& relative) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts) return false;
  const Fd dir(OpenFolder(parts->folders, false, relative));
  if (dir.get() < 0) return false;
  // An empty name is the root, and having opened it is proof enough.
  if (parts->name.empty()) return true;
  struct stat status {};
  if (!Stat(dir.get(), parts->name, status)) return false;
  // A link counts as absent here, while StoreFolder::Exists reports it as present.
  if (S_ISLNK(status.st_mode)) {
    refusals_->Warn(relative.native(), "it is a symbolic link");
    return false;
  }
  return true;
}

std::optional<std::uint64_t> FileStore::FileSize(const fs::path& relative) const {
  const auto parent = Parent(relative);
  return parent ? parent->first.FileSize(parent->second) : std::nullopt;
}

int FileStore::OpenRead(const fs::path& relative, std::uint64_t maxBytes) const {
  const auto parent = Parent(relative);
  // The descriptor stays valid after parent closes its folder on return; the caller owns it.
  return parent ? parent->first.OpenRead(parent->second, maxBytes) : -1;
}

std::optional<std::vector<std::uint8_t>> FileStore::ReadBytes(const fs::path& relative, std::uint64_t maxBytes) const {
  std::optional<std::string> text = ReadText(relative, maxBytes);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> FileStore::ReadText(const fs::path& relative, std::uint64_t maxBytes) const {
  const auto parent = Parent(relative);
  return parent ? parent->first.Read(parent->second, maxBytes) : std::nullopt;
}

bool FileStore::WriteBytes(const fs::path& relative, std::span<const std::uint8_t> bytes) const {
  return Write(relative, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool FileStore::WriteText(const fs::path& relative, std::string_view text) const {
  return Write(relative, text.data(), text.size());
}

bool FileStore::Write(const fs::path& relative, const char* data, std::size_t size) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts || Refused(relative)) return false;
  // A path that names the root gets -1 and so shares the warning for a missing folder.
  const Fd dir(parts->name.empty() ? -1 : OpenFolder(parts->folders, false, relative));
  struct stat status {};
  if (dir.get() < 0) {
    Log::Warning("files: cannot write {}: no such folder or not a file name", relative.native());
    return false;
  }
  // A rename would replace a link or a FIFO put there; it is refused instead, as a read is.
  if (Stat(dir.get(), parts->name, status) && !S_ISREG(status.st_mode)) {
    refusals_->Warn(relative.native(), KindProblem(status, kNoBound).value_or("it is not a regular file"));
    return false;
  }

  // One counter serves all stores and threads of the process, and with the process id it keeps
  // their temporary names apart.
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = TemporaryName(parts->name, counter++);
    fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFileFlags, kFileMode);
    // Only a name already taken, such as one left by an ended process with the same id, is worth
    // another number. Other errors would repeat, so they stop the loop at once.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Log::Warning("files: cannot write {}: {}", relative.native(), std::strerror(errno));
    return false;
  }
  // The data must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  // Kept because the close below may replace the errno of a failed write or sync.
  const int savedErrno = errno;
  const bool closed = ::close(fd) == 0;
  // A rename replaces the name; it never writes through it.
  if (!written || !closed || ::renameat(dir.get(), temp.c_str(), dir.get(), parts->name.c_str()) != 0) {
    Log::Warning("files: cannot write {}: {}", relative.native(), std::strerror(written && closed ? errno : savedErrno));
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return false;
  }
  // Makes the rename itself durable.
  ::fsync(dir.get());
  return true;
}

bool FileStore::AppendLine(const fs::path& relative, std::string_view line) const {
  const auto parent = Parent(relative);
  if (!parent || Refused(relative)) return false;
  const auto& [folder, name] = *parent;
  // O_APPEND puts the write at the end the file has at that moment. Reading is asked for too
  // because the last byte is looked at below.
  const Fd file(::openat(folder.fd_, name.c_str(), O_RDWR | O_CREAT | O_APPEND | kFileFlags, kFileMode));
  const int openErrno = errno;
  struct stat status {};
  std::optional<std::string> problem;
  if (file.get() < 0) {
    // The entry's kind explains more than the open's error does. The error is saved before Stat,
    // which may change errno, and is used when the kind shows no problem.
    problem = Stat(folder.fd_, name, status) ? KindProblem(status, kNoBound).value_or(std::strerror(openErrno))
                                             : std::string(std::strerror(openErrno));
  } else {
    problem = ::fstat(file.get(), &status) == 0 ? KindProblem(status, kNoBound) : std::strerror(errno);
  }
  if (problem) {
    refusals_->Warn(relative.native(), *problem);
    return false;
  }
  // A file an earlier version made open to others is the user's alone from now on.
  if ((status.st_mode & 077) != 0) ::fchmod(file.get(), status.st_mode & 0700);
  std::string text;
  char last = '\n';
  // last starts as a line end, so an empty file or a failed read adds nothing. For a file holding
  // "ab\ncd" of 5 bytes, the byte at 4 is "d", and the text then begins with a line end.
  if (status.st_size > 0 && ::pread(file.get(), &last, 1, status.st_size - 1) == 1 && last != '\n') {
    Log::Warning("files: {} ends in part of a line (a write cut short); it is ended there, so the line added stays "
                 "whole",
                 relative.native());
    text += '\n';
  }
  text.append(line);
  text += '\n';
  for (;;) {
    const ssize_t written = ::write(file.get(), text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // Only a complete write counts. If 3 of 8 bytes went into a file of 5, it is cut back to 5 and
    // false is returned; the rest is not tried again, as that would split the line over two
    // writes.
    if (written == static_cast<ssize_t>(text.size())) return true;
    // A write cut short (a full disk, a size limit) would leave part of a
    // line: the file goes back to its size before it.
    if (written > 0 && ::ftruncate(file.get(), status.st_size) != 0)
      Log::Warning("files: cannot take a part-written line off {}: {}", relative.native(), std::strerror(errno));
    return false;
  }
}

// The folder opened for the answer is a temporary and closes again at once.
bool FileStore::MakeFolder(const fs::path& relative) const { return static_cast<bool>(Folder(relative, true)); }

bool FileStore::DeleteFolder(const fs::path& relative) const {
  const auto parent = Parent(relative);
  return parent && parent->first.DeleteFolder(parent->second);
}

bool FileStore::DeleteFile(const fs::path& relative) const {
  const auto parent = Parent(relative);
  if (!parent) return false;
  // StoreFolder::DeleteFile would remove the link itself, so this test has to come first for a
  // link to be refused here.
  if (IsLink(parent->first.fd_, parent->second)) {
    refusals_->Warn(relative.native(), "it is a symbolic link");
    return false;
  }
  return parent->first.DeleteFile(parent->second);
}

}  // namespace engine
