#include "engine/platform/OwnFolder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr int kWalk = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int kOwn = kWalk | O_NOFOLLOW;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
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

std::string Error() { return std::strerror(errno); }

// Opens the name as a folder of the user's own without following a link;
// -1 with the problem, naming the entry as shown.
int OpenOwn(int dir, const std::string& name, bool replaceLink, const std::string& shown, std::string& problem) {
  int fd = ::openat(dir, name.c_str(), kOwn);
  if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) {
    struct stat entry {};
    if (::fstatat(dir, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      problem = fmt::format("{} cannot be opened: {}", shown, Error());
      return -1;
    }
    if (!S_ISLNK(entry.st_mode)) {
      problem = shown + " is a file, not a folder";
      return -1;
    }
    if (!replaceLink) {
      problem = shown + " is a symbolic link, which is not followed";
      return -1;
    }
    if (::unlinkat(dir, name.c_str(), 0) != 0) {
      problem = fmt::format("{} is a symbolic link that cannot be removed: {}", shown, Error());
      return -1;
    }
    if (::mkdirat(dir, name.c_str(), 0755) != 0 && errno != EEXIST) {
      problem = fmt::format("{} cannot be made: {}", shown, Error());
      return -1;
    }
    fd = ::openat(dir, name.c_str(), kOwn);
  }
  if (fd < 0) {
    problem = fmt::format("{} cannot be opened: {}", shown, Error());
    return -1;
  }
  Fd held(fd);
  struct stat status {};
  if (::fstat(held.get(), &status) != 0) {
    problem = fmt::format("{} cannot be opened: {}", shown, Error());
    return -1;
  }
  if (status.st_uid != ::geteuid()) {
    problem = fmt::format("{} is a folder of another account (user {})", shown, status.st_uid);
    return -1;
  }
  return held.release();
}

}  // namespace

int OpenOwnFolder(const fs::path& path, bool replaceLink, std::string& problem) {
  std::vector<std::string> names;
  for (const fs::path& part : path.relative_path())
    if (!part.empty()) names.push_back(part.string());
  fs::path shown = path.root_path();
  Fd dir(::open(path.has_root_directory() ? "/" : ".", kWalk));
  if (dir.get() < 0) {
    problem = fmt::format("{} cannot be opened: {}", path.string(), Error());
    return -1;
  }
  if (names.empty()) return OpenOwn(dir.get(), ".", false, path.string(), problem);
  bool made = false;  // every name after one made is made too, and so must be the user's own
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    shown /= name;
    const bool last = i + 1 == names.size();
    struct stat entry {};
    if (made || ::fstatat(dir.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      if (!made && errno != ENOENT) {
        problem = fmt::format("{} cannot be opened: {}", shown.string(), Error());
        return -1;
      }
      if (::mkdirat(dir.get(), name.c_str(), 0755) == 0) {
        made = true;
      } else if (errno != EEXIST) {
        problem = fmt::format("{} cannot be made: {}", shown.string(), Error());
        return -1;
      }
    }
    if (!made && !last) {
      // A folder on the way that is there already is taken as the system resolves it.
      const int next = ::openat(dir.get(), name.c_str(), kWalk);
      if (next < 0) {
        problem = fmt::format("{} cannot be made: {}: {}", path.string(), shown.string(), Error());
        return -1;
      }
      dir.reset(next);
      continue;
    }
    const int next = OpenOwn(dir.get(), name, last && replaceLink, shown.string(), problem);
    if (next < 0) return -1;
    dir.reset(next);
  }
  return dir.release();
}

}  // namespace engine
