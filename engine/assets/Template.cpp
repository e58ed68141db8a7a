/*
 * Looks up and names nodes in a template's flat node list, weighs field values and defines the
 * template resource kind. Nodes refer to each other by index, so paths are followed down through
 * child lists and built up through parent indices. The resource loader arrives at Parse through
 * the kind's decoder.
 */
#include "engine/assets/Template.h"

#include "engine/assets/TemplateParser.h"

namespace engine {

int FindTemplateNode(const std::vector<TemplateNode>& nodes, int from, std::string_view path, bool* ambiguous) {
  if (ambiguous) *ambiguous = false;
  if (from < 0 || from >= static_cast<int>(nodes.size())) return -1;
  if (path.empty() || path == ".") return from;
  int current = from;
  while (current >= 0) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    int found = -1;
    // The scan goes on after a match only to notice duplicates. There is no backtracking: if just
    // the second of two 'A' children has a 'B', 'A/B' finds nothing.
    for (int child : nodes[static_cast<size_t>(current)].children) {
      if (nodes[static_cast<size_t>(child)].name != step) continue;
      if (found < 0)
        found = child;
      else if (ambiguous)
        *ambiguous = true;
    }
    current = found;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current;
}

std::string TemplateNodePath(const std::vector<TemplateNode>& nodes, int node) {
  // Only the root (index 0) has no parent.
  std::string path;
  for (int n = node; n > 0; n = nodes[static_cast<size_t>(n)].parent)
    path = nodes[static_cast<size_t>(n)].name + (path.empty() ? "" : "/") + path;
  return path;
}

size_t FieldCharacters(const nlohmann::json& values) {
  if (values.is_string()) return values.get_ref<const std::string&>().size();
  if (values.is_object()) {
    size_t characters = 0;
    // {"hp": 10, "tag": "ab"} counts 2 + 1 + 3 + 2 = 8.
    for (const auto& [key, value] : values.items()) characters += key.size() + FieldCharacters(value);
    return characters;
  }
  if (values.is_array()) {
    size_t characters = 0;
    for (const nlohmann::json& value : values) characters += FieldCharacters(value);
    return characters;
  }
  return 1;
}

const ResourceKind& Template::Kind() {
  static const ResourceKind kind{
      "template", {".json"}, std::uint64_t{16} << 20, [](const std::string& path, std::string bytes) {
        return std::shared_ptr<const void>(Parse(path, bytes));
      }};
  return kind;
}

std::shared_ptr<const Template> Template::Parse(const std::string& path, std::string_view json) {
  return TemplateParser(path).Parse(json);
}

}  // namespace engine
