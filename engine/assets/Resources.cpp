/*
 * Finds, reads, decodes and caches resources for the current engine. A load looks in the cache,
 * checks the path, finds the file, reads it within the kind's size limit and hands the bytes to
 * the kind's decoder, which may call back into loading for other resources. The outcome, a
 * resource or null, is stored under kind and path, so a repeated request ends at the first lookup.
 * The cache and the set of loads under way live in the engine's ResourceCache service.
 */
#include "engine/assets/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/ResourceCache.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/FolderList.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The entry of a resource, or none when nothing is there inside the folder
// (a symbolic link to a file may not lead out of it).
struct Found {
  fs::path file;
  std::string problem;  // what keeps it from being read: it is no file
};

// Extensions are tried in the kind's order. A missing file or a link leading outside moves on to
// the next one, while a folder or device under the name ends the search with a problem to report.
Found FindFile(const fs::path& root, const ResourceKind& kind, std::string_view path) {
  std::error_code ec;
  const fs::path canonicalRoot = fs::canonical(root, ec);
  if (ec) return {};
  for (const std::string& extension : kind.extensions) {
    const fs::path file = root / (std::string(path) + extension);
    // Looked at, never opened: opening a FIFO or a device could wait, or do something.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) continue;
    if (!S_ISREG(status.st_mode)) return {file, NotAFile(status.st_mode)};
    const fs::path real = fs::canonical(file, ec);
    if (ec) continue;
    // With the root at /r, a link to /x/a.json gives '../x/a.json', whose first step shows that it
    // leaves the folder.
    const fs::path inside = real.lexically_relative(canonicalRoot);
    if (inside.empty() || *inside.begin() == "..") continue;
    return {file, {}};
  }
  return {};
}

}  // namespace

void Resources::UnloadUnused() {
  auto& entries = Engine::Current().Service<ResourceCache>().entries;
  // A remembered failure is a null pointer with use count 0; a resource held by the cache alone
  // has 1.
  std::erase_if(entries, [](const auto& entry) { return entry.second.use_count() <= 1; });
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  // A zero byte would cut the path short where it is passed on as a C string.
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    const std::string_view step =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Catches 'a//b' and a trailing slash too: in 'a/' the last step is empty.
    if (step.empty() || step == "." || step == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::shared_ptr<const void> Resources::Load(const ResourceKind& kind, std::string_view path) {
  Engine& engine = Engine::Current();
  ResourceCache& cache = engine.Service<ResourceCache>();
  ResourceCache::Key key{kind.name, std::string(path)};
  if (auto it = cache.entries.find(key); it != cache.entries.end()) return it->second;
  // Returns without caching, as the outer load of the same key is still to store its own result.
  if (cache.loading.count(key)) {
    Log::Error("{} '{}' loads itself", kind.name, path);
    return nullptr;
  }
  std::shared_ptr<const void> made;
  if (!IsSafePath(path)) {
    Log::Error("refused {} path '{}': resource paths are relative and stay inside the resources folder", kind.name,
               path);
  } else if (const Found found = FindFile(engine.config().resourcesPath, kind, path); found.file.empty()) {
    Log::Error("missing {} '{}'", kind.name, path);
  } else if (!found.problem.empty()) {
    Log::Error("{} '{}' ({}) cannot be read: {}", kind.name, path, found.file.string(), found.problem);
  } else if (FileRead read = ReadFileWithin(found.file, kind.maxBytes); read.tooLarge) {
    Log::Warning("{} '{}' ({}) is taken as missing: {}", kind.name, path, found.file.string(), read.problem);
  } else if (!read.bytes) {
    Log::Error("{} '{}' ({}) cannot be read: {}", kind.name, path, found.file.string(), read.problem);
  } else {
    cache.loading.insert(key);
    try {
      made = kind.decode(key.second, std::move(*read.bytes));
    } catch (const std::exception& e) {
      Log::Error("cannot decode {} '{}': {}", kind.name, path, e.what());
    }
    cache.loading.erase(key);
  }
  // Decoders may have loaded others (a template its nested templates), so
  // look the entry up afresh.
  cache.entries[key] = made;
  return made;
}

std::vector<std::string> Resources::List(const ResourceKind& kind, std::string_view folder) {
  std::vector<std::string> out;
  if (!folder.empty() && !IsSafePath(folder)) return out;
  for (const std::string& relative : ListFilesBelow(Engine::Current().config().resourcesPath, folder))
    for (const std::string& extension : kind.extensions)
      if (relative.size() > extension.size() && relative.ends_with(extension)) {
        out.push_back(relative.substr(0, relative.size() - extension.size()));
        break;
      }
  std::sort(out.begin(), out.end());
  // A stem stored under two of the kind's extensions, such as a.png and a.jpg, was collected
  // twice; unique needs the sort to bring equals together.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace engine
