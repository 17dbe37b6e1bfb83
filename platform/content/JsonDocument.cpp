#include "platform/content/JsonDocument.hpp"

#include "platform/log/Log.hpp"

namespace {

// The deepest nesting of arrays and objects in the text, stopping early once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
    if (deepest > limit) break;
  }
  return deepest;
}

const char* Kind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "an unreadable value";
  }
}

// Writes the value's JSON text until `budget` characters are out. Every nesting level writes at
// least one character first, so the recursion is never deeper than the budget.
void Write(const nlohmann::json& value, std::string& out, size_t budget) {
  if (out.size() >= budget) return;
  if (value.is_array() || value.is_object()) {
    bool array = value.is_array();
    out += array ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() < budget; ++it, first = false) {
      if (!first) out += ',';
      if (!array) out += nlohmann::json(it.key().substr(0, budget)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ':';
      Write(*it, out, budget);
    }
    if (out.size() < budget) out += array ? ']' : '}';
    return;
  }
  // Cutting a string may split a UTF-8 sequence: the broken bytes are shown as U+FFFD.
  constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
  out += value.is_string() ? nlohmann::json(value.get_ref<const std::string&>().substr(0, budget)).dump(-1, ' ', false, kReplace)
                           : value.dump(-1, ' ', false, kReplace);
}

}  // namespace

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                std::string& error) {
  if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    error = file + ": not valid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The library's message starts with its own "[json.exception...] " tag.
    std::string what = e.what();
    if (auto at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
    // It ends with the token it was reading, which may be a whole long string of the text.
    constexpr std::string_view kLastRead = "; last read: ";
    if (auto at = what.find(kLastRead); at != std::string::npos)
      what = what.substr(0, at + kLastRead.size()) + Log::Excerpt(std::string_view(what).substr(at + kLastRead.size()));
    error = file + ": not valid JSON: " + what;
    return std::nullopt;
  }
}

std::string JsonExcerpt(const nlohmann::json& value) {
  std::string text;
  Write(value, text, Log::kExcerptLength + 1);
  return std::string(Kind(value)) + " " + Log::Excerpt(text);
}
