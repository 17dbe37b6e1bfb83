#include "platform/content/ContentLibrary.hpp"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>
#ifdef __GLIBC__
#include <malloc.h>  // malloc_trim
#endif

#include "platform/content/AssetBudget.hpp"
#include "platform/content/PreparedTree.hpp"
#include "platform/io/SafePath.hpp"
#include "platform/log/Log.hpp"

namespace fs = std::filesystem;

fs::path ContentLibrary::BuiltArtRoot() { return RIDDLET_ART_ROOT; }

ContentLibrary::TextFile ContentLibrary::ReadText(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
  TextFile out;
  if (root_.empty()) {
    out.error = "no content folder is set";
    return out;
  }
  std::string tried;
  for (std::string_view extension : extensions) {
    std::string name = std::string(path) + std::string(extension);
    SafePathResult resolved = ResolveInside(root_, name);
    if (!resolved.path) {
      out.error = resolved.error;
      return out;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*resolved.path, ec)) {
      tried += (tried.empty() ? "" : " or ") + name;
      continue;
    }
    if (auto size = fs::file_size(*resolved.path, ec); !ec && !AssetBudget::FileTooLarge(size).empty()) {
      out.error = name + ": " + AssetBudget::FileTooLarge(size);
      return out;
    }
    std::ifstream in(*resolved.path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || !text) {
      out.error = "cannot read " + name;
      return out;
    }
    out.text = std::move(text).str();
    out.name = std::move(name);
    return out;
  }
  out.error = "no file " + tried;
  return out;
}

std::string ContentLibrary::TryPrepareScene(const std::string& name) {
  if (preparedScenes_.count(name)) return "";  // read once: its errors are said once
  TextFile file = ReadText("Scenes/" + name, {".json"});
  std::string error = file.error;
  std::optional<PreparedTree> tree;
  if (error.empty()) tree = ParseTree(*this, file.text, file.name, TreeShape::Scene, error);
  if (!tree) return error;
  preparedScenes_[name] = std::make_shared<const PreparedTree>(std::move(*tree));
  return "";
}

bool ContentLibrary::PrepareScene(const std::string& name) {
  std::string error = TryPrepareScene(name);
  if (!error.empty()) Log::Error("Cannot load scene '" + name + "': " + error);
  return error.empty();
}

bool ContentLibrary::BuildScene(World& world, const std::string& name) {
  if (!preparedScenes_.count(name) && !PrepareScene(name)) return false;
  auto prepared = preparedScenes_.extract(name);
  BuildTree(*prepared.mapped(), world, nullptr, false);
  return true;
}

size_t ContentLibrary::UnloadUnused() {
  size_t dropped = 0;
  // An asset can hold others (a template its sprites), so repeat until a pass frees nothing.
  for (size_t before = SIZE_MAX; before != cache_.size();) {
    before = cache_.size();
    dropped +=
        std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
  }
#ifdef __GLIBC__
  // Hands the freed pages back: otherwise the heap stays as large as the largest levels made it.
  if (dropped) malloc_trim(0);
#endif
  return dropped;
}

size_t ContentLibrary::Forget(std::string_view path) {
  return std::erase_if(cache_, [path](const auto& entry) { return entry.first.second == path; });
}

void ContentLibrary::ShareLoaded(const ContentLibrary& other) {
  for (const auto& [key, asset] : other.cache_) cache_.emplace(key, asset);
}

const std::shared_ptr<const void>* ContentLibrary::Cached(const Key& key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

bool ContentLibrary::BeginLoad(const Key& key) { return loading_.insert(key).second; }

void ContentLibrary::EndLoad(const Key& key, std::shared_ptr<const void> asset) {
  loading_.erase(key);
  if (asset) cache_.emplace(key, std::move(asset));
}

void ContentLibrary::LogFailure(std::string_view kind, std::string_view path,
                                const std::string& error) {
  Log::Error("Cannot load '" + std::string(path) + "' as " + std::string(kind) + ": " + error);
}
