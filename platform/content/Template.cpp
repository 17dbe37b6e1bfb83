/*
 * Both ways of getting a template end in FromTree with a finished tree, and a failure returns a
 * null asset with the reason beside it.
 */
#include "platform/content/Template.hpp"

#include "platform/content/ContentLibrary.hpp"

AssetLoad<Template> Template::LoadAsset(ContentLibrary& library, std::string_view path) {
  // A read begun ahead needs only its remaining steps, so the file is not read again.
  if (std::optional<TreePreparation> begun = library.TakeBegunTemplate(path)) return {FromTree(begun->Finish()), {}};
  ContentLibrary::TextFile file = library.ReadText(path, {".json"});
  if (!file.error.empty()) return {nullptr, file.error};
  return FromText(library, file.text, file.name);
}

AssetLoad<Template> Template::FromText(ContentLibrary& library, std::string_view text,
                                       const std::string& file) {
  std::string error;
  auto tree = ParseTree(library, text, file, TreeShape::Template, error);
  if (!tree) return {nullptr, error};
  return {FromTree(std::move(*tree)), {}};
}
