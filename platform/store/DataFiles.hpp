#pragma once
// Files of the persistent data folder: on disk natively (DataFilesOnDisk.cpp), in browser storage
// on the web (platform/web/BrowserFiles.cpp). A write replaces the whole file atomically: a
// reader, or the next start after a crash, sees the old text or the new one, never a part.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class DataFiles {
 public:
  explicit DataFiles(std::filesystem::path folder);

  // Names are relative and stay inside the folder; a refused name is logged and fails.
  bool WriteAllText(std::string_view name, std::string_view text);
  // Nothing (and no log line) for a file that is not there; other failures are logged.
  std::optional<std::string> ReadAllText(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // True once the file is gone, also when it never was.
  bool Delete(std::string_view name);
  // A file that cannot be used (damaged, wrong types) is kept as "<name>.corrupt" for a look later,
  // so the next write starts a fresh one. Logs one error line with the problem.
  void MoveAside(std::string_view name, std::string_view problem);
  std::filesystem::path folder() const { return folder_; }

 private:
  std::optional<std::filesystem::path> Resolve(std::string_view name) const;
  void LogFailure(std::string_view name, std::string_view what, std::string_view reason) const;

  std::filesystem::path folder_;
};
