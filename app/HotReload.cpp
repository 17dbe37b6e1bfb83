/*
 * Watches the files behind the level on screen and rebuilds it when one changes. Every tenth call
 * of Frame compares the stored stamps with the disk; a level it has not seen yet is first handed
 * to Watch, which gathers the files by following names from one JSON document to the next. Reload
 * gets all the changes of one look together and works in a fixed order: drawings, cached assets,
 * texts, then the level itself.
 */
#include "app/HotReload.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/DrawingRender.hpp"
#include "core/LevelManager.hpp"
#include "core/LocalizeManager.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/SafePath.hpp"
#include "platform/log/Log.hpp"

namespace fs = std::filesystem;

namespace {

// What a content path can name on disk, in the order the loaders try them.
constexpr const char* kExtensions[] = {".png", ".svg", ".json"};

// Goes down through arrays and objects; for an object it visits the values, so keys are not
// collected.
void Strings(const nlohmann::json& value, std::vector<std::string>& out) {
  if (value.is_string()) out.push_back(value.get<std::string>());
  if (value.is_structured())
    for (const nlohmann::json& item : value) Strings(item, out);
}

std::string WithoutExtension(const std::string& file) { return fs::path(file).replace_extension().string(); }

}  // namespace

void HotReload::Frame() {
  if (++frames_ % kPollFrames != 0) return;
  auto* levels = FindObjectOfType<LevelManager>();
  LevelBase* level = levels ? levels->CurrentLevel() : nullptr;
  if (!level) return;
  // A different level object means the old file list no longer applies. Watch takes fresh stamps,
  // so there is nothing to compare until the next look.
  if (watching_.get() != level) {
    Watch(*level, levels->CurrentLevelName());
    return;
  }
  std::vector<std::string> changed;
  for (Watched& watched : files_)
    if (Stamp now = StampOf(watched.file); now != watched.stamp) {
      watched.stamp = now;  // a broken change is said once, not at every look
      changed.push_back(watched.file);
    }
  if (!changed.empty()) Reload(changed);
}

// The template, the texts sheet and every content file a string of the template names, and
// what those name in turn (an animation its sprites).
void HotReload::Watch(LevelBase& level, const std::string& name) {
  watching_ = &level;
  levelName_ = name;
  files_.clear();
  const ContentLibrary& content = engine_.content();
  std::set<std::string> seen;
  std::vector<std::string> pending{"Levels/" + name + ".json", std::string(kTextsSheet) + ".json"};
  while (!pending.empty()) {
    std::string file = std::move(pending.back());
    pending.pop_back();
    // Each name is handled once, which also ends the walk when two documents name each other.
    if (!seen.insert(file).second) continue;
    SafePathResult resolved = ResolveInside(content.root(), file);
    std::error_code ec;
    // Every string is tried as a path: "Sprites/cup" becomes a .png, a .svg and a .json candidate.
    // Ordinary text and wrong extensions drop out here because no such file exists.
    if (!resolved.path || !fs::is_regular_file(*resolved.path, ec)) continue;
    files_.push_back({file, StampOf(file)});
    // The texts sheet is watched for changes but not searched for further names.
    if (!file.ends_with(".json") || file.starts_with(kTextsSheet)) continue;
    ContentLibrary::TextFile text = content.ReadText(WithoutExtension(file), {".json"});
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJsonDocument(text.text, text.name, error);
    if (!parsed) continue;  // said when it loads
    std::vector<std::string> named;
    Strings(*parsed, named);
    for (const std::string& path : named)
      for (const char* extension : kExtensions)
        if (!path.empty() && path.size() < 512) pending.push_back(path + extension);
  }
}

// A file that cannot be resolved or read gets the empty stamp. Deleting a watched file therefore
// counts as one change, and its return as another.
HotReload::Stamp HotReload::StampOf(const std::string& file) const {
  SafePathResult resolved = ResolveInside(engine_.content().root(), file);
  if (!resolved.path) return {};
  std::error_code ec;
  Stamp stamp;
  stamp.time = fs::last_write_time(*resolved.path, ec);
  if (ec) return {};
  stamp.size = fs::file_size(*resolved.path, ec);
  stamp.exists = !ec;
  return stamp;
}

void HotReload::Reload(const std::vector<std::string>& changed) {
  auto fail = [this](const std::string& why) {
    Log::Error("Cannot reload " + levelName_ + ": " + why + "; the level on screen stays");
  };
  ContentLibrary& content = engine_.content();
  // Drawings are rendered before any asset is forgotten, so a failed render returns with the cache
  // as it was.
  for (const std::string& file : changed)
    if (file.ends_with(".svg"))
      if (std::string why = RenderDrawing(content, file); !why.empty()) return fail(file + ": " + why);
  // The template holds its sprites: it goes too, so the fresh one loads the changed ones.
  for (const std::string& file : changed) content.Forget(WithoutExtension(file));
  content.Forget("Levels/" + levelName_);

  const std::string sheetFile = std::string(kTextsSheet) + ".json";
  if (std::find(changed.begin(), changed.end(), sheetFile) != changed.end())
    if (auto* texts = FindObjectOfType<LocalizeManager>()) {
      AssetLoad<TextAsset> sheet = content.TryLoad<TextAsset>(kTextsSheet);
      if (!sheet.asset) return fail(sheetFile + ": " + sheet.error);
      // textAsset is replaced only after LoadSheet accepts the new sheet; a refused one ends the
      // reload before the level is touched.
      if (!texts->LoadSheet(sheet.asset->text(), sheetFile)) return;  // it said why
      texts->textAsset = sheet.asset;
    }

  auto* levels = FindObjectOfType<LevelManager>();
  std::string why;
  if (!levels || !levels->ReloadLevel(why)) return fail(levels ? why : "no level flow");
  std::string files;
  for (const std::string& file : changed) files += (files.empty() ? "" : ", ") + file;
  Log::Info("Reloaded " + levelName_ + ": " + files);
}
