#pragma once
// The loaded resources of one engine, so each engine (each test) sees its own
// resources folder. Failures are cached too: the folder is read-only data,
// and each failure is logged once.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

class ResourceCache final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Resources;
  using Key = std::pair<std::string, std::string>;  // kind name, path

  std::map<Key, std::shared_ptr<const void>> entries;
  std::set<Key> loading;  // decodes under way, to refuse resources that load themselves
};

}  // namespace engine
