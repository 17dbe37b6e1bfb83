/*
 * Reads a sound table from a JSON file and turns its entries into clips. LoadAsset goes from text
 * to parsed document to prepared fields, and returns an error text with no table when the reading,
 * the parsing or the check of the root fails. The field list in Reflect drives the reading, so a
 * new clip member needs an entry there to be loaded. TableScope supplies the file name and the
 * library during the load and turns down object lookups.
 */
#include "common/SoundTable.hpp"

#include <optional>
#include <string>
#include <vector>

#include "platform/content/AuthoredValue.hpp"
#include "platform/content/Binding.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/content/FieldCodec.hpp"
#include "platform/content/JsonDocument.hpp"

namespace Zevra::Common {

namespace {

// A table is a flat object of clip paths: it refers to no scene objects.
class TableScope final : public LoadScope {
 public:
  TableScope(ContentLibrary& library, std::string file)
      : library_(library), file_(std::move(file)) {}
  const std::string& file() const override { return file_; }
  ContentLibrary& library() const override { return library_; }
  // Gives a reason along with the empty result, so the caller has something to report for an entry
  // that asks for an object.
  std::optional<int> FindObject(std::string_view, std::string& why) const override {
    why = "a sound table has no objects";
    return std::nullopt;
  }
  bool ObjectHas(int, const std::function<bool(const ComponentType&)>&) const override {
    return false;
  }

 private:
  ContentLibrary& library_;
  std::string file_;
};

}  // namespace

AssetLoad<SoundTable> SoundTable::LoadAsset(ContentLibrary& library, std::string_view path) {
  ContentLibrary::TextFile file = library.ReadText(path, {".json"});
  if (!file.error.empty()) return {nullptr, file.error};
  std::string error;
  std::optional<nlohmann::json> document = ParseJsonDocument(file.text, file.name, error);
  if (!document) return {nullptr, error};
  TableScope scope(library, file.name);
  AuthoredValue root(*document, scope);
  // An array or a bare number is valid JSON and gets past the parser, but it has no named entries
  // to read.
  if (!document->is_object())
    return {nullptr, file.name + ": expected an object of clip paths, got " + root.Describe()};
  // A wrong entry is reported on its own line and left empty; the others still load.
  PreparedFields prepared = StructFields<SoundTable>().Prepare(root, "SoundTable");
  auto table = std::make_shared<SoundTable>();
  // Applying the fields takes a binding to scene objects; a table has none, so the list behind it
  // is empty.
  const std::vector<GameObject*> noObjects;
  FieldList::Apply(prepared, table.get(), InstanceBinding(noObjects));
  return {std::move(table), {}};
}

void SoundTable::Reflect(StructBuilder<SoundTable>& s) {
  s.Field("click", &SoundTable::click)
      .Field("bg", &SoundTable::bg)
      .Field("levelComplete", &SoundTable::levelComplete)
      .Field("collectCoin", &SoundTable::collectCoin)
      .Field("clap", &SoundTable::clap)
      .Field("right", &SoundTable::right)
      .Field("wrong", &SoundTable::wrong)
      .Field("correct", &SoundTable::correct)
      .Field("move", &SoundTable::move);
}

}  // namespace Zevra::Common
