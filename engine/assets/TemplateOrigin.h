#pragma once
// The template an object was made as the root of: the one instantiated, a
// template nested in it, or a variant (a template nesting another at its
// root) as itself. The template builder records it for every root it makes.
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Empty for none, for an object made in code or below a template's root.
const std::string& TemplatePathOf(const GameObject* object);
void SetTemplatePathOf(const GameObject& object, std::string_view path);

}  // namespace engine
