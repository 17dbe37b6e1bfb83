/*
 * Stamps records with the wall time and appends them as lines of JSON to files in the data folder.
 * Keep passes a record to the engine's Writer, which asks Disk how the file ends, moves a full
 * file aside and only then appends. The Writer counts lost records per file in failing_, so an
 * outage is logged when it starts and when it ends, not once per record.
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

Disk::Ending Disk::End(const std::filesystem::path& file) const {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  Ending end{std::filesystem::file_size(file, ec)};
  if (ec || end.size == 0) return {};
  std::ifstream in(file, std::ios::binary);
  // Stepping back one byte needs a file that is not empty, which the size check above ensures.
  in.seekg(-1, std::ios::end);
  if (!in.get(end.last)) end.last = '\n';  // unreadable: the append will tell
  return end;
}

bool Disk::Append(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write error that shows up only then is still seen by fail().
  out.close();
  return !out.fail();
}

bool Disk::Replace(const std::filesystem::path& file, const std::filesystem::path& aside) {
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  return !ec;
}

Writer::Writer(std::unique_ptr<Disk> disk, std::uintmax_t capBytes) : disk_(std::move(disk)), capBytes_(capBytes) {}

std::string Writer::MakeRoom(const std::filesystem::path& file, Disk::Ending& end, std::uintmax_t adding) {
  // An empty file takes a line of any length, as moving it would free nothing. With a cap of 1000,
  // a file of 900 bytes takes 100 more in place, while 101 more move it aside.
  if (end.size == 0 || end.size + adding <= capBytes_) return {};
  std::filesystem::path aside = file;
  aside += ".1";
  if (!disk_->Replace(file, aside)) return ": it is full and cannot be moved to " + aside.string();
  end = {};  // a fresh file
  return {};
}

bool Writer::Append(const std::filesystem::path& file, const nlohmann::ordered_json& line, const std::string& sdk,
                    const std::string& what) {
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  Disk::Ending end = disk_->End(file);
  // MakeRoom has to run before end.last is checked: it resets end for a fresh file, which then
  // gets no leading newline.
  std::string refused = MakeRoom(file, end, text.size());
  // A line cut by a full disk stays cut; this record starts a line of its own.
  if (end.last != '\n') text.insert(text.begin(), '\n');
  bool written = refused.empty() && disk_->Append(file, text);

  // Three failures in a row log one error and leave the count at 3, which the info line reports on
  // the next success.
  auto failing = failing_.find(file);
  if (written) {
    if (failing != failing_.end()) {
      Log::Info(file.string() + " is written again; records lost meanwhile: " + std::to_string(failing->second));
      failing_.erase(failing);
    }
    return true;
  }
  if (failing != failing_.end()) {
    ++failing->second;
    return false;
  }
  failing_[file] = 1;
  Log::Error(sdk + " cannot append " + what + " to " + file.string() + refused +
             "; its records are dropped until it can be written again");
  return false;
}

void Keep(Engine& engine, const char* file, nlohmann::ordered_json line, const std::string& sdk,
          const std::string& what) {
  const std::filesystem::path& dataDir = engine.settings().dataDir;
  if (dataDir.empty()) return;  // a run that keeps nothing
  line["time"] = WallSeconds();
  engine.moduleStates().Of<Writer>().Append(dataDir / file, line, sdk, what);
}

}  // namespace SdkRecord
