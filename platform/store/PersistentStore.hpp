#pragma once
// The store that outlives the run, chosen at build time: SQLite in <data-dir>/prefs.sqlite3
// natively, browser storage in the web build. Null (logged) when it cannot be opened.

#include <filesystem>
#include <memory>

#include "platform/store/KeyValueStore.hpp"

std::unique_ptr<KeyValueStore> OpenPersistentStore(const std::filesystem::path& dataDir);
