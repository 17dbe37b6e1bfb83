#pragma once
// An authored object tree in its ready-to-build form: every field converted, every reference a
// node index. Templates hold one with a single root; a scene's has one root per scene object.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FieldInfo.hpp"
#include "platform/math/Vector.hpp"

class ComponentType;
class ContentLibrary;
class GameObject;
class Transform;
class World;

struct PreparedComponent {
  const ComponentType* type = nullptr;
  bool enabled = true;
  PreparedFields fields;
};

struct PreparedNode {
  std::string name;
  int parent = -1;
  bool active = true;
  int layer = 0;
  Vector3 position{};
  Vector3 rotation{};  // Euler degrees
  Vector3 scale{1, 1, 1};
  std::vector<PreparedComponent> components;
  std::vector<int> children;
};

struct PreparedTree {
  std::vector<PreparedNode> nodes;  // depth first: a parent before its children
  std::vector<int> roots;
};

// A template file: one object tree; reference paths start at its root ("" or "." is the root).
// A scene file: { "name": ..., "objects": [trees] }; reference paths start above the objects, so
// they begin with an object's name. `file` names the text in messages. Errors inside the tree are
// logged and skipped; nothing comes back (and `error` says why) only for text that is not JSON or
// whose root is not an object.
enum class TreeShape { Template, Scene };
std::optional<PreparedTree> ParseTree(ContentLibrary& library, std::string_view text,
                                      const std::string& file, TreeShape shape, std::string& error);

// The same read a step at a time: Begin reads the text and the objects (and refuses what ParseTree
// refuses), each Step converts one component's fields, Finish does the steps left and hands the
// tree over. The steps are the same work in the same order as ParseTree's, so is the tree.
class TreePreparation {
 public:
  static std::optional<TreePreparation> Begin(ContentLibrary& library, std::string_view text, std::string file,
                                              TreeShape shape, std::string& error);
  TreePreparation(TreePreparation&&) noexcept;
  TreePreparation& operator=(TreePreparation&&) noexcept;
  ~TreePreparation();

  bool Done() const;
  // False, doing nothing, once every component is converted.
  bool Step();
  // Every text in the authored fields of the component the next Step converts (none when done), so
  // a caller can tell what that step will load before it runs it.
  void ForEachNextText(const std::function<void(std::string_view)>& visit) const;
  PreparedTree Finish();

 private:
  struct Parser;
  explicit TreePreparation(std::unique_ptr<Parser> parser);
  std::unique_ptr<Parser> parser_;
};

// Makes the objects of the tree in `world`, under `parent` (roots of the active scene when null),
// fills every field, then activates each root as authored, so Awake and OnEnable see their fields.
// `cloneNames` appends "(Clone)" to the roots' names. Returns the roots.
std::vector<GameObject*> BuildTree(const PreparedTree& tree, World& world, Transform* parent,
                                   bool cloneNames);
