#pragma once
// The level catalogue: template names in play order, the level-order document that moves some of
// them to the front, and the replay order that serves indices past the catalogue's end.
//
// Authored as a JSON asset ("LevelTable" -> content/LevelTable.json) with `levelPrefabs`,
// `fallback` and `sort`. The loaded asset is shared and read-only; level flow works on a copy.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/Asset.hpp"
#include "platform/content/Template.hpp"
#include "platform/log/Log.hpp"

class LevelTable {
 public:
  static constexpr std::string_view kAssetKind = "a level table";
  static AssetLoad<LevelTable> LoadAsset(ContentLibrary& library, std::string_view path);
  static AssetLoad<LevelTable> FromText(std::string_view text, const std::string& file);

  // What reading a level order has to say, in order. The plain forms log it; a guess at the order
  // keeps it to itself, as the real read says it again.
  using Remarks = std::vector<std::pair<LogLevel, std::string>>;
  static void Say(const Remarks& remarks);

  // The level-order document.
  struct LevelData {
    int version = 0;
    std::vector<int> levelIndex;
    int changeNumber = 0;
    // Members matched without regard to case; nothing (after one error line) when the text is
    // not such a document.
    static std::optional<LevelData> Parse(std::string_view text);
    static std::optional<LevelData> Parse(std::string_view text, Remarks& remarks);
    // "2, 4, 1": the comma form that Sort applies.
    std::string CommaForm() const;
  };

  std::vector<std::string> levelPrefabs;
  std::vector<std::string> fallback;
  std::vector<std::string> RandomLevel;
  std::string sort;

  // "Levels/" + the catalogue name for the index; past the end, the replay order's. The reason
  // comes back, not logged, when there is no template.
  AssetLoad<Template> GetLevel(int index) const;
  // Its template's content path; empty when the catalogue has no level there.
  std::string LevelPath(int index) const;
  // The catalogue name GetLevel loads, or empty when there is none.
  std::string LevelName(int index) const;
  // Moves the levels of a comma-form text to the front, in its order.
  void Sort(std::string_view text);
  void Sort(std::string_view text, Remarks& remarks);

  // Authoring aids; the running game does not call them.
  void Load(const std::vector<std::string>& templateNames);
  void Sort();
  void MergeFallback() { fallback = levelPrefabs; }
  std::string GetDuplicate() const;
};
