/*
 * Reads the level catalogue from JSON, reorders it by a list of level numbers, and turns an index
 * into a template name and path. An order document passes through LevelData::Parse and CommaForm
 * into Sort, which rearranges levelPrefabs. LevelName is the one place that maps an index, and the
 * path and template lookups build on it. RandomLevel is only read here: LevelManager draws it from
 * levelPrefabs after sorting, so a new order needs a new draw.
 */
#include "core/LevelTable.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/content/ContentLibrary.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"

namespace {

std::string_view Trim(std::string_view s) {
  // std::isspace is undefined for negative values other than EOF, hence the cast to unsigned char.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Accepts a number only if it fills the whole trimmed piece: " +7 " gives 7, while "7a", an empty
// piece and a value too large for int give nothing. The plus is removed by hand because
// std::from_chars rejects it.
std::optional<int> ParseInt(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// A missing member gives an empty list without a message. Bad entries are logged and dropped, so
// the names after them move down one index.
std::vector<std::string> Strings(const nlohmann::json& doc, const char* member, const std::string& file,
                                 bool& ok) {
  std::vector<std::string> out;
  auto it = doc.find(member);
  if (it == doc.end()) return out;
  if (!it->is_array()) {
    Log::Error(file + ": /" + member + ": expected an array of template names, got " + JsonExcerpt(*it));
    ok = false;
    return out;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    if ((*it)[i].is_string() && !(*it)[i].get_ref<const std::string&>().empty()) out.push_back((*it)[i].get<std::string>());
    else Log::Error(file + ": /" + member + "/" + std::to_string(i) + ": expected a template name, got " + JsonExcerpt((*it)[i]));
  }
  return out;
}

}  // namespace

AssetLoad<LevelTable> LevelTable::LoadAsset(ContentLibrary& library, std::string_view path) {
  auto file = library.ReadText(path, {".json"});
  if (!file.error.empty()) return {nullptr, file.error};
  return FromText(file.text, file.name);
}

// Fails on unreadable JSON, a root that is not an object, or no usable level name; a bad
// `fallback` or `sort` is only logged. The `sort` text is stored here, not applied.
AssetLoad<LevelTable> LevelTable::FromText(std::string_view text, const std::string& file) {
  std::string error;
  auto doc = ParseJsonDocument(text, file, error);
  if (!doc) return {nullptr, error};
  if (!doc->is_object()) return {nullptr, file + ": expected a JSON object at the root, got " + JsonExcerpt(*doc)};
  auto table = std::make_shared<LevelTable>();
  bool ok = true;
  table->levelPrefabs = Strings(*doc, "levelPrefabs", file, ok);
  table->fallback = Strings(*doc, "fallback", file, ok);
  if (auto it = doc->find("sort"); it != doc->end()) {
    if (it->is_string()) table->sort = it->get<std::string>();
    else Log::Error(file + ": /sort: expected a comma-separated list of level numbers, got " + JsonExcerpt(*it));
  }
  if (table->levelPrefabs.empty()) return {nullptr, file + ": /levelPrefabs: expected at least one template name"};
  return {table, ""};
}

void LevelTable::Say(const Remarks& remarks) {
  for (const auto& [level, text] : remarks) Log::Write(level, text);
}

std::optional<LevelTable::LevelData> LevelTable::LevelData::Parse(std::string_view text) {
  Remarks remarks;
  std::optional<LevelData> data = Parse(text, remarks);
  Say(remarks);
  return data;
}

std::optional<LevelTable::LevelData> LevelTable::LevelData::Parse(std::string_view text, Remarks& remarks) {
  std::string error;
  std::optional<nlohmann::json> parsed = ParseJsonDocument(text, "the level order", error);
  if (!parsed || !parsed->is_object()) {
    remarks.emplace_back(LogLevel::Error,
                         "Level order: the text is not a level-order document; the catalogue order stays: " +
                             Log::Excerpt(text));
    return std::nullopt;
  }
  const nlohmann::json& doc = *parsed;
  LevelData data;
  for (auto& item : doc.items()) {
    const std::string& key = item.key();  // named, not a binding: clang 14 cannot capture bindings
    const nlohmann::json& value = item.value();
    std::string name = key;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Leaves the field at its default when the value is not an integer; 4.0 counts as a float and
    // is ignored too.
    auto integer = [&](int& out) {
      if (value.is_number_integer()) out = value.get<int>();
      else remarks.emplace_back(LogLevel::Error, "Level order: '" + key + "' is not a whole number; it is ignored");
    };
    if (name == "version") {
      integer(data.version);
    } else if (name == "changenumber") {
      integer(data.changeNumber);
    } else if (name == "levelindex") {
      // A wrong type here discards the whole document, even a change number already read. A
      // missing member is accepted: the list stays empty and Sort then changes nothing.
      if (!value.is_array()) {
        remarks.emplace_back(LogLevel::Error, "Level order: 'levelIndex' is not a list of level numbers; the catalogue order stays");
        return std::nullopt;
      }
      for (auto& n : value) {
        if (n.is_number_integer()) data.levelIndex.push_back(n.get<int>());
        else remarks.emplace_back(LogLevel::Error, "Level order: " + JsonExcerpt(n) + " in 'levelIndex' is not a level number; skipped");
      }
    }
  }
  return data;
}

std::string LevelTable::LevelData::CommaForm() const {
  std::string text;
  for (size_t i = 0; i < levelIndex.size(); ++i) text += (i ? ", " : "") + std::to_string(levelIndex[i]);
  return text;
}

std::string LevelTable::LevelName(int index) const {
  // The empty check also keeps the modulo below from dividing by zero.
  if (index < 0 || levelPrefabs.empty()) return "";
  size_t i = static_cast<size_t>(index);
  if (i < levelPrefabs.size()) return levelPrefabs[i];
  if (RandomLevel.empty()) return "";
  // With 5 levels, index 5 starts the replay order at entry 0, index 7 gives entry 2 and index 10
  // starts it again. The second modulo keeps the entry in range if RandomLevel is shorter than the
  // catalogue.
  return RandomLevel[i % levelPrefabs.size() % RandomLevel.size()];
}

std::string LevelTable::LevelPath(int index) const {
  std::string name = LevelName(index);
  // An empty name stays empty, so that callers can tell a missing level from a path.
  return name.empty() ? name : "Levels/" + name;
}

AssetLoad<Template> LevelTable::GetLevel(int index) const {
  std::string path = LevelPath(index);
  if (path.empty()) return {nullptr, "the catalogue has no level for index " + std::to_string(index)};
  return Resources::TryLoad<Template>(path);
}

void LevelTable::Sort(std::string_view text) {
  Remarks remarks;
  Sort(text, remarks);
  Say(remarks);
}

// Moves each listed level to the next front place; the unlisted ones keep their relative order
// behind. For levels 1 to 5, "4, 2" gives 4, 1, 2, 3, 5 and then 4, 2, 1, 3, 5.
void LevelTable::Sort(std::string_view text, Remarks& remarks) {
  text = Trim(text);
  if (text.empty()) return;
  std::vector<std::string> work = levelPrefabs;
  size_t position = 0;  // where the next listed level goes
  std::vector<std::string> placed;
  // The bound includes text.size() so that a trailing comma yields one last empty piece, which is
  // reported and skipped; without a further comma, start goes past the end and the loop stops.
  for (size_t start = 0; start <= text.size();) {
    size_t comma = text.find(',', start);
    std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    std::optional<int> n = ParseInt(piece);
    if (!n) {
      remarks.emplace_back(LogLevel::Warning, "Level order: '" + std::string(Trim(piece)) + "' is not a level number; skipped");
      continue;
    }
    // Only catalogue names of exactly this form can be moved.
    std::string name = "Level " + std::to_string(*n);
    auto found = std::find(work.begin(), work.end(), name);
    if (found == work.end()) {
      remarks.emplace_back(LogLevel::Warning, "Level order: " + name + " is not in the catalogue; skipped");
      continue;
    }
    // A level already placed is still in `work`, so the search above finds it again; without this
    // test a repeat would move it out of its first place.
    if (std::find(placed.begin(), placed.end(), name) != placed.end()) {
      remarks.emplace_back(LogLevel::Warning, "Level order: " + name + " is listed twice; the first place stands");
      continue;
    }
    work.erase(found);
    // The levels already placed fill the entries before `position`, and the one just erased stood
    // at or after it, so their places do not shift.
    work.insert(work.begin() + static_cast<std::ptrdiff_t>(position), name);
    placed.push_back(name);
    // Zero-based place, then the level number less one: level 4 listed first gives "0-3".
    remarks.emplace_back(LogLevel::Info, std::to_string(position) + "-" + std::to_string(*n - 1));
    ++position;
  }
  levelPrefabs = std::move(work);
}

void LevelTable::Load(const std::vector<std::string>& templateNames) {
  levelPrefabs = templateNames;
  // Sorting by value puts "Level 10" after "Level 9". Names without a readable number count as 0
  // and come first, in the order given.
  auto number = [](const std::string& name) {
    std::string rest = name;
    for (size_t at; (at = rest.find("Level ")) != std::string::npos;) rest.erase(at, 6);
    return ParseInt(rest).value_or(0);
  };
  std::stable_sort(levelPrefabs.begin(), levelPrefabs.end(),
                   [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
  Sort();
}

void LevelTable::Sort() {
  if (sort.empty()) return;
  sort = std::string(Trim(sort));
  // The view points into the member `sort`, which the called overload does not change.
  Sort(std::string_view(sort));
}

// Reports only the first pair found, by zero-based index: names A, B, A give "has Duplicate: 0-2".
std::string LevelTable::GetDuplicate() const {
  for (size_t i = 0; i < levelPrefabs.size(); ++i)
    for (size_t j = 0; j < levelPrefabs.size(); ++j)
      if (i != j && levelPrefabs[i] == levelPrefabs[j])
        return "has Duplicate: " + std::to_string(i) + "-" + std::to_string(j);
  return "No duplicate";
}
