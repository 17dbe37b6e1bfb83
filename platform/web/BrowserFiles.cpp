// Data files in browser storage, one entry per file under its path: a write replaces the entry
// in one synchronous call, so it is whole and committed when it returns.
#include <cstdlib>

#include "platform/store/DataFiles.hpp"
#include "platform/web/Browser.hpp"

bool DataFiles::WriteAllText(std::string_view name, std::string_view text) {
  auto target = Resolve(name);
  if (!target) return false;
  if (riddlet_storage_set(target->generic_string().c_str(), text.data(), static_cast<int>(text.size()))) return true;
  LogFailure(name, "write", "the browser's storage is full or off");
  return false;
}

std::optional<std::string> DataFiles::ReadAllText(std::string_view name) const {
  auto path = Resolve(name);
  if (!path) return std::nullopt;
  int length = 0;
  char* bytes = riddlet_storage_get(path->generic_string().c_str(), &length);
  if (!bytes) return std::nullopt;
  std::string text(bytes, static_cast<size_t>(length));
  std::free(bytes);
  return text;
}

bool DataFiles::Exists(std::string_view name) const {
  auto path = Resolve(name);
  int length = 0;
  char* bytes = path ? riddlet_storage_get(path->generic_string().c_str(), &length) : nullptr;
  std::free(bytes);
  return bytes != nullptr;
}

bool DataFiles::Delete(std::string_view name) {
  auto path = Resolve(name);
  if (!path) return false;
  riddlet_storage_remove(path->generic_string().c_str());
  return true;
}
