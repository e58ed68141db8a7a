#include "engine/platform/OwnFolder.h"

#include "engine/platform/Fd.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr int kOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
// A folder it makes is the user's alone, whatever the umask.
constexpr mode_t kFolderMode = 0700;
// As many links on the way as the system itself follows.
constexpr int kMostLinks = 40;
// The largest account or group entry read.
constexpr size_t kMostEntryBytes = size_t{16} << 20;

std::string Error() { return std::strerror(errno); }

bool Trusted(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// Another account in the group, or why who is in it cannot be known; none
// when it is the user's own private group (holding no other account, as
// distributions make one for each user, for umask 002). Members count both
// ways: named in the group's entry, and every account whose primary group it is.
std::optional<std::string> OtherInGroup(gid_t group, const char* whose) {
  const uid_t user = ::geteuid();
  std::vector<char> groupBuffer(1 << 12);
  struct group entry {}, *found = nullptr;
  int failed;
  // A group of many members takes a larger buffer.
  while ((failed = ::getgrgid_r(group, &entry, groupBuffer.data(), groupBuffer.size(), &found)) == ERANGE &&
         groupBuffer.size() < kMostEntryBytes)
    groupBuffer.resize(groupBuffer.size() * 2);
  if (failed != 0 || !found) return fmt::format("{} {} has no entry, so who is in it is not known", whose, group);
  std::vector<char> buffer(1 << 12);
  struct passwd own {}, *ownEntry = nullptr;
  while (::getpwuid_r(user, &own, buffer.data(), buffer.size(), &ownEntry) == ERANGE && buffer.size() < kMostEntryBytes)
    buffer.resize(buffer.size() * 2);
  if (group != ::getegid() && !(ownEntry && ownEntry->pw_gid == group))
    return fmt::format("{} {} is not the user's own", whose, found->gr_name);
  // The account list is walked by one shared cursor.
  static std::mutex walking;
  const std::lock_guard lock(walking);
  std::set<std::string> userNames;
  std::optional<std::string> other;
  ::setpwent();
  while (const struct passwd* account = ::getpwent()) {
    if (account->pw_uid == user) userNames.insert(account->pw_name);
    else if (account->pw_gid == group && !other) other = account->pw_name;
  }
  ::endpwent();
  for (char** member = found->gr_mem; !other && *member; ++member)
    if (!userNames.count(*member)) other = *member;
  if (other) return fmt::format("{} {} holds the account {}", whose, found->gr_name, *other);
  return std::nullopt;
}

// Why a named entry of the folder's access list lets another account write
// in it, a group's held to the rule of the group bits; none when none does,
// or where the file system keeps no list. Called only where the group bits,
// which show the list's mask, let write through the mask.
std::optional<std::string> ListedWrite(int fd) {
  const acl_t list = ::acl_get_fd(fd);
  if (!list) {
    if (errno == ENOTSUP || errno == ENOSYS) return std::nullopt;
    return "has an access list that cannot be read: " + Error();
  }
  const std::unique_ptr<void, int (*)(void*)> held(list, &::acl_free);
  const auto grantsWrite = [](acl_entry_t entry) {
    acl_permset_t permissions;
    return ::acl_get_permset(entry, &permissions) != 0 || ::acl_get_perm(permissions, ACL_WRITE) != 0;
  };
  acl_entry_t entry;
  for (int got = ::acl_get_entry(list, ACL_FIRST_ENTRY, &entry); got == 1;
       got = ::acl_get_entry(list, ACL_NEXT_ENTRY, &entry)) {
    acl_tag_t tag;
    if (::acl_get_tag_type(entry, &tag) != 0 || (tag != ACL_USER && tag != ACL_GROUP) || !grantsWrite(entry))
      continue;
    void* const qualifier = ::acl_get_qualifier(entry);
    if (!qualifier) return "has an access list that cannot be read: " + Error();
    const std::unique_ptr<void, int (*)(void*)> heldQualifier(qualifier, &::acl_free);
    if (tag == ACL_USER) {
      const uid_t user = *static_cast<const uid_t*>(qualifier);
      // Root may write anywhere as it is.
      if (!Trusted(user))
        return fmt::format("can be written by other accounts (its access list lets user {} write)", user);
    } else if (const std::optional<std::string> other = OtherInGroup(*static_cast<const gid_t*>(qualifier), "the group")) {
      return fmt::format("can be written by other accounts (its access list lets a group write, and {})", *other);
    }
  }
  return std::nullopt;
}

// Why another account can add, remove or rename names in the folder; none when none can.
std::optional<std::string> OthersWrite(int fd, const struct stat& status) {
  const unsigned mode = status.st_mode & 07777;
  if (status.st_mode & S_IWOTH) return fmt::format("can be written by other accounts (mode {:04o})", mode);
  if (status.st_mode & S_IWGRP) {
    if (const std::optional<std::string> other = OtherInGroup(status.st_gid, "its group"))
      return fmt::format("can be written by other accounts (mode {:04o}, and {})", mode, *other);
    return ListedWrite(fd);
  }
  return std::nullopt;
}

// Why what lies beyond a folder on the way could be changed by another account; none when it cannot.
std::optional<std::string> Untrusted(int fd, const struct stat& status) {
  if (!Trusted(status.st_uid)) return fmt::format("is a folder of another account (user {})", status.st_uid);
  // In a sticky folder each account may remove or rename only its own names.
  if (status.st_uid == 0 && (status.st_mode & S_ISVTX)) return std::nullopt;
  if (const std::optional<std::string> why = OthersWrite(fd, status)) return *why + " and is no sticky folder of root's";
  return std::nullopt;
}

std::optional<std::string> NotOwn(const struct stat& status) {
  if (status.st_uid == ::geteuid()) return std::nullopt;
  return fmt::format("is a folder of another account (user {})", status.st_uid);
}

// Opens the name as a folder without following a link, with what its
// descriptor says it is; -1 with the problem.
int OpenFolder(int dir, const std::string& name, bool replaceLink, struct stat& status, std::string& problem) {
  int fd = ::openat(dir, name.c_str(), kOpen);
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
    if (::mkdirat(dir, name.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      problem = "cannot be made: " + Error();
      return -1;
    }
    fd = ::openat(dir, name.c_str(), kOpen);
  }
  if (fd < 0) {
    problem = "cannot be opened: " + Error();
    return -1;
  }
  Fd held(fd);
  if (::fstat(held.get(), &status) != 0) {
    problem = "cannot be opened: " + Error();
    return -1;
  }
  return held.release();
}

// The folders held from the root to the one reached, each checked when it was opened.
class Way {
 public:
  ~Way() {
    for (const int fd : fds_) ::close(fd);
  }
  bool Open(std::string& problem) {
    const int root = ::open("/", kOpen);
    if (root < 0) {
      problem = "cannot be opened: / cannot be opened: " + Error();
      return false;
    }
    fds_.push_back(root);
    names_.push_back("/");
    struct stat status {};
    if (::fstat(root, &status) != 0) {
      problem = "cannot be opened: / cannot be opened: " + Error();
      return false;
    }
    if (const std::optional<std::string> why = Untrusted(root, status)) {
      problem = "cannot be used: / " + *why;
      return false;
    }
    return true;
  }
  int folder() const { return fds_.back(); }
  fs::path path() const {
    fs::path shown;
    for (const std::string& name : names_) shown /= name;
    return shown;
  }
  void Enter(int fd, const std::string& name) {
    fds_.push_back(fd);
    names_.push_back(name);
  }
  void Up() {
    if (fds_.size() == 1) return;
    ::close(fds_.back());
    fds_.pop_back();
    names_.pop_back();
  }
  void ToRoot() {
    while (fds_.size() > 1) Up();
  }
  int Release() {
    const int fd = fds_.back();
    fds_.pop_back();
    names_.pop_back();
    return fd;
  }

 private:
  std::vector<int> fds_;
  std::vector<std::string> names_;
};

// The names to walk, last first, so the next is at the back.
void Push(const fs::path& path, std::vector<std::string>& pending) {
  std::vector<std::string> names;
  for (const fs::path& part : path.relative_path())
    if (!part.empty() && part != ".") names.push_back(part.string());
  pending.insert(pending.end(), names.rbegin(), names.rend());
}

std::optional<std::string> ReadLink(int dir, const std::string& name, std::string& problem) {
  char target[PATH_MAX + 1];
  const ssize_t size = ::readlinkat(dir, name.c_str(), target, sizeof target);
  if (size < 0) {
    problem = "cannot be read: " + Error();
    return std::nullopt;
  }
  if (size == 0 || static_cast<size_t>(size) == sizeof target) {
    problem = "is a symbolic link that leads nowhere";
    return std::nullopt;
  }
  return std::string(target, static_cast<size_t>(size));
}

}  // namespace

int OpenOwnFolder(const fs::path& path, bool replaceLink, std::string& problem) {
  // A relative path is walked from the root too, through the current folder's own path.
  fs::path whole = path;
  if (!path.is_absolute()) {
    std::error_code error;
    whole = fs::current_path(error) / path;
    if (error) {
      problem = "cannot be opened: the current folder cannot be found: " + error.message();
      return -1;
    }
  }
  std::vector<std::string> pending;
  Push(whole, pending);
  Way way;
  if (!way.Open(problem)) return -1;
  int links = 0;
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    const bool last = pending.empty();
    if (name == "..") {
      way.Up();
      continue;
    }
    const fs::path shown = way.path() / name;
    // A fault on the way names the folder at fault.
    const auto fault = [&](const char* doing, const std::string& what) {
      problem = last ? what : fmt::format("{} {} {}", doing, shown.string(), what);
      return -1;
    };
    struct stat entry {};
    // Whatever kept the entry from being seen, making it says why it cannot be had.
    if (::fstatat(way.folder(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      if (::mkdirat(way.folder(), name.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return fault("cannot be made:", "cannot be made: " + Error());
      if (::fstatat(way.folder(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return fault("cannot be made:", "cannot be opened: " + Error());
    }
    if (S_ISLNK(entry.st_mode) && !last) {
      // In a sticky folder any account may have put it: only the user's or root's is followed, as the system does.
      if (!Trusted(entry.st_uid))
        return fault("cannot be used:",
                     fmt::format("is a symbolic link of another account (user {}), which is not followed", entry.st_uid));
      if (++links > kMostLinks)
        return fault("cannot be used:", fmt::format("leads through more than {} symbolic links", kMostLinks));
      std::string why;
      const std::optional<std::string> target = ReadLink(way.folder(), name, why);
      if (!target) return fault("cannot be used:", why);
      if (fs::path(*target).is_absolute()) way.ToRoot();
      Push(*target, pending);
      continue;
    }
    std::string why;
    struct stat status {};
    Fd next(OpenFolder(way.folder(), name, last && replaceLink, status, why));
    if (next.get() < 0) return fault("cannot be made:", why);
    if (const std::optional<std::string> refused = Untrusted(next.get(), status); refused && !last)
      return fault("cannot be used:", *refused);
    way.Enter(next.release(), name);
  }
  // The folder itself, however the path ends, must be the user's own.
  struct stat status {};
  if (::fstat(way.folder(), &status) != 0) {
    problem = "cannot be opened: " + Error();
    return -1;
  }
  // Nor may another account write in it, sticky or not: it could add names where the program's files go.
  if (std::optional<std::string> why = NotOwn(status); why || (why = OthersWrite(way.folder(), status))) {
    problem = std::move(*why);
    return -1;
  }
  return way.Release();
}

}  // namespace engine
