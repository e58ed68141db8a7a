/*
 * Walks the field values of every component in a template and collects an issue for each reference
 * that finds no object, finds more than one, or asks for a type that is unknown or that its target
 * lacks. ValidateTemplate drives the walk in node order; ReferenceChecker recurses through the
 * JSON and appends to the list ValidateTemplate returns. Nothing is logged here.
 */
#include "engine/assets/TemplateValidation.h"

#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"

namespace engine {
namespace {

class ReferenceChecker {
 public:
  ReferenceChecker(const Template& source, std::vector<TemplateIssue>& issues) : source_(source), issues_(issues) {}

  void Check(const nlohmann::json& value, int scope, const std::string& where) {
    if (value.is_array()) {
      for (const nlohmann::json& element : value) Check(element, scope, where);
      return;
    }
    if (!value.is_object()) return;
    // A string ref makes the whole object a reference, so its other members are not walked. With
    // any other ref value it counts as plain data and is descended into.
    if (value.contains("ref") && value["ref"].is_string()) {
      CheckReference(value, scope, where);
      return;
    }
    for (const auto& [key, member] : value.items()) Check(member, scope, where);
  }

 private:
  void CheckReference(const nlohmann::json& value, int scope, const std::string& where) {
    const std::string path = value["ref"].get<std::string>();
    bool ambiguous = false;
    const int target = FindTemplateNode(source_.nodes(), scope, path, &ambiguous);
    if (target < 0) {
      Report(LogLevel::Error, where, fmt::format("reference '{}' names no object", path));
      return;
    }
    // Only a warning: the type check below goes on with the first match.
    if (ambiguous)
      Report(LogLevel::Warning, where,
             fmt::format("reference '{}' is not unique; the first match in sibling order is taken", path));
    // The type is optional; without one, finding the object is enough.
    if (!value.contains("type") || !value["type"].is_string()) return;
    const std::string type = value["type"].get<std::string>();
    if (!ClassRegistry::Find(type)) {
      Report(LogLevel::Error, where, fmt::format("reference '{}' names unknown type '{}'", path, type));
      return;
    }
    const TemplateNode& node = source_.nodes()[static_cast<size_t>(target)];
    // The transform is tested apart from the component list, under the class the node's rect flag
    // selects.
    const ClassInfo* transform = ClassRegistry::Find(node.rect ? "RectTransform" : "Transform");
    if (transform && transform->IsA(type)) return;
    for (const TemplateComponent& c : node.components)
      if (c.type->IsA(type)) return;
    Report(LogLevel::Error, where, fmt::format("object '{}' has no {} component", path, type));
  }

  void Report(LogLevel level, const std::string& where, std::string message) {
    issues_.push_back({level, fmt::format("template '{}', {}: {}", source_.path(), where, message)});
  }

  // Both are borrowed and must outlive the checker.
  const Template& source_;
  std::vector<TemplateIssue>& issues_;
};

}  // namespace

std::vector<TemplateIssue> ValidateTemplate(const Template& source) {
  std::vector<TemplateIssue> issues;
  ReferenceChecker checker(source, issues);
  const std::vector<TemplateNode>& nodes = source.nodes();
  for (size_t i = 0; i < nodes.size(); ++i)
    for (const TemplateComponent& component : nodes[i].components)
      for (const TemplateFieldSet& set : component.fieldSets) {
        const std::string path = TemplateNodePath(nodes, static_cast<int>(i));
        checker.Check(set.values, set.scope,
                      fmt::format("object '{}', {}", path.empty() ? "." : path, component.type->name));
      }
  return issues;
}

}  // namespace engine
