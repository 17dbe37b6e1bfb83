#pragma once
// Reads a file's or an answer's text as JSON. On failure `error` names the file and where the text
// breaks: "<file>: not valid JSON: <what>". Documents nested deeper than kMaxJsonDepth are refused
// before parsing: everything that walks, copies or prints a document recurses.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

inline constexpr int kMaxJsonDepth = 512;  // above the 256 levels a template tree may use

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                std::string& error);

// The kind of an outside value and the start of its text, for log lines: `an array [[1,2],[3…`.
// Never more than about Log::kExcerptLength characters, however large or deep the value.
std::string JsonExcerpt(const nlohmann::json& value);
