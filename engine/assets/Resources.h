#pragma once
// Resources by path without extension, from the engine's resources folder
// (EngineConfig::resourcesPath). Each resource type names its kind: a name,
// the file extensions it is stored under and how to decode it, so two kinds
// that share a path stem (an atlas and its texture) never collide:
//
//   class TextAsset { public: static const ResourceKind& Kind(); ... };
//   auto text = Resources::Load<TextAsset>("LevelTemplate");
//
// Loaded resources are immutable, shared and cached for the engine's life,
// keyed by (kind, path). A resource that is missing, larger than its kind
// may be, fails to decode or has a path leaving the resources folder gives
// none and is logged once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

struct ResourceKind {
  std::string name;                     // "text", "template"; unique among kinds
  std::vector<std::string> extensions;  // tried in order, e.g. ".png", ".jpg"
  // The most bytes a file of the kind can sensibly hold: a larger one is
  // warned of once and taken as missing, never read.
  std::uint64_t maxBytes;
  // Makes the resource from its file's bytes; logs why and gives none when
  // they are not one. `path` is the resource path, for messages and for
  // resources that load others.
  std::function<std::shared_ptr<const void>(const std::string& path, std::string bytes)> decode;
};

template <typename T>
concept ResourceType = requires {
  { T::Kind() } -> std::same_as<const ResourceKind&>;
};

class Resources {
 public:
  template <ResourceType T>
  static std::shared_ptr<const T> Load(std::string_view path) {
    return std::static_pointer_cast<const T>(Load(T::Kind(), path));
  }
  static std::shared_ptr<const void> Load(const ResourceKind& kind, std::string_view path);

  // Paths (without extension, sorted) of every resource of the kind under a
  // folder of the resources ("" for all).
  template <ResourceType T>
  static std::vector<std::string> List(std::string_view folder = "") {
    return List(T::Kind(), folder);
  }
  static std::vector<std::string> List(const ResourceKind& kind, std::string_view folder);

  // Drops every loaded resource that nothing outside the cache holds (and
  // every remembered failure, so a later load tries again).
  static void UnloadUnused();

  // A relative path of names ("UI/Prefabs/tips"): not empty, not absolute, no
  // "." or ".." step, no empty step, no backslash.
  static bool IsSafePath(std::string_view path);
};

// A resource field: the resource at the written path, or none for null or "".
template <ResourceType T>
struct FieldTraits<std::shared_ptr<const T>> {
  static void Read(const nlohmann::json& j, std::shared_ptr<const T>& out, ReadContext&) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) throw FieldError(fmt::format("expected a {} path, got {}", T::Kind().name, j.type_name()));
    const std::string path = j.get<std::string>();
    out = path.empty() ? nullptr : Resources::Load<T>(path);
  }
};

}  // namespace engine
