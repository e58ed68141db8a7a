#pragma once
// The checks a level map passes before it is played, run on the map as
// built and before its script sets up: it holds a key point, no key point
// hangs below a node, every reference it writes resolves (objects of the map,
// monster, obstacle and text rows), every monster spawn point stands on the
// navigation mesh, and every node kind has the targets it cannot do without.
// The navigation mesh must be the map's own, built when it was made, with
// settings in their ranges.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine
namespace BehaviorWorkflow {
class Node;
}

class LevelMapCheck {
 public:
  // One line per problem, each naming the map and the node (by its path
  // below the map); empty when the map may be played. `map` is an instance
  // of `source`.
  static std::vector<std::string> Problems(const engine::Template& source, const engine::GameObject& map);
  // Checks the instance of the template at `path`, logging every problem as
  // an error; false when there was one.
  static bool Accept(std::string_view path, const engine::GameObject& map);

 private:
  LevelMapCheck(const engine::Template& source, const engine::GameObject& map);
  void Visit(const engine::Transform* object, bool belowNode);
  void CheckNode(const BehaviorWorkflow::Node& node, bool belowNode);
  // False, with a problem, when the field is not set.
  bool Require(const std::string& at, bool set, std::string_view field);
  void RequireText(const std::string& at, const std::string& key);
  std::string PathOf(const engine::Transform* object) const;
  void Problem(const std::string& at, std::string_view what);
  void Problem(std::string_view what);

  std::string path_;
  const engine::GameObject& map_;
  int keyPoints_ = 0;
  std::vector<std::string> problems_;
};
