#pragma once
// The content pack: content paths ("Levels/Level 12") resolved inside one root folder, assets
// loaded once and cached by kind and path, and scenes built from "Scenes/<name>.json".
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <utility>

#include "platform/content/Asset.hpp"
#include "platform/content/PreparedTree.hpp"

class World;

class ContentLibrary {
 public:
  // `artRoot` holds the drawings (SVG files in the pack) rendered to PNG by the build.
  explicit ContentLibrary(std::filesystem::path root = {}, std::filesystem::path artRoot = BuiltArtRoot())
      : root_(std::move(root)), artRoot_(std::move(artRoot)) {}
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& artRoot() const { return artRoot_; }
  // Where this build renders the pack's drawings.
  static std::filesystem::path BuiltArtRoot();

  // The asset at a content path, loaded on first use; null (after one error line) when it does
  // not load.
  template <AssetKind A>
  std::shared_ptr<const A> Load(std::string_view path);
  // The same, with the reason handed back instead of logged.
  template <AssetKind A>
  AssetLoad<A> TryLoad(std::string_view path);

  // "<folder>/<relative>" when it is a regular file inside `folder` (root() or artRoot()); no
  // path when it is not, with `refused` saying why a path that leaves the folder is refused.
  struct FoundFile {
    std::optional<std::filesystem::path> path;
    std::string refused;
  };
  FoundFile FindFile(const std::filesystem::path& folder, std::string_view relative) const;
  // For a pack that does not change while the game runs (the page's preloaded one): FindFile
  // answers from this listing of `folder` instead of asking the file system (slow in the browser)
  // each time. `files` are the regular files under it, as generic relative paths; a folder with a
  // link in it must not be listed, so that it keeps being asked and a link leading out is refused.
  void UseListing(const std::filesystem::path& folder, std::unordered_set<std::string> files);

  struct TextFile {
    std::string text;
    std::string name;   // the file as messages name it: "Levels/Level 12.json"
    std::string error;  // set when nothing was read
  };
  // Reads "<root>/<path><extension>" for the first extension whose file exists. Paths that leave
  // the root (absolute, "..", links out) are refused.
  TextFile ReadText(std::string_view path,
                    std::initializer_list<std::string_view> extensions) const;

  // Drops the cached assets that nothing outside the cache holds any more, including those that
  // only dropped assets held; returns how many went. The next Load reads them again.
  size_t UnloadUnused();
  // Drops the cached assets of every kind at one content path, whoever still holds them, so the
  // next Load reads the files again (a changed file in a developer run); returns how many went.
  size_t Forget(std::string_view path);
  // Takes the assets `other` (over the same root) has loaded, so they are not read again: loaded
  // assets never change, and two libraries may hold the same ones.
  void ShareLoaded(const ContentLibrary& other);

  // Reads and checks "Scenes/<name>.json" ahead of building it (an asynchronous load asks before
  // it lets the old scene go): the text and its objects at once, their components' fields by
  // PrepareSceneSteps, or when the scene is built. False after one error line. A scene begun and
  // not yet built is not read again.
  bool BeginScene(const std::string& name);
  // The same, with the reason handed back (empty when the scene is begun) instead of logged.
  std::string TryBeginScene(const std::string& name);
  // Converts more components of a begun scene, up to `work` units of work; true once none is left
  // (or the scene is not begun: its build reads it whole). A component is one unit, and a picture
  // its fields name that is not loaded yet one more per kPixelsPerWork pixels, so a big picture is
  // decoded in a frame of its own. Work counted from the content, not time, so every run reads the
  // same part of a scene in the same frame.
  static constexpr int64_t kPixelsPerWork = int64_t{1} << 16;
  // What a frame reads ahead, a scene behind the loading screen or a template under a popup: the
  // frames stay short, and a scene of a few hundred components is ready in well under a second.
  static constexpr size_t kWorkPerFrame = 16;
  bool PrepareSceneSteps(const std::string& name, size_t work);
  // Begins a scene and does all its steps; false after one error line.
  bool PrepareScene(const std::string& name);
  // The same, with the reason handed back instead of logged.
  std::string TryPrepareScene(const std::string& name);
  // Builds the root objects of "Scenes/<name>.json" into the world: its scene loader. A begun
  // scene is built from what was read then.
  bool BuildScene(World& world, const std::string& name);

  // Reads the template at `path` ahead of its first Load, as a scene is read: its text and objects
  // at the first call, then up to `work` units of its fields a call. True once it is loaded, or
  // when it cannot be read (its Load says why). A Load meanwhile reads what is left at once.
  bool ReadTemplateAhead(const std::string& path, size_t work);
  // The template begun by ReadTemplateAhead and not finished, handed to its Load.
  std::optional<TreePreparation> TakeBegunTemplate(std::string_view path);

 private:
  using Key = std::pair<std::type_index, std::string>;
  // Ends a load, caching what it produced.
  struct Loading {
    ContentLibrary& library;
    const Key& key;
    std::shared_ptr<const void> result;
    ~Loading() { library.EndLoad(key, std::move(result)); }
  };

  const std::shared_ptr<const void>* Cached(const Key& key) const;
  // The units PrepareSceneSteps counts for the next step of `scene`.
  size_t NextStepWork(const TreePreparation& scene) const;
  // Converts components of `tree` up to `work` units; true once none is left.
  bool StepTree(TreePreparation& tree, size_t work) const;
  // The pixels of the picture "<path>.png" (drawn or in the pack) when it is not loaded yet; 0 for
  // anything else.
  int64_t UnloadedPicturePixels(std::string_view path) const;
  // False when the asset is already loading: the content refers back to itself.
  bool BeginLoad(const Key& key);
  void EndLoad(const Key& key, std::shared_ptr<const void> asset);
  static void LogFailure(std::string_view kind, std::string_view path, const std::string& error);

  std::filesystem::path root_;
  std::filesystem::path artRoot_;
  std::map<Key, std::shared_ptr<const void>> cache_;
  std::map<std::string, TreePreparation> scenes_;
  std::map<std::string, TreePreparation, std::less<>> templates_;  // begun ahead, not yet loaded
  // Regular files of a listed folder, as generic relative paths.
  std::map<std::filesystem::path, std::unordered_set<std::string>> listings_;  // begun and not yet built
  std::set<Key> loading_;
};

template <AssetKind A>
AssetLoad<A> ContentLibrary::TryLoad(std::string_view path) {
  Key key{typeid(A), std::string(path)};
  if (auto* cached = Cached(key)) return {std::static_pointer_cast<const A>(*cached), {}};
  if (!BeginLoad(key)) return {nullptr, "it is still loading: the content refers back to itself"};
  Loading loading{*this, key, nullptr};
  AssetLoad<A> loaded = A::LoadAsset(*this, path);
  loading.result = loaded.asset;
  return loaded;
}

template <AssetKind A>
std::shared_ptr<const A> ContentLibrary::Load(std::string_view path) {
  AssetLoad<A> loaded = TryLoad<A>(path);
  if (!loaded.asset) LogFailure(A::kAssetKind, path, loaded.error);
  return loaded.asset;
}
