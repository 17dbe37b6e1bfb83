#pragma once
// Reads a content file's text as JSON. On failure `error` names the file and where the text
// breaks: "<file>: not valid JSON: <what>".

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                std::string& error);
