#pragma once
// Reads template JSON into template nodes: expands nested templates, applies
// their overrides, and checks component types and field names, so problems
// are logged once, when the template is first loaded.
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"

namespace engine {

class TemplateParser {
 public:
  explicit TemplateParser(std::string path) : path_(std::move(path)) {}
  std::shared_ptr<const Template> Parse(std::string_view text);

 private:
  void ParseObject(const nlohmann::json& j, int parent, int scope);
  void ParseNested(const nlohmann::json& j, int parent, int scope);
  int AddNode(TemplateNode node, int parent);
  // Name, tag, active, layer and placement; false when key is none of them.
  bool ReadProperty(const std::string& key, const nlohmann::json& value, int node);
  void ParseComponents(const nlohmann::json& list, int node, int scope);
  void ParseChildren(const nlohmann::json& list, int node, int scope);
  void ApplyOverride(const nlohmann::json& entry, int node, int scope);
  void AddFieldSet(int node, size_t component, const nlohmann::json& values, int scope);
  // Thrown, and the template refused, when it grows past Template::kMostExtent.
  struct TooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  // Counts what is about to be added to the tree (`what` says where it grew).
  void Grow(const TemplateExtent& added, std::string_view what);
  void Error(int node, std::string_view message) const;
  void WarnOnce(int node, const std::string& key, std::string_view message);

  std::string path_;
  std::vector<TemplateNode> nodes_;
  TemplateExtent extent_;
  std::set<std::string> warned_;
};

}  // namespace engine
