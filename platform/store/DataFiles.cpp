/*
 * Turns names into paths inside the data folder, words failure lines and sets damaged files aside.
 * The read, write and delete methods call Resolve first and stop when it gives nothing, since the
 * refusal is already logged there.
 */
#include "platform/store/DataFiles.hpp"

#include <system_error>

#include "platform/io/SafePath.hpp"
#include "platform/log/Log.hpp"

namespace fs = std::filesystem;

DataFiles::DataFiles(fs::path folder) : folder_(std::move(folder)) {}

std::optional<fs::path> DataFiles::Resolve(std::string_view name) const {
  auto resolved = ResolveInside(folder_, name);
  if (!resolved.path)
    Log::Error("Data files in '" + folder_.string() + "': refused name '" + std::string(name) +
               "': " + resolved.error);
  return resolved.path;
}

void DataFiles::LogFailure(std::string_view name, std::string_view what,
                           std::string_view reason) const {
  Log::Error("Data file '" + std::string(name) + "' in '" + folder_.string() + "': cannot " +
             std::string(what) + ": " + std::string(reason));
}

void DataFiles::MoveAside(std::string_view name, std::string_view problem) {
  auto path = Resolve(name);
  if (!path) return;
  // += appends to the file name without a separator, so "a.json" becomes "a.json.corrupt" in the
  // same folder. The rename replaces an earlier copy of that name.
  fs::path moved = *path;
  moved += ".corrupt";
  std::error_code ec;
  fs::rename(*path, moved, ec);
  std::string line = "Data file '" + std::string(name) + "' in '" + folder_.string() + "' " + std::string(problem);
  if (ec) Log::Error(line + " and cannot be moved aside: " + ec.message());
  else Log::Error(line + "; moved it to '" + moved.filename().string() + "' and starting a new one");
}
