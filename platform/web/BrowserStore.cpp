// The key-value store on browser storage. localStorage writes are synchronous: a value is
// committed when the call returns and a closed tab loses nothing. IndexedDB would only commit
// on a later turn of the page.
#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"
#include "platform/store/PersistentStore.hpp"
#include "platform/store/StoreValueText.hpp"
#include "platform/web/Browser.hpp"

namespace {

// Each value is one storage entry named prefix plus key. The prefix keeps the store's entries
// apart from others in the same storage, so DeleteAll and Entries touch only its own.
class BrowserStore final : public KeyValueStore {
 public:
  explicit BrowserStore(std::string prefix) : prefix_(std::move(prefix)) {}

  void DeleteKey(std::string_view key) override { riddlet_storage_remove(StorageKey(key).c_str()); }
  void DeleteAll() override {
    // Keys returns full storage names, so they are removed directly; DeleteKey would add the
    // prefix a second time.
    for (const std::string& key : Keys()) riddlet_storage_remove(key.c_str());
  }
  void Save() override {}  // every write is already committed
  std::vector<StoreEntry> Entries() const override {
    std::vector<StoreEntry> entries;
    for (const std::string& key : Keys()) {
      // Find adds the prefix itself, so it is cut off first: with prefix "data/prefs/",
      // "data/prefs/coins" becomes "coins". Entries that cannot be decoded are left out.
      std::string name = key.substr(prefix_.size());
      if (auto value = Find(name)) entries.push_back({name, *value});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
  }

 protected:
  std::optional<StoreValue> Find(std::string_view key) const override {
    int length = 0;
    char* bytes = riddlet_storage_get(StorageKey(key).c_str(), &length);
    if (!bytes) return std::nullopt;
    // Built with the length because values are bytes and may hold a NUL.
    std::string stored(bytes, static_cast<size_t>(length));
    std::free(bytes);
    auto value = DecodeStoreValue(stored);
    if (!value) Log::Error("Browser store: the value of '" + std::string(key) + "' is unreadable; it reads as unset");
    return value;
  }
  // A refused write is only logged; the caller gets no result to check.
  void Put(std::string_view key, StoreValue value) override {
    std::string encoded = EncodeStoreValue(value);
    if (!riddlet_storage_set(StorageKey(key).c_str(), encoded.data(), static_cast<int>(encoded.size())))
      Log::Error("Browser store: '" + std::string(key) + "' cannot be written (the browser's storage is full or off)");
  }

 private:
  std::string StorageKey(std::string_view key) const { return prefix_ + std::string(key); }
  std::vector<std::string> Keys() const {
    char* listed = riddlet_storage_keys(prefix_.c_str());
    // With exceptions off, malformed JSON gives a discarded value, which is not an array and so
    // ends as an empty list.
    auto keys = nlohmann::json::parse(listed ? listed : "[]", nullptr, false);
    std::free(listed);
    return keys.is_array() ? keys.get<std::vector<std::string>>() : std::vector<std::string>{};
  }

  std::string prefix_;
};

}  // namespace

std::unique_ptr<KeyValueStore> OpenPersistentStore(const std::filesystem::path& dataDir) {
  // A data directory of "save" gives the prefix "save/prefs/".
  return std::make_unique<BrowserStore>(dataDir.generic_string() + "/prefs/");
}
