#pragma once
// How the simulated SDKs keep what the game hands them: one JSON object per line, appended to a
// file of the data folder, so that a run can be checked afterwards.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

class Engine;

namespace SdkRecord {

// Seconds since the epoch, the time stamp of each line.
double WallSeconds();
// Appends `line` and a line break; invalid UTF-8 in a text is replaced rather than losing the
// line. False when the file cannot be written.
bool Append(const std::filesystem::path& file, const nlohmann::ordered_json& line);
// Adds the time stamp and appends the line to "<data-dir>/<file>"; nothing without a data folder.
// A failed write is one error line, "<sdk> cannot append <what> to <path>"; the game goes on.
void Keep(Engine& engine, const char* file, nlohmann::ordered_json line, const std::string& sdk,
          const std::string& what);

}  // namespace SdkRecord
