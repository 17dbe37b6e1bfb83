#include "platform/content/JsonDocument.hpp"

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                std::string& error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The library's message starts with its own "[json.exception...] " tag.
    std::string what = e.what();
    if (auto at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
    error = file + ": not valid JSON: " + what;
    return std::nullopt;
  }
}
