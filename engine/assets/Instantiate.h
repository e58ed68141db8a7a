#pragma once
// Instantiating templates: the whole tree is made, its fields read and its
// references resolved before any creation hook runs; then the tree is placed
// and the hooks run in pre-order (an object's components before its
// children's). An exception in a hook is logged and the instantiation
// completes.
#include <string_view>

namespace engine {

class GameObject;
class Template;
class Transform;

// Under parent with the template's local placement, or at the root of the
// active scene. None when the template is missing or broken (logged once by
// the resource loader) or when a creation hook destroyed the root.
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);

}  // namespace engine
