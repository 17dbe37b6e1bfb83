#pragma once
// The level texts: one sheet (a JSON array of rows keyed by the sheet's column headers) gives each
// level its question, hint and win text, found by the level object's name.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Singleton.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/runtime/SystemLanguage.hpp"

template <typename T>
class TypeBuilder;

class LocalizeManager : public Zevra::Common::Singleton<LocalizeManager> {
 public:
  struct LevelData {
    std::string level;
    std::string title;
    std::string hint;
    std::string textWin;
  };

  std::shared_ptr<const TextAsset> textAsset;
  SystemLanguage systemLanguage = SystemLanguage::English;
  std::vector<LevelData> levelData;
  // Where CacheData reloads the sheet from: "<sheetServiceUrl>/<sheetId>/1".
  std::string sheetServiceUrl;
  std::string sheetId;

  void Init();
  // False when the name does not reduce to a level number; otherwise true, with `data` the
  // first row of that number, or none.
  bool GetDataLevel(std::string levelName, std::optional<LevelData>& data) const;
  void CacheData();
  // Replaces the rows with the sheet's; a text that is not a sheet leaves them as they are
  // (false, after one error line).
  bool LoadSheet(std::string_view text, const std::string& source);

  static void Reflect(TypeBuilder<LocalizeManager>& t);

 private:
  Routine Reload(std::string url);
};
