// Data files on disk: written through a temporary file, synced, then renamed over the old one.
#include "platform/store/DataFiles.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/io/FileBudget.hpp"

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Writes everything and syncs it; closes the descriptor. Returns the reason of a failure.
std::string WriteAndSync(int fd, std::string_view text) {
  std::string error;
  while (!text.empty() && error.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written >= 0)
      text.remove_prefix(static_cast<size_t>(written));
    else if (errno != EINTR)
      error = ErrnoText();
  }
  if (error.empty() && ::fsync(fd) != 0) error = ErrnoText();
  if (::close(fd) != 0 && error.empty()) error = ErrnoText();
  return error;
}

// Without this the rename may still be lost on a power cut, leaving the old file.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool DataFiles::WriteAllText(std::string_view name, std::string_view text) {
  auto target = Resolve(name);
  if (!target) return false;
  std::error_code ec;
  fs::create_directories(target->parent_path(), ec);
  if (ec) {
    LogFailure(name, "write", ec.message());
    return false;
  }

  // Hidden and in the same folder as the target, so the rename stays on one file system.
  std::string temp =
      (target->parent_path() / ("." + target->filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    LogFailure(name, "write", ErrnoText());
    return false;
  }
  std::string error = WriteAndSync(fd, text);
  if (error.empty() && ::rename(temp.c_str(), target->c_str()) != 0) error = ErrnoText();
  if (!error.empty()) {
    ::unlink(temp.c_str());
    LogFailure(name, "write", error);
    return false;
  }
  SyncFolder(target->parent_path());
  return true;
}

std::optional<std::string> DataFiles::ReadAllText(std::string_view name) const {
  auto path = Resolve(name);
  if (!path) return std::nullopt;
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) LogFailure(name, "read", ErrnoText());
    return std::nullopt;
  }
  std::string text;
  std::string error;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) error = "it is a folder";
  else if (info.st_size > 0) error = FileBudget::FileTooLarge(static_cast<uintmax_t>(info.st_size));
  char buffer[64 * 1024];
  while (error.empty()) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0)
      text.append(buffer, static_cast<size_t>(got));
    else if (got == 0)
      break;
    else if (errno != EINTR)
      error = ErrnoText();
  }
  ::close(fd);
  if (!error.empty()) {
    LogFailure(name, "read", error);
    return std::nullopt;
  }
  return text;
}

bool DataFiles::Exists(std::string_view name) const {
  auto path = Resolve(name);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

bool DataFiles::Delete(std::string_view name) {
  auto path = Resolve(name);
  if (!path) return false;
  std::error_code ec;
  fs::remove(*path, ec);
  if (ec) {
    LogFailure(name, "delete", ec.message());
    return false;
  }
  return true;
}
