/*
 * Answers a component's name and tag questions from its game object, so it must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }
// typeId() assigns an id on first use, so the lookup finds an entry.
const ClassInfo* Component::classInfo() const { return detail::ComponentTypeOf(typeId()).info; }

}  // namespace engine
