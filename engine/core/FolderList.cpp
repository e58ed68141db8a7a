/*
 * Lists folders through open descriptors and gathers the regular files of a whole tree.
 * ListFilesBelow goes down from root one step at a time, then AddFilesBelow recurses, taking the
 * names of each level from ListFolderAt and extending the prefix. Names keep the order readdir
 * gives, and a folder that cannot be opened or listed adds nothing.
 */
#include "engine/core/FolderList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// A folder of the one held, never reached through a link.
int OpenFolderAt(int folder, const char* name) {
  return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

struct Closer {
  int fd;
  ~Closer() {
    if (fd >= 0) ::close(fd);
  }
};

void AddFilesBelow(int folder, const std::string& prefix, std::vector<std::string>& out) {
  for (const std::string& name : ListFolderAt(folder).value_or(std::vector<std::string>{})) {
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(status.st_mode)) {
      out.push_back(prefix + name);
    } else if (S_ISDIR(status.st_mode)) {
      // The entry may have been replaced since fstatat, so the open tests again for a folder that
      // is no link. One descriptor stays open per level of depth.
      const Closer sub{OpenFolderAt(folder, name.c_str())};
      if (sub.fd >= 0) AddFilesBelow(sub.fd, prefix + name + '/', out);
    }
  }
}

}  // namespace

std::optional<std::vector<std::string>> ListFolderAt(int folder) {
  const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return std::nullopt;
  DIR* listing = ::fdopendir(own);
  // fdopendir takes over the descriptor only when it succeeds, and closedir then closes it; on
  // failure it must be closed here.
  if (!listing) {
    ::close(own);
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

std::vector<std::string> ListFilesBelow(const std::filesystem::path& root, std::string_view folder) {
  std::vector<std::string> out;
  Closer at{::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  std::string prefix;
  for (const std::filesystem::path& step : std::filesystem::path(folder)) {
    // A trailing slash, as in "UI/", yields an empty last step, which ends the walk at "UI".
    if (step.empty() || at.fd < 0) break;
    if (step == "." || step == "..") return out;
    Closer next{OpenFolderAt(at.fd, step.c_str())};
    // After the swap, next holds the parent folder and closes it at the end of the round. If the
    // step failed to open, at.fd is now -1 and the result stays empty.
    std::swap(at.fd, next.fd);
    prefix += step.string() + '/';
  }
  if (at.fd >= 0) AddFilesBelow(at.fd, prefix, out);
  return out;
}

}  // namespace engine
