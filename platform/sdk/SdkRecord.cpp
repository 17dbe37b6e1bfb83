/*
 * Stamps JSON objects with the wall clock and appends each as one line to a file in the data
 * folder, opening that file anew for each line.
 */
#include "platform/sdk/SdkRecord.hpp"

#include <chrono>
#include <fstream>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"

namespace SdkRecord {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool Append(const std::filesystem::path& file, const nlohmann::ordered_json& line) {
  std::ofstream out(file, std::ios::app);
  // An indent of -1 keeps the object on one line, which the format needs.
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return static_cast<bool>(out);
}

void Keep(Engine& engine, const char* file, nlohmann::ordered_json line, const std::string& sdk,
          const std::string& what) {
  const std::filesystem::path& dataDir = engine.settings().dataDir;
  if (dataDir.empty()) return;  // a run that keeps nothing
  // `line` is a copy, so the caller's object gets no stamp.
  line["time"] = WallSeconds();
  std::filesystem::path path = dataDir / file;
  if (!Append(path, line)) Log::Error(sdk + " cannot append " + what + " to " + path.string());
}

}  // namespace SdkRecord
