/*
 * Turns the JSON text of a template or scene into a PreparedTree. Begin lays out the nodes, their
 * parent links and their component slots, and queues a pending entry for each accepted component.
 * Step takes the next entry and fills that slot's fields; Finish drains the queue and moves the
 * tree out. While fields convert, the parser is also the scope that answers their reference
 * lookups and gives them the library. TreePreparation is a movable handle on the heap-held parser,
 * and ParseTree runs Begin and Finish back to back.
 */
#include <nlohmann/json.hpp>

#include <filesystem>

#include "platform/content/AuthoredValue.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/ComponentType.hpp"
#include "platform/content/FieldCodec.hpp"
#include "platform/content/PreparedTree.hpp"

// Reads a tree in two passes: the objects and their component types first, so that the fields
// read in the second pass can check reference paths against the whole tree. The second pass goes
// one component at a time, so a large scene can be read across frames.
class TreePreparation::Parser final : public LoadScope {
 public:
  Parser(ContentLibrary& library, std::string file, TreeShape shape)
      : library_(library), file_(std::move(file)), shape_(shape) {}

  bool Begin(std::string_view text, std::string& error) {
    std::optional<nlohmann::json> parsed = ParseJsonDocument(text, file_, error);
    if (!parsed) return false;
    // The text is moved into the member before anything is read from it, because the pending
    // entries keep pointers into the document until their steps run.
    document_ = std::move(*parsed);
    AuthoredValue root(document_, *this);
    if (!document_.is_object()) {
      error = file_ + ": expected a JSON object at the root, got " + root.Describe();
      return false;
    }
    // An unnamed template root takes the file's stem, so "Levels/Level 12.json" gives "Level 12";
    // unnamed scene objects and children become "GameObject".
    if (shape_ == TreeShape::Template)
      ParseObject(root, -1, std::filesystem::path(file_).stem().string());
    else
      ParseScene(root);
    return true;
  }

  bool Done() const { return next_ == pending_.size(); }

  bool Step() {
    if (Done()) return false;
    // The reference stays valid through the conversion because pending_ grows only during Begin.
    const Pending& p = pending_[next_++];
    PreparedComponent& component = tree_.nodes[static_cast<size_t>(p.node)].components[p.component];
    AuthoredValue value(*p.json, *this, p.pointer);
    // "type" and "enabled" were read in the first pass; listing them as reserved keeps them from
    // being reported as unknown fields.
    component.fields = component.type->fields().Prepare(value, component.type->name(), {"type", "enabled"});
    return true;
  }

  PreparedTree Finish() {
    while (Step()) {
    }
    // The tree is moved out, so this must be the last use of the parser.
    return std::move(tree_);
  }

  // Visits string values at any depth of the entry, including its "type" but not the member names.
  void ForEachNextText(const std::function<void(std::string_view)>& visit) const {
    if (!Done()) VisitTexts(*pending_[next_].json, visit);
  }

  const std::string& file() const override { return file_; }
  ContentLibrary& library() const override { return library_; }

  // Walks the path one name at a time. In a template, "Panel/Title" looks for "Panel" among the
  // children of node 0, then for "Title" among the children of that match; the root's own name is
  // not part of the path. In a scene -1 stands above the objects, so the first step searches the
  // roots. Among siblings of the same name the first one wins.
  std::optional<int> FindObject(std::string_view path, std::string& why) const override {
    int at = shape_ == TreeShape::Template ? 0 : -1;
    if (path.empty() || path == ".") {
      if (at >= 0) return at;
      why = "a scene path starts with the name of one of its objects";
      return std::nullopt;
    }
    std::string walked;
    while (!path.empty()) {
      auto slash = path.find('/');
      std::string_view step = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      // Catches "/a" and "a//b" by the empty step, and "a/" by a slash with nothing after it.
      if (step.empty() || (slash != std::string_view::npos && path.empty())) {
        why = "the path has an empty step";
        return std::nullopt;
      }
      const std::vector<int>& candidates =
          at < 0 ? tree_.roots : tree_.nodes[static_cast<size_t>(at)].children;
      int next = -1;
      for (int c : candidates)
        if (tree_.nodes[static_cast<size_t>(c)].name == step) {
          next = c;
          break;
        }
      if (next < 0) {
        why = "no object '" + std::string(step) + "' under " +
              (walked.empty() ? "the root" : "'" + walked + "'");
        return std::nullopt;
      }
      if (!walked.empty()) walked += '/';
      walked.append(step);
      at = next;
    }
    return at;
  }

  // `node` must be a valid index, as FindObject returns. The answer is complete during any Step,
  // since every component slot was made in the first pass.
  bool ObjectHas(int node,
                 const std::function<bool(const ComponentType&)>& accepts) const override {
    for (const PreparedComponent& c : tree_.nodes[static_cast<size_t>(node)].components)
      if (accepts(*c.type)) return true;
    return false;
  }

 private:
  // Node and component are kept as indices because both vectors may reallocate while the first
  // pass is still adding to them.
  struct Pending {
    int node;
    size_t component;
    const nlohmann::json* json;
    std::string pointer;
  };

  // The recursion is bounded by the nesting limit that ParseJsonDocument enforces.
  static void VisitTexts(const nlohmann::json& json, const std::function<void(std::string_view)>& visit) {
    if (json.is_string()) visit(json.get_ref<const std::string&>());
    else if (json.is_structured())
      for (const nlohmann::json& item : json) VisitTexts(item, visit);
  }

  void ParseScene(const AuthoredValue& root) {
    root.ReportUnknownMembers({"name", "objects"}, "a scene");
    // The scene's name is only checked for being a string; the tree has no place for it.
    if (auto name = root.Member("name"); name && !name->IsNull()) {
      std::string ignored;
      name->ReadString(ignored);
    }
    auto objects = root.Member("objects");
    if (!objects || objects->IsNull() || !objects->ExpectArray()) return;
    for (size_t i = 0; i < objects->size(); ++i) ParseObject(objects->Element(i), -1, "GameObject");
  }

  // The node is appended before its members are read, which puts a parent at a lower index than
  // its children. A value that is not an object adds no node.
  void ParseObject(const AuthoredValue& v, int parent, const std::string& defaultName) {
    if (!v.ExpectObject()) return;
    int index = static_cast<int>(tree_.nodes.size());
    tree_.nodes.emplace_back();
    tree_.nodes.back().name = defaultName;
    tree_.nodes.back().parent = parent;
    (parent < 0 ? tree_.roots : tree_.nodes[static_cast<size_t>(parent)].children).push_back(index);
    // Looked up afresh on each use: parsing children appends to tree_.nodes, which may move the
    // nodes and leave a held reference dangling.
    auto node = [&]() -> PreparedNode& { return tree_.nodes[static_cast<size_t>(index)]; };

    v.ForEachMember([&](const std::string& key, const AuthoredValue& value) {
      if (value.IsNull()) return;
      if (key == "name") {
        value.ReadString(node().name);
      } else if (key == "layer") {
        long long layer = 0;
        // A layer outside 0..31, such as 40, leaves the node on layer 0.
        if (value.ReadInteger(layer, 0, 31)) node().layer = static_cast<int>(layer);
      } else if (key == "active") {
        value.ReadBool(node().active);
      } else if (key == "transform") {
        ParseTransform(value, node());
      } else if (key == "components") {
        ParseComponents(value, index);
      } else if (key == "children") {
        if (!value.ExpectArray()) return;
        for (size_t i = 0; i < value.size(); ++i)
          ParseObject(value.Element(i), index, "GameObject");
      } else {
        value.Error(
            "expected a member of an object (name, layer, active, transform, components, "
            "children), got '" +
            key + "'");
      }
    });
  }

  void ParseTransform(const AuthoredValue& v, PreparedNode& node) {
    if (!v.ExpectObject()) return;
    v.ReportUnknownMembers({"position", "rotation", "scale"}, "a transform");
    for (auto [key, target] :
         {std::pair{"position", &node.position}, std::pair{"rotation", &node.rotation},
          std::pair{"scale", &node.scale}}) {
      auto value = v.Member(key);
      // Parsing into a local keeps the node's default when the value is wrong, so a bad scale
      // stays at 1, 1, 1.
      Vector3 read;
      if (value && !value->IsNull() && FieldCodec<Vector3>::Parse(*value, read)) *target = read;
    }
  }

  // Entries without a usable type are skipped, so a slot's index can differ from its authored
  // position: if entry 0 is rejected, entry 1 becomes component 0.
  void ParseComponents(const AuthoredValue& v, int node) {
    if (!v.ExpectArray()) return;
    for (size_t i = 0; i < v.size(); ++i) {
      AuthoredValue entry = v.Element(i);
      if (!entry.ExpectObject()) continue;
      auto typeValue = entry.Member("type");
      if (!typeValue) {
        entry.Error("expected a member 'type' naming the component");
        continue;
      }
      std::string typeName;
      if (!typeValue->ReadString(typeName)) continue;
      const ComponentType* type = ComponentRegistry::Find(typeName);
      if (!type) {
        typeValue->Error("expected a registered component type, got '" + typeName + "'");
        continue;
      }
      PreparedComponent component{type, true, {}};
      if (auto enabled = entry.Member("enabled"); enabled && !enabled->IsNull()) {
        // A misplaced "enabled" is reported, but the component is still added.
        if (!type->Is<Behaviour>())
          enabled->Error("expected no 'enabled': " + typeName + " is not a Behaviour");
        else
          enabled->ReadBool(component.enabled);
      }
      auto& components = tree_.nodes[static_cast<size_t>(node)].components;
      components.push_back(std::move(component));
      pending_.push_back({node, components.size() - 1, &entry.json(), entry.Pointer()});
    }
  }

  ContentLibrary& library_;
  std::string file_;
  TreeShape shape_;
  nlohmann::json document_;  // the pending components point into it
  PreparedTree tree_;
  std::vector<Pending> pending_;
  // Entries before this index are converted; those from it on still wait.
  size_t next_ = 0;
};

// The special members are defined here because destroying the unique_ptr needs the complete
// Parser. A moved-from preparation holds no parser, so it may only be assigned to or destroyed.
TreePreparation::TreePreparation(std::unique_ptr<Parser> parser) : parser_(std::move(parser)) {}
TreePreparation::TreePreparation(TreePreparation&&) noexcept = default;
TreePreparation& TreePreparation::operator=(TreePreparation&&) noexcept = default;
TreePreparation::~TreePreparation() = default;

std::optional<TreePreparation> TreePreparation::Begin(ContentLibrary& library, std::string_view text, std::string file,
                                                      TreeShape shape, std::string& error) {
  auto parser = std::make_unique<Parser>(library, std::move(file), shape);
  if (!parser->Begin(text, error)) return std::nullopt;
  return TreePreparation(std::move(parser));
}

bool TreePreparation::Done() const { return parser_->Done(); }

bool TreePreparation::Step() { return parser_->Step(); }

void TreePreparation::ForEachNextText(const std::function<void(std::string_view)>& visit) const {
  parser_->ForEachNextText(visit);
}

PreparedTree TreePreparation::Finish() { return parser_->Finish(); }

std::optional<PreparedTree> ParseTree(ContentLibrary& library, std::string_view text,
                                      const std::string& file, TreeShape shape,
                                      std::string& error) {
  std::optional<TreePreparation> preparation = TreePreparation::Begin(library, text, file, shape, error);
  if (!preparation) return std::nullopt;
  return preparation->Finish();
}
