#include "engine/platform/FileStore.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace fs = std::filesystem;
namespace {

bool IsWithin(const fs::path& root, const fs::path& path) {
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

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

// Makes the rename itself durable.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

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

std::optional<fs::path> FileStore::Resolve(const fs::path& relative) const {
  const std::string& text = relative.native();
  if (relative.has_root_path() || text.find('\0') != std::string::npos) {
    Log::Warning("files: refusing path \"{}\": not relative to the data folder", text);
    return std::nullopt;
  }
  // The normal form is what every operation uses, so the check below covers exactly what is touched.
  fs::path full = (root_ / relative).lexically_normal();
  if (!full.has_filename()) full = full.parent_path();
  std::error_code error;
  const fs::path real = fs::weakly_canonical(full, error);
  if (error || !IsWithin(root_, real)) {
    Log::Warning("files: refusing path \"{}\": it leads outside the data folder", text);
    return std::nullopt;
  }
  return full;
}

bool FileStore::Exists(const fs::path& relative) const {
  const auto path = Resolve(relative);
  std::error_code error;
  return path && fs::exists(*path, error);
}

std::optional<std::vector<std::uint8_t>> FileStore::ReadBytes(const fs::path& relative) const {
  std::optional<std::string> text = ReadText(relative);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> FileStore::ReadText(const fs::path& relative) const {
  const auto path = Resolve(relative);
  std::error_code error;
  if (!path || !fs::is_regular_file(*path, error)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    Log::Warning("files: cannot read {}", path->string());
    return std::nullopt;
  }
  return text;
}

bool FileStore::WriteBytes(const fs::path& relative, std::span<const std::uint8_t> bytes) const {
  return Write(relative, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool FileStore::WriteText(const fs::path& relative, std::string_view text) const {
  return Write(relative, text.data(), text.size());
}

bool FileStore::Write(const fs::path& relative, const char* data, std::size_t size) const {
  const auto path = Resolve(relative);
  if (!path) return false;
  const fs::path folder = path->parent_path();
  std::error_code error;
  if (*path == root_ || !fs::is_directory(folder, error)) {
    Log::Warning("files: cannot write {}: no such folder or not a file name", path->string());
    return false;
  }

  static std::atomic<unsigned> counter{0};
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = folder / fmt::format(".{}.tmp-{}-{}", path->filename().string(), ::getpid(), counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Log::Warning("files: cannot write {}: {}", path->string(), std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path->c_str()) != 0) {
    Log::Warning("files: cannot write {}: {}", path->string(), std::strerror(written && closed ? errno : savedErrno));
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool FileStore::MakeFolder(const fs::path& relative) const {
  const auto path = Resolve(relative);
  if (!path) return false;
  std::error_code error;
  fs::create_directories(*path, error);
  return fs::is_directory(*path, error);
}

bool FileStore::DeleteFolder(const fs::path& relative) const {
  const auto path = Resolve(relative);
  std::error_code error;
  if (!path || *path == root_ || !fs::is_directory(fs::symlink_status(*path, error))) return false;
  fs::remove_all(*path, error);
  if (error) Log::Warning("files: cannot delete folder {}: {}", path->string(), error.message());
  return !error;
}

bool FileStore::DeleteFile(const fs::path& relative) const {
  const auto path = Resolve(relative);
  std::error_code error;
  if (!path) return false;
  const fs::file_status status = fs::symlink_status(*path, error);
  if (!fs::exists(status) || fs::is_directory(status)) return false;
  return fs::remove(*path, error);
}

}  // namespace engine
