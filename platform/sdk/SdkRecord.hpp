#pragma once
// How the simulated SDKs keep what the game hands them: one JSON object per line, appended to a
// file of the data folder, so that a run can be checked afterwards.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class Engine;

namespace SdkRecord {

// Seconds since the epoch, the time stamp of each line.
double WallSeconds();

// What a record file needs of the file system: the disk (the browser's in-memory files on the
// web); a test puts one that refuses or cuts writes.
class Disk {
 public:
  struct Ending {
    std::uintmax_t size = 0;
    char last = '\n';  // what a missing or empty file counts as
  };
  virtual ~Disk() = default;
  // Reads only the last byte.
  virtual Ending End(const std::filesystem::path& file) const;
  // False when not every byte was written; some may have been.
  virtual bool Append(const std::filesystem::path& file, std::string_view bytes);
  // Moves `file` to `aside`, replacing an older one there.
  virtual bool Replace(const std::filesystem::path& file, const std::filesystem::path& aside);
};

// Keeps every record line whole and every record file bounded: a line cut by a failed write is
// left cut and the next record starts on a line of its own; a file that would grow past the cap
// moves to "<name>.1" (the newest records stay in "<name>"). A file that cannot be written logs
// one error, drops records quietly while it fails, and one info line when it is written again.
class Writer {
 public:
  static constexpr std::uintmax_t kCapBytes = 1 << 20;

  explicit Writer(std::unique_ptr<Disk> disk = std::make_unique<Disk>(), std::uintmax_t capBytes = kCapBytes);
  // Invalid UTF-8 in a text is replaced rather than losing the line. `sdk` and `what` name the
  // record in the error line: "<sdk> cannot append <what> to <path>".
  bool Append(const std::filesystem::path& file, const nlohmann::ordered_json& line, const std::string& sdk,
              const std::string& what);

 private:
  // Empty when the line may go on; otherwise why it cannot.
  // Moves a full file aside, after which `end` is that of a fresh file.
  std::string MakeRoom(const std::filesystem::path& file, Disk::Ending& end, std::uintmax_t adding);

  std::unique_ptr<Disk> disk_;
  std::uintmax_t capBytes_;
  std::map<std::filesystem::path, int> failing_;  // records lost since each file last failed
};

// Adds the time stamp and appends the line to "<data-dir>/<file>" through the engine's writer;
// nothing without a data folder. The game goes on whatever the disk does.
void Keep(Engine& engine, const char* file, nlohmann::ordered_json line, const std::string& sdk,
          const std::string& what);

}  // namespace SdkRecord
