#pragma once
// A loaded template ("Levels/Level 12" from <content>/Levels/Level 12.json), parsed once and
// instantiated any number of times (Instantiate.hpp).

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Asset.hpp"
#include "platform/content/PreparedTree.hpp"

class Template {
 public:
  static constexpr std::string_view kAssetKind = "a template";
  static AssetLoad<Template> LoadAsset(ContentLibrary& library, std::string_view path);
  // A template from text (tests, fuzzing, tools); `file` names it in messages. Asset paths in it
  // load from the library.
  static AssetLoad<Template> FromText(ContentLibrary& library, std::string_view text,
                                      const std::string& file);

  // A template of a tree read step by step (ContentLibrary::ReadTemplateAhead).
  static std::shared_ptr<const Template> FromTree(PreparedTree tree) {
    return std::shared_ptr<const Template>(new Template(std::move(tree)));
  }

  // The root object's name; copies are named this + "(Clone)".
  const std::string& name() const { return tree_.nodes.front().name; }
  const PreparedTree& tree() const { return tree_; }

 private:
  explicit Template(PreparedTree tree) : tree_(std::move(tree)) {}
  PreparedTree tree_;
};
