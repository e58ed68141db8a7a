#pragma once
// A parsed template: an object tree as data (see docs/TEMPLATES.md), loaded
// from "<path>.json". Nested templates are already expanded and their
// overrides applied, so instantiating is one walk over the nodes. Immutable
// and shared; Instantiate copies it into live objects.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

struct ClassInfo;

// Authored values for one component, applied in order (the component's own,
// then each override). References in them resolve from the root of the
// template they were written in.
struct TemplateFieldSet {
  nlohmann::json values;  // an object: field name -> value
  int scope = 0;          // node index of that template's root
  std::string origin;     // that template's path, for messages
};

struct TemplateComponent {
  const ClassInfo* type = nullptr;  // registered and creatable
  std::vector<TemplateFieldSet> fieldSets;
};

struct TemplateNode {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  bool active = true;
  int layer = 0;
  bool rect = false;  // a RectTransform
  // Unset values keep the transform's own defaults.
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
  std::optional<Vector3> scale;
  std::optional<Vector2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  int parent = -1;
  std::vector<int> children;  // in sibling order
  int scope = 0;              // root of the template this object was written in
  std::string source;         // the template whose root this is; empty below a root
  std::vector<TemplateComponent> components;
};

// The node at a path of names below `from` ("" or "." is `from`); each step
// takes the first child of that name in sibling order and sets *ambiguous
// when there were several. -1 when there is none.
int FindTemplateNode(const std::vector<TemplateNode>& nodes, int from, std::string_view path,
                     bool* ambiguous = nullptr);
// The names from the root to a node, joined by "/" ("" for the root).
std::string TemplateNodePath(const std::vector<TemplateNode>& nodes, int node);

// What a template grows into, its nested templates' copies counted: the
// objects, the components and the characters of the field values written
// for them (a string's bytes, a key's bytes, one for any other value).
struct TemplateExtent {
  size_t objects = 0;
  size_t components = 0;
  size_t fieldCharacters = 0;
};

// The characters `values` count for in a TemplateExtent.
size_t FieldCharacters(const nlohmann::json& values);

class Template {
 public:
  // Far above any shipped template (the largest holds 74 objects, 152
  // components and 3,000 characters of fields), and small enough that a
  // template nesting others a few at a time cannot multiply into more than
  // the engine can hold: one past any of them is refused whole, as a file
  // too large is. The field characters are what one template file may hold.
  static constexpr TemplateExtent kMostExtent{10'000, 10'000, std::size_t{16} << 20};

  Template(std::string path, std::vector<TemplateNode> nodes, TemplateExtent extent)
      : path_(std::move(path)), nodes_(std::move(nodes)), extent_(extent) {}

  static const ResourceKind& Kind();
  // Parses template JSON (comments allowed); none, with an error naming
  // `path`, when the text is not a template. Nested templates load by path.
  static std::shared_ptr<const Template> Parse(const std::string& path, std::string_view json);

  const std::string& path() const { return path_; }
  // In pre-order; [0] is the root.
  const std::vector<TemplateNode>& nodes() const { return nodes_; }
  const TemplateNode& root() const { return nodes_.front(); }
  const TemplateExtent& extent() const { return extent_; }

 private:
  std::string path_;
  std::vector<TemplateNode> nodes_;
  TemplateExtent extent_;
};

}  // namespace engine
