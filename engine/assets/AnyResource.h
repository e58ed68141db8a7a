#pragma once
// A loaded resource of any kind, for code that hands resources on without
// knowing their type (a loader hook): it remembers its kind, so that reading
// it as another kind gives none instead of a wrong object.
#include <memory>
#include <utility>

#include "engine/assets/Resources.h"

namespace engine {

class AnyResource {
 public:
  AnyResource() = default;
  template <ResourceType T>
  AnyResource(std::shared_ptr<const T> resource) : kind_(&T::Kind()), resource_(std::move(resource)) {}

  explicit operator bool() const { return resource_ != nullptr; }
  // The resource when it is of kind T; none otherwise.
  template <ResourceType T>
  std::shared_ptr<const T> As() const {
    return kind_ == &T::Kind() ? std::static_pointer_cast<const T>(resource_) : nullptr;
  }

 private:
  const ResourceKind* kind_ = nullptr;
  std::shared_ptr<const void> resource_;
};

}  // namespace engine
