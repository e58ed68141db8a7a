#include "engine/platform/FileStore.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace fs = std::filesystem;
namespace {

// A descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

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

// O_NOFOLLOW answers a link with ELOOP; O_DIRECTORY answers a link or a file with ENOTDIR.
bool IsLink(int dir, const std::string& name) {
  struct stat status {};
  return ::fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

constexpr int kNoFollow = O_NOFOLLOW | O_CLOEXEC;

}  // namespace

FileStore::FileStore(const fs::path& root) {
  std::error_code error;
  fs::create_directories(root, error);
  if (error) Log::Warning("files: cannot make the data folder {}: {}", root.string(), error.message());
  fs::path absolute = fs::absolute(root, error);
  if (error) absolute = root;
  const fs::path real = fs::weakly_canonical(absolute, error);
  root_ = error ? absolute.lexically_normal() : real;
  if (!root_.has_filename()) root_ = root_.parent_path();
}

std::optional<FileStore::Parts> FileStore::Split(const fs::path& relative) const {
  const std::string& text = relative.native();
  if (relative.has_root_path() || text.find('\0') != std::string::npos) {
    Log::Warning("files: refusing path \"{}\": not relative to the data folder", text);
    return std::nullopt;
  }
  Parts parts;
  for (const fs::path& part : relative.lexically_normal()) {
    const std::string& name = part.native();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      Log::Warning("files: refusing path \"{}\": it leads outside the data folder", text);
      return std::nullopt;
    }
    parts.folders.push_back(name);
  }
  if (!parts.folders.empty()) {
    parts.name = std::move(parts.folders.back());
    parts.folders.pop_back();
  }
  return parts;
}

int FileStore::OpenFolder(const std::vector<std::string>& folders, bool make, const fs::path& relative) const {
  Fd dir(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const std::string& name : folders) {
    if (dir.get() < 0) return -1;
    int next = ::openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | kNoFollow);
    if (next < 0 && errno == ENOENT && make && ::mkdirat(dir.get(), name.c_str(), 0755) == 0)
      next = ::openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | kNoFollow);
    if (next < 0 && IsLink(dir.get(), name)) {
      Log::Warning("files: refusing path \"{}\": it passes through a symbolic link", relative.native());
      return -1;
    }
    dir.reset(next);
  }
  return dir.release();
}

std::optional<fs::path> FileStore::Resolve(const fs::path& relative) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts) return std::nullopt;
  const Fd dir(OpenFolder(parts->folders, false, relative));
  // A folder that does not exist yet holds no link.
  if (dir.get() >= 0 && !parts->name.empty() && IsLink(dir.get(), parts->name)) {
    Log::Warning("files: refusing path \"{}\": it is a symbolic link", relative.native());
    return std::nullopt;
  }
  if (dir.get() < 0) {
    // Only a missing folder is harmless; a refused one was said above.
    fs::path walked = root_;
    for (const std::string& name : parts->folders) {
      walked /= name;
      std::error_code error;
      if (fs::is_symlink(fs::symlink_status(walked, error))) return std::nullopt;
    }
  }
  fs::path full = root_;
  for (const std::string& name : parts->folders) full /= name;
  if (!parts->name.empty()) full /= parts->name;
  return full;
}

bool FileStore::Exists(const fs::path& relative) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts) return false;
  const Fd dir(OpenFolder(parts->folders, false, relative));
  if (dir.get() < 0) return false;
  if (parts->name.empty()) return true;
  if (IsLink(dir.get(), parts->name)) {
    Log::Warning("files: refusing path \"{}\": it is a symbolic link", relative.native());
    return false;
  }
  struct stat status {};
  return ::fstatat(dir.get(), parts->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::vector<std::uint8_t>> FileStore::ReadBytes(const fs::path& relative) const {
  std::optional<std::string> text = ReadText(relative);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> FileStore::ReadText(const fs::path& relative) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts || parts->name.empty()) return std::nullopt;
  const Fd dir(OpenFolder(parts->folders, false, relative));
  if (dir.get() < 0) return std::nullopt;
  const Fd file(::openat(dir.get(), parts->name.c_str(), O_RDONLY | kNoFollow));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    if (file.get() < 0 && errno == ELOOP)
      Log::Warning("files: refusing path \"{}\": it is a symbolic link", relative.native());
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) return text;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Log::Warning("files: cannot read {}: {}", relative.native(), std::strerror(errno));
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

bool FileStore::WriteBytes(const fs::path& relative, std::span<const std::uint8_t> bytes) const {
  return Write(relative, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool FileStore::WriteText(const fs::path& relative, std::string_view text) const {
  return Write(relative, text.data(), text.size());
}

bool FileStore::Write(const fs::path& relative, const char* data, std::size_t size) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts) return false;
  const Fd dir(parts->name.empty() ? -1 : OpenFolder(parts->folders, false, relative));
  struct stat status {};
  if (dir.get() < 0 || (::fstatat(dir.get(), parts->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                        !S_ISREG(status.st_mode))) {
    if (dir.get() >= 0 && S_ISLNK(status.st_mode))
      Log::Warning("files: refusing path \"{}\": it is a symbolic link", relative.native());
    else
      Log::Warning("files: cannot write {}: no such folder or not a file name", relative.native());
    return false;
  }

  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = fmt::format(".{}.tmp-{}-{}", parts->name, ::getpid(), counter++);
    fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kNoFollow, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Log::Warning("files: cannot write {}: {}", relative.native(), std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  const bool closed = ::close(fd) == 0;
  // A rename replaces a link at the name; it never writes through one.
  if (!written || !closed || ::renameat(dir.get(), temp.c_str(), dir.get(), parts->name.c_str()) != 0) {
    Log::Warning("files: cannot write {}: {}", relative.native(), std::strerror(written && closed ? errno : savedErrno));
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return false;
  }
  // Makes the rename itself durable.
  ::fsync(dir.get());
  return true;
}

int FileStore::OpenFile(const fs::path& relative) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts || parts->name.empty()) return -1;
  const Fd dir(OpenFolder(parts->folders, false, relative));
  if (dir.get() < 0) return -1;
  const int fd = ::openat(dir.get(), parts->name.c_str(), O_RDWR | O_CREAT | kNoFollow, 0644);
  if (fd < 0)
    Log::Warning("files: cannot open \"{}\": {}", relative.native(),
                 errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
  return fd;
}

bool FileStore::Append(const fs::path& relative, std::string_view text) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts || parts->name.empty()) return false;
  const Fd dir(OpenFolder(parts->folders, false, relative));
  if (dir.get() < 0) return false;
  const Fd file(::openat(dir.get(), parts->name.c_str(), O_WRONLY | O_CREAT | O_APPEND | kNoFollow, 0644));
  if (file.get() < 0) {
    if (errno == ELOOP) Log::Warning("files: refusing path \"{}\": it is a symbolic link", relative.native());
    return false;
  }
  for (;;) {
    const ssize_t written = ::write(file.get(), text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    return written == static_cast<ssize_t>(text.size());
  }
}

bool FileStore::MakeFolder(const fs::path& relative) const {
  std::optional<Parts> parts = Split(relative);
  if (!parts) return false;
  if (!parts->name.empty()) parts->folders.push_back(parts->name);
  const Fd dir(OpenFolder(parts->folders, true, relative));
  return dir.get() >= 0;
}

bool FileStore::DeleteFolder(const fs::path& relative) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts || parts->name.empty()) return false;
  std::optional<fs::path> path = Resolve(relative);
  std::error_code error;
  // remove_all deletes the links it meets, never what they point to.
  if (!path || !fs::is_directory(fs::symlink_status(*path, error))) return false;
  fs::remove_all(*path, error);
  if (error) Log::Warning("files: cannot delete folder {}: {}", path->string(), error.message());
  return !error;
}

bool FileStore::DeleteFile(const fs::path& relative) const {
  const std::optional<Parts> parts = Split(relative);
  if (!parts || parts->name.empty()) return false;
  const Fd dir(OpenFolder(parts->folders, false, relative));
  struct stat status {};
  if (dir.get() < 0 || ::fstatat(dir.get(), parts->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(status.st_mode)) {
    Log::Warning("files: refusing path \"{}\": it is a symbolic link", relative.native());
    return false;
  }
  if (S_ISDIR(status.st_mode)) return false;
  return ::unlinkat(dir.get(), parts->name.c_str(), 0) == 0;
}

}  // namespace engine
