/*
 * Describes text resources to the asset layer: the bytes are moved unparsed into a TextAsset, with
 * no encoding check.
 */
#include "engine/assets/TextAsset.h"

namespace engine {

const ResourceKind& TextAsset::Kind() {
  static const ResourceKind kind{
      "text", {".txt"}, std::uint64_t{16} << 20, [](const std::string&, std::string bytes) {
        return std::shared_ptr<const void>(std::make_shared<const TextAsset>(std::move(bytes)));
      }};
  return kind;
}

}  // namespace engine
