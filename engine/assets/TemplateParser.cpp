/*
 * Parses template JSON into a flat, pre-order node list, expanding nested templates as it meets
 * them. Parse starts ParseObject at the root, which recurses through ParseChildren; an object with
 * a 'template' key goes to ParseNested, which copies the nested nodes in and then applies this
 * file's properties, overrides, components and children. Two things travel along: the node index,
 * used because growing the list can move its nodes, and the scope, the root from which references
 * written here resolve. A malformed part is logged and skipped, while outgrowing the size limits
 * throws TooLarge and refuses the whole template.
 */
#include "engine/assets/TemplateParser.h"

#include <array>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonInput.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 5> kRectKeys = {"anchorMin", "anchorMax", "pivot", "anchoredPosition",
                                                       "sizeDelta"};

bool IsRectKey(std::string_view key) {
  for (std::string_view k : kRectKeys)
    if (k == key) return true;
  return false;
}

// Object properties hold no references; this context only reports.
class PropertyContext final : public ReadContext {
 public:
  GameObject* FindObject(std::string_view) override { throw FieldError("an object property cannot be a reference"); }
  // Thrown rather than logged, so that ReadProperty's catch adds the object and key to the
  // message.
  void Error(std::string_view message) override { throw FieldError(std::string(message)); }
  void Warning(std::string_view message) override { Log::Warning("{}", message); }
  void WarnOnce(std::string_view, std::string_view message) override { Log::Warning("{}", message); }
};

template <typename T>
void ReadOptional(const json& value, std::optional<T>& out) {
  PropertyContext ctx;
  // Starts from the value already set and stores only after a full read, so a throw leaves the old
  // value, for instance one copied from a nested template.
  T read = out.value_or(T{});
  FieldTraits<T>::Read(value, read, ctx);
  out = read;
}

}  // namespace

// Use a parser for one document: the finished node list is moved out of it.
std::shared_ptr<const Template> TemplateParser::Parse(std::string_view text) {
  // The parse below recurses once per level, so a document nested beyond
  // any asset's needs is refused before it is walked.
  JsonInput parsed = ParseJsonInput(text, {.allowComments = true});
  if (!parsed.value) {
    Log::Error("template '{}' is not valid JSON: {}", path_, parsed.error);
    return nullptr;
  }
  const json j = std::move(*parsed.value);
  if (!j.is_object()) {
    Log::Error("template '{}' must be a JSON object (its root object)", path_);
    return nullptr;
  }
  try {
    ParseObject(j, -1, 0);
  } catch (const TooLarge& refused) {
    Log::Error("{}", refused.what());
    return nullptr;
  }
  // Happens when the root is itself a nested template that could not be loaded.
  if (nodes_.empty()) {
    Log::Error("template '{}' has no root object", path_);
    return nullptr;
  }
  return std::make_shared<const Template>(path_, std::move(nodes_), extent_);
}

// Called before the growth itself, so an oversized tree is refused without being copied. A
// template at 9,990 objects that nests one of 20 comes to 10,010, past 10,000, and is refused;
// exactly 10,000 passes.
void TemplateParser::Grow(const TemplateExtent& added, std::string_view what) {
  const TemplateExtent& most = Template::kMostExtent;
  extent_.objects += added.objects;
  extent_.components += added.components;
  extent_.fieldCharacters += added.fieldCharacters;
  const auto refuse = [&](size_t bound, std::string_view counted) {
    throw TooLarge(fmt::format("template '{}' is refused: {} it grows past the {} {} a template may hold, its "
                               "nested templates counted",
                               path_, what, bound, counted));
  };
  if (extent_.objects > most.objects) refuse(most.objects, "objects");
  if (extent_.components > most.components) refuse(most.components, "components");
  if (extent_.fieldCharacters > most.fieldCharacters) refuse(most.fieldCharacters, "characters of field values");
}

int TemplateParser::AddNode(TemplateNode node, int parent) {
  const int index = static_cast<int>(nodes_.size());
  node.parent = parent;
  nodes_.push_back(std::move(node));
  // Looked up by index after push_back, which may have moved the parent.
  if (parent >= 0) nodes_[static_cast<size_t>(parent)].children.push_back(index);
  return index;
}

// Adds the node before descending into its children, which keeps the list in pre-order and lets
// the children name their parent by index. A child that is not an object is logged and dropped;
// its siblings are still read.
void TemplateParser::ParseObject(const json& j, int parent, int scope) {
  if (!j.is_object()) {
    Error(parent, fmt::format("a child must be a JSON object, got {}", j.type_name()));
    return;
  }
  if (j.contains("template")) {
    ParseNested(j, parent, scope);
    return;
  }
  Grow({.objects = 1}, "with this object");
  TemplateNode node;
  node.scope = scope;
  if (parent < 0) {
    // 'UI/Prefabs/tips' gives 'tips'. Without a slash rfind gives npos, and npos + 1 wraps to 0,
    // which takes the whole path.
    node.name = path_.substr(path_.rfind('/') + 1);
    node.source = path_;
  }
  // Settled before any property is read: ReadProperty refuses rect keys on a node without rect,
  // and keys come sorted, 'anchorMin' before 'rect'.
  for (const auto& [key, value] : j.items()) node.rect = node.rect || IsRectKey(key);
  const int index = AddNode(std::move(node), parent);
  // Read first, so that later messages give the object its authored name.
  if (j.contains("name")) ReadProperty("name", j["name"], index);
  if (j.contains("rect")) {
    if (!j["rect"].is_boolean())
      Error(index, "'rect' must be true or false");
    else if (j["rect"].get<bool>())
      nodes_[static_cast<size_t>(index)].rect = true;
    else if (nodes_[static_cast<size_t>(index)].rect)
      Error(index, "'rect' is false but rect placement is given; the object gets a rect transform");
  }
  for (const auto& [key, value] : j.items()) {
    if (key == "name" || key == "rect" || key == "components" || key == "children") continue;
    if (!ReadProperty(key, value, index)) WarnOnce(index, "key " + key, fmt::format("unknown key '{}' skipped", key));
  }
  if (j.contains("components")) ParseComponents(j["components"], index, scope);
  if (j.contains("children")) ParseChildren(j["children"], index, scope);
}

// Copies the nested template's nodes to the end of the list, then treats the rest of the object as
// changes to the copy. Properties beside 'template' are read first, so an override with the path
// '.' writes over them.
void TemplateParser::ParseNested(const json& j, int parent, int scope) {
  const json& source = j["template"];
  if (!source.is_string()) {
    Error(parent, "'template' must be a template path");
    return;
  }
  const std::string sourcePath = source.get<std::string>();
  // A template under load that nests itself, directly or through others, gets null here, because
  // its own load has not finished.
  const std::shared_ptr<const Template> nested = Resources::Load<Template>(sourcePath);
  if (!nested) {
    Error(parent, fmt::format("nested template '{}' is missing or broken; skipped", sourcePath));
    return;
  }
  Grow(nested->extent(), fmt::format("with '{}' nested", sourcePath));
  // Copy the nested tree, renumbered into this one.
  const int offset = static_cast<int>(nodes_.size());
  for (TemplateNode node : nested->nodes()) {
    // With offset 5, nested parent 0 becomes 5 and child 3 becomes 8, while the nested root takes
    // this object's parent.
    node.parent = node.parent < 0 ? parent : node.parent + offset;
    for (int& child : node.children) child += offset;
    // Scopes move with the nodes, so references written in the nested file still resolve from its
    // own root.
    node.scope += offset;
    for (TemplateComponent& component : node.components)
      for (TemplateFieldSet& set : component.fieldSets) set.scope += offset;
    nodes_.push_back(std::move(node));
  }
  if (parent >= 0)
    nodes_[static_cast<size_t>(parent)].children.push_back(offset);
  else
    nodes_[static_cast<size_t>(offset)].source = path_;  // a variant is a template of its own

  for (const auto& [key, value] : j.items()) {
    if (key == "template" || key == "overrides" || key == "components" || key == "children") continue;
    if (!ReadProperty(key, value, offset)) WarnOnce(offset, "key " + key, fmt::format("unknown key '{}' skipped", key));
  }
  if (j.contains("overrides")) {
    const json& overrides = j["overrides"];
    if (!overrides.is_object()) {
      Error(offset, "'overrides' must be an object of paths");
    } else {
      for (const auto& [path, entry] : overrides.items()) {
        bool ambiguous = false;
        const int target = FindTemplateNode(nodes_, offset, path, &ambiguous);
        if (target < 0) {
          Error(offset, fmt::format("override path '{}' names no object of '{}'; skipped", path, sourcePath));
          continue;
        }
        if (ambiguous)
          WarnOnce(offset, "override " + path,
                   fmt::format("override path '{}' is not unique; the first match in sibling order is taken", path));
        // Passes this file's scope, not the copy's: a reference in an override resolves from the
        // root of the file that wrote it.
        ApplyOverride(entry, target, scope);
      }
    }
  }
  if (j.contains("components")) ParseComponents(j["components"], offset, scope);
  if (j.contains("children")) ParseChildren(j["children"], offset, scope);
}

// False means that the key names no object property, which lets callers try it as something else
// or warn. A property with a bad value is logged and still gives true, so it is not also reported
// as unknown.
bool TemplateParser::ReadProperty(const std::string& key, const json& value, int node) {
  TemplateNode& n = nodes_[static_cast<size_t>(node)];
  PropertyContext ctx;
  try {
    if (key == "name") {
      FieldTraits<std::string>::Read(value, n.name, ctx);
    } else if (key == "tag") {
      FieldTraits<std::string>::Read(value, n.tag, ctx);
    } else if (key == "active") {
      FieldTraits<bool>::Read(value, n.active, ctx);
    } else if (key == "layer") {
      // Read into a local, so that a layer out of range leaves the node's value alone.
      int layer = 0;
      FieldTraits<int>::Read(value, layer, ctx);
      if (layer < 0 || layer > 31) throw FieldError(fmt::format("layer {} is not in 0 to 31", layer));
      n.layer = layer;
    } else if (key == "position") {
      ReadOptional(value, n.position);
    } else if (key == "rotation") {
      ReadOptional(value, n.rotation);
    } else if (key == "scale") {
      ReadOptional(value, n.scale);
    } else if (IsRectKey(key)) {
      if (!n.rect) throw FieldError("rect placement needs a rect transform");
      std::optional<Vector2>& target = key == "anchorMin"          ? n.anchorMin
                                       : key == "anchorMax"        ? n.anchorMax
                                       : key == "pivot"            ? n.pivot
                                       : key == "anchoredPosition" ? n.anchoredPosition
                                                                   : n.sizeDelta;
      ReadOptional(value, target);
    } else {
      return false;
    }
  } catch (const std::exception& e) {
    Error(node, fmt::format("{}: {}", key, e.what()));
  }
  return true;
}

void TemplateParser::ParseComponents(const json& list, int node, int scope) {
  if (!list.is_array()) {
    Error(node, "'components' must be a list");
    return;
  }
  for (const json& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Error(node, "a component must be an object with a \"type\"");
      continue;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const ClassInfo* type = ClassRegistry::Find(typeName);
    if (!type) {
      Error(node, fmt::format("unknown component type '{}'; skipped", typeName));
      continue;
    }
    if (type->IsA("Transform")) {
      Error(node, fmt::format("'{}' is the object's transform: write its placement on the object", typeName));
      continue;
    }
    if (!type->create) {
      Error(node, fmt::format("component type '{}' cannot be created; skipped", typeName));
      continue;
    }
    for (const auto& [key, value] : entry.items())
      if (key != "type" && key != "fields")
        WarnOnce(node, "component key " + key, fmt::format("unknown key '{}' of a component skipped", key));
    Grow({.components = 1}, "with this component");
    std::vector<TemplateComponent>& components = nodes_[static_cast<size_t>(node)].components;
    components.push_back({type, {}});
    if (entry.contains("fields")) AddFieldSet(node, components.size() - 1, entry["fields"], scope);
  }
}

void TemplateParser::ParseChildren(const json& list, int node, int scope) {
  if (!list.is_array()) {
    Error(node, "'children' must be a list");
    return;
  }
  for (const json& child : list) ParseObject(child, node, scope);
}

// A key is tried as an object property first and as a component type second. For a component, the
// values become one more field set, read after those already there.
void TemplateParser::ApplyOverride(const json& entry, int node, int scope) {
  if (!entry.is_object()) {
    Error(node, "an override must be an object of properties and component types");
    return;
  }
  for (const auto& [key, value] : entry.items()) {
    if (ReadProperty(key, value, node)) continue;
    if (!ClassRegistry::Find(key)) {
      Error(node, fmt::format("override '{}' is neither an object property nor a component type; skipped", key));
      continue;
    }
    const std::vector<TemplateComponent>& components = nodes_[static_cast<size_t>(node)].components;
    // A key may name a base type; the first component of that kind, in list order, takes the
    // values.
    size_t index = 0;
    while (index < components.size() && !components[index].type->IsA(key)) ++index;
    if (index == components.size()) {
      Error(node, fmt::format("override of '{}': the object has no such component; skipped", key));
      continue;
    }
    AddFieldSet(node, index, value, scope);
  }
}

// Checks the names and stores the values unread, because reading needs the live component that the
// builder makes. Sets are appended, not merged, so a later one overrides field by field.
void TemplateParser::AddFieldSet(int node, size_t component, const json& values, int scope) {
  TemplateComponent& target = nodes_[static_cast<size_t>(node)].components[component];
  const ClassInfo* type = target.type;
  if (!values.is_object()) {
    Error(node, fmt::format("the fields of '{}' must be an object", type->name));
    return;
  }
  // Unknown names stay in the stored set, where the builder skips them. 'enabled' is let through
  // for behaviours, as the builder handles it itself.
  for (const auto& [key, value] : values.items())
    if (!type->FindField(key) && !(key == "enabled" && type->IsA("Behaviour")))
      WarnOnce(node, type->name + "." + key, fmt::format("unknown field '{}' of {} skipped", key, type->name));
  Grow({.fieldCharacters = FieldCharacters(values)}, "with these fields");
  target.fieldSets.push_back({values, scope, path_});
}

namespace {

std::string Where(const std::vector<TemplateNode>& nodes, int node) {
  // -1 stands for a problem found before the root node was added, such as a broken nested template
  // at the root.
  if (node <= 0 || node >= static_cast<int>(nodes.size())) return "root object";
  return fmt::format("object '{}'", TemplateNodePath(nodes, node));
}

}  // namespace

void TemplateParser::Error(int node, std::string_view message) const {
  Log::Error("template '{}', {}: {}", path_, Where(nodes_, node), message);
}

void TemplateParser::WarnOnce(int node, const std::string& key, std::string_view message) {
  // Kept per parser, so a key repeated on many objects warns once, naming the first of them.
  if (!warned_.insert(key).second) return;
  Log::Warning("template '{}', {}: {}", path_, Where(nodes_, node), message);
}

}  // namespace engine
