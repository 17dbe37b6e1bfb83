#pragma once
// The life of the current level: orders the catalogue once at start, creates the level for the
// stored index, offers the hand when the player is stuck, and on a win advances the stored
// progress and opens the win popup.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.hpp"
#include "core/LevelBase.hpp"
#include "core/LevelTable.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/ui/PaintAhead.hpp"

template <typename T>
class TypeBuilder;

class LevelManager : public Zevra::Common::Singleton<LevelManager> {
 public:
  static constexpr const char* kRatePopupPath = "UI/Rate";
  static constexpr float kIdleTutorialSeconds = 20;
  // After a win, once the win popup is up, the next level is prepared.
  static constexpr float kPrepareSeconds = 1.5f;

  // The content path of the catalogue ("LevelTable"), read by Init; the running game reorders
  // its own copy. Without a catalogue that loads the game cannot start.
  std::string levelTable;
  std::string dataFetch;
  std::vector<int> levelRate;
  bool isPlay = false;
  float timePlay = 0;
  bool isShowTutorial = false;

  LevelBase* CurrentLevel() const { return currentLevel_.get(); }
  // The catalogue name of the level on screen ("Level 9").
  std::string CurrentLevelName() const { return table_.LevelName(currentIndex_); }
  // The catalogue as ordered for this run.
  const LevelTable& Table() const { return table_; }
  static Event<>& OnCompleteLevel();
  // A new level object stands in the scene, before its texts are applied (the overlay picture
  // changes here).
  static Event<>& OnLevelCreated();

  void Init(const std::string& data, const std::function<void()>& callback = {});
  void SortLevel();
  void GeneratorRandomLevel();
  void InitLevel();
  void CompleteLevel(const std::string& textWin);
  void LoadNewLevel();
  // Reads the template and assets of the stored current level a frame's share at a time and holds
  // them until it is created, then readies its pictures one a frame, so that a first visit costs
  // what a visited level does.
  void PrepareLevel();
  // While the loading screen shows, before the order is read: prepares, as PrepareLevel does, the
  // level the stored progress names in `order` (the one known now). Only a cache: the first level
  // is made from the order Init reads, and a wrong guess is simply not used.
  void GuessFirstLevel(const std::string& order);
  void CheckConnect();
  void CheckRate();
  void JumpToLevel(int index);
  // A developer's reload: the level on screen built again from its template as it loads now, in
  // its place, with no transition and no change of progress; its texts and the HUD's follow.
  // False with the reason when it cannot be created: the old one stays.
  bool ReloadLevel(std::string& why);

  static void Reflect(TypeBuilder<LevelManager>& t);

 protected:
  void Update() override;

 private:
  // The level for the stored index, or null with the reason.
  LevelBase* CreateLevel(int index, std::string& why);
  // Reads the template at `path` ahead and then readies its pictures, and the HUD's texts for it
  // when `withMainUI`; nothing for an empty path.
  void ReadAhead(std::string path, bool withMainUI);
  Routine ReadingAhead(std::string path, bool withMainUI);
  // Readies pictures one a frame, in place of those it readied before.
  void Ready(PictureList pictures, std::vector<TextAhead> texts = {});
  // The title a level made from the template will show.
  static std::string TitleOf(const Template& level);

  LevelTable table_;
  Ref<LevelBase> currentLevel_;
  int currentIndex_ = 0;  // the index it was created for (the stored one moves on at a win)
  std::shared_ptr<const Template> prepared_;
  RoutineHandle readying_;
  std::string wanted_;  // the template read ahead for the next level made, if any
};
