#include "engine/platform/OwnFolder.h"

#include "engine/platform/Fd.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr int kWalk = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int kOwn = kWalk | O_NOFOLLOW;

std::string Error() { return std::strerror(errno); }

// Opens the name as a folder of the user's own without following a link;
// -1 with the problem ("is a file, not a folder").
int OpenOwn(int dir, const std::string& name, bool replaceLink, std::string& problem) {
  int fd = ::openat(dir, name.c_str(), kOwn);
  if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) {
    struct stat entry {};
    if (::fstatat(dir, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      problem = "cannot be opened: " + Error();
      return -1;
    }
    if (!S_ISLNK(entry.st_mode)) {
      problem = "is a file, not a folder";
      return -1;
    }
    if (!replaceLink) {
      problem = "is a symbolic link, which is not followed";
      return -1;
    }
    if (::unlinkat(dir, name.c_str(), 0) != 0) {
      problem = "is a symbolic link that cannot be removed: " + Error();
      return -1;
    }
    if (::mkdirat(dir, name.c_str(), 0755) != 0 && errno != EEXIST) {
      problem = "cannot be made: " + Error();
      return -1;
    }
    fd = ::openat(dir, name.c_str(), kOwn);
  }
  if (fd < 0) {
    problem = "cannot be opened: " + Error();
    return -1;
  }
  Fd held(fd);
  struct stat status {};
  if (::fstat(held.get(), &status) != 0) {
    problem = "cannot be opened: " + Error();
    return -1;
  }
  if (status.st_uid != ::geteuid()) {
    problem = fmt::format("is a folder of another account (user {})", status.st_uid);
    return -1;
  }
  return held.release();
}

}  // namespace

int OpenOwnFolder(const fs::path& path, bool replaceLink, std::string& problem) {
  std::vector<std::string> names;
  for (const fs::path& part : path.relative_path())
    if (!part.empty()) names.push_back(part.string());
  Fd dir(::open(path.has_root_directory() ? "/" : ".", kWalk));
  if (dir.get() < 0) {
    problem = "cannot be opened: " + Error();
    return -1;
  }
  if (names.empty()) return OpenOwn(dir.get(), ".", false, problem);
  fs::path shown = path.root_path();
  bool made = false;  // every name after one made is made too, and so must be the user's own
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    shown /= name;
    const bool last = i + 1 == names.size();
    // A fault on the way names the folder at fault.
    const auto fault = [&](const std::string& what) {
      problem = last ? what : fmt::format("cannot be made: {} {}", shown.string(), what);
      return -1;
    };
    struct stat entry {};
    // Whatever kept the entry from being seen, making it says why it cannot be had.
    if (made || ::fstatat(dir.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      if (::mkdirat(dir.get(), name.c_str(), 0755) == 0)
        made = true;
      else if (errno != EEXIST)
        return fault("cannot be made: " + Error());
    }
    if (!made && !last) {
      // A folder on the way that is there already is taken as the system resolves it.
      const int next = ::openat(dir.get(), name.c_str(), kWalk);
      if (next < 0) return fault("cannot be opened: " + Error());
      dir.reset(next);
      continue;
    }
    std::string why;
    const int next = OpenOwn(dir.get(), name, last && replaceLink, why);
    if (next < 0) return fault(why);
    dir.reset(next);
  }
  return dir.release();
}

}  // namespace engine
