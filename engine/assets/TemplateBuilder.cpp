/*
 * Turns a parsed template into live objects in three passes over its nodes: objects with their
 * placement and parents, then components, then field values. The object and component lists run
 * parallel to the node list, so a node index from the template finds its live counterpart in them.
 * FieldReader is what a field's read function talks to: it looks up references below the right
 * root and puts the template, object and field into log messages. A component that cannot be made
 * or a field that cannot be read is logged and left out, and the rest is still built.
 */
#include "engine/assets/TemplateBuilder.h"

#include "engine/assets/FieldWarnings.h"
#include "engine/assets/TemplateOrigin.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The same function in every engine, so it is kept for the process.
TemplateRectPlacer gRectPlacer = nullptr;

// Reads one field set: references resolve from the root of the template the
// values were written in; messages say where the value was written.
class FieldReader final : public ReadContext {
 public:
  FieldReader(const Template& source, GameObject* scopeRoot, const TemplateFieldSet& set, std::string objectPath,
              const std::string& typeName)
      : source_(source), scopeRoot_(scopeRoot), set_(set), objectPath_(std::move(objectPath)), typeName_(typeName) {}

  void SetField(std::string_view field) { field_ = field; }

  // Paths start below the scope root, so a leading slash is reported as not found without a
  // lookup.
  GameObject* FindObject(std::string_view path) override {
    if (path.empty() || path == ".") return scopeRoot_;
    Transform* found = path.front() == '/' ? nullptr : scopeRoot_->transform()->Find(path);
    if (!found) Error(fmt::format("no object at path '{}'", path));
    return found ? found->gameObject() : nullptr;
  }

  void Error(std::string_view message) override {
    // Names the other file when the value was written in a nested template rather than in the one
    // being built.
    const std::string written = set_.origin == source_.path() ? "" : fmt::format(" (written in '{}')", set_.origin);
    Log::Error("template '{}', object '{}', {}.{}{}: {}", source_.path(), objectPath_, typeName_, field_, written,
               message);
  }

  void Warning(std::string_view message) override {
    Log::Warning("template '{}', object '{}', {}.{}: {}", source_.path(), objectPath_, typeName_, field_, message);
  }

  void WarnOnce(std::string_view key, std::string_view message) override {
    FieldWarnings& warnings = Engine::Current().Service<FieldWarnings>();
    // The set is shared by the whole engine, so a key seen in one template silences it in the
    // others too.
    if (!warnings.given.insert(std::string(key)).second) return;
    Log::Warning("template '{}', object '{}', {}.{}: {}", source_.path(), objectPath_, typeName_, field_, message);
  }

 private:
  const Template& source_;
  GameObject* scopeRoot_;
  const TemplateFieldSet& set_;
  std::string objectPath_;
  const std::string& typeName_;
  std::string field_;
};

void Place(const TemplateNode& node, GameObject* object) {
  Transform* t = object->transform();
  if (node.position) t->SetLocalPosition(*node.position);
  if (node.rotation) t->SetLocalRotation(*node.rotation);
  if (node.scale) t->SetLocalScale(*node.scale);
  if (node.rect && gRectPlacer) gRectPlacer(node, object);
}

void ReadFields(const Template& source, const std::vector<GameObject*>& objects, size_t node, Component* component,
                const TemplateComponent& authored) {
  const std::vector<TemplateNode>& nodes = source.nodes();
  const std::string& typeName = authored.type->name;
  for (const TemplateFieldSet& set : authored.fieldSets) {
    const std::string path = TemplateNodePath(nodes, static_cast<int>(node));
    // set.scope is a node index, and objects has the same order, so it gives the live root from
    // which this set's references resolve.
    FieldReader reader(source, objects[static_cast<size_t>(set.scope)], set, path.empty() ? "." : path, typeName);
    for (const auto& [key, value] : set.values.items()) {
      // Set before the read, since messages from the reader name this field.
      reader.SetField(key);
      try {
        // 'enabled' switches a Behaviour on or off unless its type declares a field of that name,
        // which then takes precedence. A key that fits neither is passed over in silence: the
        // parser warned of it when it stored the set.
        if (auto* behaviour = ComponentAs<Behaviour>(component);
            behaviour && key == "enabled" && !authored.type->FindField(key)) {
          if (!value.is_boolean()) throw FieldError("expected true or false");
          behaviour->SetEnabled(value.get<bool>());
        } else if (const FieldInfo* field = authored.type->FindField(key)) {
          field->read(component, value, reader);
        }
      } catch (const std::exception& e) {
        reader.Error(e.what());
      }
    }
  }
}

}  // namespace

void SetTemplateRectPlacer(TemplateRectPlacer placer) { gRectPlacer = placer; }

GameObject* BuildTemplate(const Template& source) {
  const std::vector<TemplateNode>& nodes = source.nodes();
  std::vector<GameObject*> objects;
  objects.reserve(nodes.size());
  for (const TemplateNode& node : nodes) {
    GameObject* object = GameObject::CreateDetached(node.name, node.rect);
    object->SetTag(node.tag);
    object->SetLayer(node.layer);
    if (!node.source.empty()) SetTemplatePathOf(*object, node.source);
    Place(node, object);
    // Pre-order puts a parent ahead of its children, so its object is already in the list.
    if (node.parent >= 0) object->transform()->SetParent(objects[static_cast<size_t>(node.parent)]->transform(), false);
    object->SetActive(node.active);
    objects.push_back(object);
  }
  // Every object exists before any component, and every component before
  // any field is read, so references can reach all of them.
  std::vector<std::vector<Component*>> components(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i)
    for (const TemplateComponent& authored : nodes[i].components) {
      Component* made = nullptr;
      try {
        std::unique_ptr<Component> component = authored.type->create();
        made = component.get();
        objects[i]->Attach(std::move(component), false, authored.type->hooks);
      } catch (const std::exception& e) {
        Log::Error("template '{}', object '{}': making {} failed: {}", source.path(),
                   TemplateNodePath(nodes, static_cast<int>(i)), authored.type->name, e.what());
        // Attach is given ownership, so after a throw the raw pointer may refer to a destroyed
        // component.
        made = nullptr;
      }
      // Pushed even when null, to keep this list in step with the node's components for the pass
      // below.
      components[i].push_back(made);
    }
  for (size_t i = 0; i < nodes.size(); ++i)
    for (size_t c = 0; c < nodes[i].components.size(); ++c)
      if (components[i][c]) ReadFields(source, objects, i, components[i][c], nodes[i].components[c]);
  return objects.front();
}

}  // namespace engine
