/*
 * Turns a JSON sheet into rows of level texts and looks a row up by the name of a level object.
 * LoadSheet is the one way in for rows: Init feeds it the bundled asset, and CacheData starts
 * Reload, which feeds it a downloaded body. It swaps levelData only after the whole sheet is read,
 * so a failed load costs nothing. GetDataLevel depends on level cells holding plain decimal text,
 * because it compares them as strings.
 */
#include "core/LocalizeManager.hpp"

#include <charconv>
#include <limits>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/content/JsonDocument.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/Web.hpp"
#include "platform/ui/Text.hpp"

namespace {

// Searches from the start after each cut, so an occurrence formed by joining the two sides goes
// too: "(Clo(Clone)ne)" ends up empty. The text to remove must not be empty, or the loop would
// never end.
void RemoveAll(std::string& text, std::string_view what) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

// A decimal integer with white space around it and an optional sign, like int.TryParse.
std::optional<int> ParseLevelNumber(std::string_view text) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars takes a minus sign itself, so without this digit check "+-5" would pass as -5.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  // Wider than int so that "-2147483648" can be held as 2147483648 before it is negated; the range
  // check then lets it through and turns 2147483648 down.
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Anything left after the digits fails the whole text, so "12b" is no number rather than 12.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// A cell's text; numbers the sheet service wrote as numbers read as their decimal text.
std::string Cell(const nlohmann::json& row, const char* column) {
  auto it = row.find(column);
  // A missing column and a null cell both read as empty text, so a row with gaps is still kept.
  if (it == row.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  // Other kinds keep their JSON spelling: 1.5 reads "1.5" and true reads "true". A level written
  // as 7.0 therefore reads "7.0" and is not found under 7.
  return it->dump();
}

// A label shows no more than Text::kMaxCharacters; a longer cell is cut here, where it can be named.
void CutLongText(std::string& cell, const char* column, const std::string& level, const std::string& source) {
  // Zero means nothing was cut, and then nothing is logged.
  if (size_t had = Text::CutToLimit(cell))
    Log::Warning("LocalizeManager: " + source + " level " + Log::Excerpt(level) + ", column \"" + column +
                 "\": a text of " + std::to_string(had) + " characters is cut to its first " +
                 std::to_string(Text::kMaxCharacters));
}

bool ValidSheetId(const std::string& id) {
  // With the fixed length and these characters alone, no slash, dot or question mark can reach the
  // address, and the identifier stays one path segment.
  if (id.size() != 44) return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

}  // namespace

void LocalizeManager::Init() {
  Log::Info("Current: " + std::string(SystemLanguageName(CurrentSystemLanguage())));
  if (!textAsset) {
    Log::Error("LocalizeManager: no level-texts sheet is set; the levels keep their own texts");
    return;
  }
  LoadSheet(textAsset->text(), "the level-texts sheet");
}

bool LocalizeManager::LoadSheet(std::string_view text, const std::string& source) {
  std::string error;
  std::optional<nlohmann::json> parsed = ParseJsonDocument(text, source, error);
  // The document may parse and still be an object or a plain value; there is then no parser error
  // to quote, and the reason stays empty.
  if (!parsed || !parsed->is_array()) {
    // The parser's reason says where the text breaks; it already names the source.
    std::string reason = parsed ? "" : " (" + error.substr(error.starts_with(source + ": ") ? source.size() + 2 : 0) + ")";
    Log::Error("LocalizeManager: " + source + " is not a JSON array of rows; the " +
               std::to_string(levelData.size()) + " loaded rows stay" + reason);
    return false;
  }
  const nlohmann::json& sheet = *parsed;
  // Rows are gathered aside and moved in at the end. An empty array counts as a valid sheet and
  // leaves no rows.
  std::vector<LevelData> rows;
  rows.reserve(sheet.size());
  for (size_t i = 0; i < sheet.size(); ++i) {
    const auto& row = sheet[i];
    if (!row.is_object()) {
      Log::Warning("LocalizeManager: " + source + " row " + std::to_string(i) + " is not an object; skipped");
      continue;
    }
    LevelData data{Cell(row, "Level"), Cell(row, "English version"), Cell(row, "Hint (English version)"),
                   Cell(row, "Text Win (English)")};
    CutLongText(data.title, "English version", data.level, source);
    CutLongText(data.hint, "Hint (English version)", data.level, source);
    CutLongText(data.textWin, "Text Win (English)", data.level, source);
    rows.push_back(std::move(data));
  }
  levelData = std::move(rows);
  return true;
}

// Works on its own copy of the name: "Level 007(Clone)" becomes "007", parses to 7 and is looked
// up as "7".
bool LocalizeManager::GetDataLevel(std::string levelName, std::optional<LevelData>& data) const {
  RemoveAll(levelName, "(Clone)");
  RemoveAll(levelName, "Level ");
  std::optional<int> number = ParseLevelNumber(levelName);
  // Cleared before any return, so a caller that reuses the same variable does not keep the texts
  // of an earlier level.
  data.reset();
  if (!number) return false;
  const std::string key = std::to_string(*number);
  for (const auto& row : levelData)
    if (row.level == key) {
      data = row;
      break;
    }
  return true;
}

void LocalizeManager::CacheData() {
  // The identifier becomes part of the request path, so it must be one.
  if (!ValidSheetId(sheetId)) {
    Log::Error("LocalizeManager: the sheet identifier must be 44 letters, digits, '-' or '_'; no reload");
    return;
  }
  if (sheetServiceUrl.empty()) {
    Log::Error("LocalizeManager: no sheet service address is set; no reload");
    return;
  }
  // Trailing slashes go, so that joining the parts below does not double them.
  std::string base = sheetServiceUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  StartRoutine(Reload(base + "/" + sheetId + "/1"));
}

// The address is taken by value because the routine outlives the call that started it; a reference
// to the caller's temporary would dangle after the wait.
Routine LocalizeManager::Reload(std::string url) {
  auto request = Web::Get(std::move(url));
  co_await WaitRequest(request);
  const HttpResult& result = request->Result();
  if (!result.ok) {
    Log::Error("LocalizeManager: the sheet could not be reloaded: " + result.error + "; the loaded rows stay");
    co_return;
  }
  Log::Info("LocalizeManager: the reloaded sheet: " + Log::Excerpt(result.body));
  // The result can be ignored here: LoadSheet logs its own failure and keeps the old rows.
  LoadSheet(result.body, "the reloaded sheet");
}

void LocalizeManager::Reflect(TypeBuilder<LocalizeManager>& t) {
  t.Field("textAsset", &LocalizeManager::textAsset)
      .Field("systemLanguage", &LocalizeManager::systemLanguage)
      .Field("sheetServiceUrl", &LocalizeManager::sheetServiceUrl)
      .Field("sheetId", &LocalizeManager::sheetId);
}

REGISTER_COMPONENT(LocalizeManager)
