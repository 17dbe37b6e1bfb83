#include "platform/content/ContentLibrary.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>
#ifdef __GLIBC__
#include <malloc.h>  // malloc_trim
#endif

#include "platform/content/AssetBudget.hpp"
#include "platform/content/Template.hpp"
#include "platform/io/SafePath.hpp"
#include "platform/log/Log.hpp"

namespace fs = std::filesystem;

fs::path ContentLibrary::BuiltArtRoot() { return RIDDLET_ART_ROOT; }

namespace {

// A relative path with nothing to resolve: no root, no empty, "." or ".." step, no NUL. Such a
// path under a listed folder without links is a file of the listing or nothing.
bool IsPlain(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) return false;
  for (size_t start = 0; start <= relative.size();) {
    size_t end = std::min(relative.find('/', start), relative.size());
    std::string_view step = relative.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

void ContentLibrary::UseListing(const fs::path& folder, std::unordered_set<std::string> files) {
  listings_[folder] = std::move(files);
}

ContentLibrary::FoundFile ContentLibrary::FindFile(const fs::path& folder, std::string_view relative) const {
  if (auto listing = listings_.find(folder); listing != listings_.end() && IsPlain(relative)) {
    if (!listing->second.count(std::string(relative))) return {};
    return {(folder / relative).lexically_normal(), ""};
  }
  SafePathResult resolved = ResolveInside(folder, relative);
  if (!resolved.path) return {std::nullopt, resolved.error};
  std::error_code ec;
  if (!fs::is_regular_file(*resolved.path, ec)) return {};
  return {std::move(resolved.path), ""};
}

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
    FoundFile found = FindFile(root_, name);
    if (!found.refused.empty()) {
      out.error = found.refused;
      return out;
    }
    if (!found.path) {
      tried += (tried.empty() ? "" : " or ") + name;
      continue;
    }
    std::error_code ec;
    uintmax_t size = fs::file_size(*found.path, ec);
    if (!ec && !AssetBudget::FileTooLarge(size).empty()) {
      out.error = name + ": " + AssetBudget::FileTooLarge(size);
      return out;
    }
    // Read in one call: a stream copied through its buffer goes a character at a time, slow in
    // the browser for a large scene. An empty file is refused, as nothing was read.
    std::ifstream in(*found.path, std::ios::binary);
    std::string text;
    if (!ec && in) {
      text.resize(static_cast<size_t>(size));
      in.read(text.data(), static_cast<std::streamsize>(size));
    }
    if (ec || !in || text.empty()) {
      out.error = "cannot read " + name;
      return out;
    }
    out.text = std::move(text);
    out.name = std::move(name);
    return out;
  }
  out.error = "no file " + tried;
  return out;
}

std::string ContentLibrary::TryBeginScene(const std::string& name) {
  if (scenes_.count(name)) return "";  // read once: its errors are said once
  TextFile file = ReadText("Scenes/" + name, {".json"});
  if (!file.error.empty()) return file.error;
  std::string error;
  std::optional<TreePreparation> scene = TreePreparation::Begin(*this, file.text, file.name, TreeShape::Scene, error);
  if (!scene) return error;
  scenes_.emplace(name, std::move(*scene));
  return "";
}

bool ContentLibrary::BeginScene(const std::string& name) {
  std::string error = TryBeginScene(name);
  if (!error.empty()) Log::Error("Cannot load scene '" + name + "': " + error);
  return error.empty();
}

bool ContentLibrary::PrepareSceneSteps(const std::string& name, size_t work) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return true;
  return StepTree(it->second, work);
}

bool ContentLibrary::StepTree(TreePreparation& tree, size_t work) const {
  for (size_t done = 0; done < work && !tree.Done();) {
    size_t cost = NextStepWork(tree);
    // A step that would go over waits for the next frame, unless it is the frame's first.
    if (done > 0 && cost > work - done) break;
    tree.Step();
    done += cost;
  }
  return tree.Done();
}

bool ContentLibrary::ReadTemplateAhead(const std::string& path, size_t work) {
  Key key{typeid(Template), path};
  if (Cached(key)) return true;
  // Marked as loading while it reads, so content that refers back to it is refused as in a Load.
  if (!BeginLoad(key)) return true;
  auto begun = templates_.find(path);
  if (begun == templates_.end()) {
    TextFile file = ReadText(path, {".json"});
    std::string error;
    std::optional<TreePreparation> tree;
    if (file.error.empty()) tree = TreePreparation::Begin(*this, file.text, file.name, TreeShape::Template, error);
    if (tree) templates_.emplace(path, std::move(*tree));
    EndLoad(key, nullptr);
    return !tree;  // one that cannot begin is read again, and said, by its Load
  }
  if (!StepTree(begun->second, work)) {
    EndLoad(key, nullptr);
    return false;
  }
  EndLoad(key, Template::FromTree(templates_.extract(begun).mapped().Finish()));
  return true;
}

std::optional<TreePreparation> ContentLibrary::TakeBegunTemplate(std::string_view path) {
  auto begun = templates_.find(path);
  if (begun == templates_.end()) return std::nullopt;
  return std::move(templates_.extract(begun).mapped());
}

size_t ContentLibrary::NextStepWork(const TreePreparation& scene) const {
  int64_t pixels = 0;
  scene.ForEachNextText([&](std::string_view text) { pixels += UnloadedPicturePixels(text); });
  return 1 + static_cast<size_t>(pixels / kPixelsPerWork);
}

int64_t ContentLibrary::UnloadedPicturePixels(std::string_view path) const {
  for (const auto& [key, asset] : cache_)
    if (key.second == path) return 0;
  for (const fs::path& folder : {artRoot_, root_}) {
    FoundFile found = FindFile(folder, std::string(path) + ".png");
    if (!found.path) continue;
    // The size from the header: signature (8), IHDR length and type (8), width (4), height (4).
    char header[24] = {};
    std::ifstream(*found.path, std::ios::binary).read(header, sizeof header);
    if (std::string_view(header + 12, 4) != "IHDR") return 0;
    auto word = [&](int at) {
      int64_t value = 0;
      for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(header[at + i]);
      return value;
    };
    return word(16) * word(20);
  }
  return 0;
}

std::string ContentLibrary::TryPrepareScene(const std::string& name) {
  std::string error = TryBeginScene(name);
  if (error.empty()) PrepareSceneSteps(name, SIZE_MAX);
  return error;
}

bool ContentLibrary::PrepareScene(const std::string& name) {
  if (!BeginScene(name)) return false;
  PrepareSceneSteps(name, SIZE_MAX);
  return true;
}

bool ContentLibrary::BuildScene(World& world, const std::string& name) {
  if (!scenes_.count(name) && !BeginScene(name)) return false;
  PreparedTree tree = scenes_.extract(name).mapped().Finish();
  BuildTree(tree, world, nullptr, false);
  return true;
}

size_t ContentLibrary::UnloadUnused() {
  size_t dropped = 0;
  // An asset can hold others (a template its sprites), so repeat until a pass frees nothing.
  for (size_t before = SIZE_MAX; before != cache_.size();) {
    // If a sprite is visited before the template that holds it, the first pass shrinks the cache
    // from 2 to 1, the second to 0, and the third changes nothing and ends the loop.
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
  if (auto begun = templates_.find(path); begun != templates_.end()) templates_.erase(begun);
  return std::erase_if(cache_, [path](const auto& entry) { return entry.first.second == path; });
}

// Keys already cached here keep their own asset. While both caches hold an asset its use count is
// at least 2, so UnloadUnused drops it from neither.
void ContentLibrary::ShareLoaded(const ContentLibrary& other) {
  for (const auto& [key, asset] : other.cache_) cache_.emplace(key, asset);
}

// The result points into the cache entry; copy the shared_ptr to keep the asset past an
// UnloadUnused.
const std::shared_ptr<const void>* ContentLibrary::Cached(const Key& key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

// False means this key is already being loaded, for instance by an asset that refers back to
// itself.
bool ContentLibrary::BeginLoad(const Key& key) { return loading_.insert(key).second; }

// Must follow each successful BeginLoad, with a null asset after a failure; otherwise the key
// stays in loading_ and later loads of it are refused.
void ContentLibrary::EndLoad(const Key& key, std::shared_ptr<const void> asset) {
  loading_.erase(key);
  if (asset) cache_.emplace(key, std::move(asset));
}

void ContentLibrary::LogFailure(std::string_view kind, std::string_view path,
                                const std::string& error) {
  Log::Error("Cannot load '" + std::string(path) + "' as " + std::string(kind) + ": " + error);
}
