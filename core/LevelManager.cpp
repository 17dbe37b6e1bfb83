#include "core/LevelManager.hpp"

#include <algorithm>
#include <random>
#include <set>

#include "common/Timer.hpp"
#include "core/DataManager.hpp"
#include "core/GameScreens.hpp"
#include "core/LocalizeManager.hpp"
#include "framework/analytics/AnalyticsManager.hpp"
#include "framework/startup/ConnectionProbe.hpp"
#include "platform/content/Authored.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/script/StateDump.hpp"

namespace {

// The state dump's "level": the current level object's name, null before the first. Found, not
// made: a dump must not add a manager to the scene.
const bool kDumped = [] {
  // This runs during static initialisation, before there is an engine to ask, so the engine is
  // looked up only when a dump is made.
  StateDump::SetMember("level", []() -> nlohmann::json {
    if (!Engine::HasCurrent()) return nullptr;
    auto* levels = FindObjectOfType<LevelManager>();
    LevelBase* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) return nullptr;
    return level->gameObject().name();
  });
  return true;
}();

// The same replay order on every run for the same catalogue: the seed is its size.
void DrawReplayOrder(LevelTable& table) {
  std::mt19937 generator(static_cast<std::mt19937::result_type>(table.levelPrefabs.size()));
  std::vector<std::pair<std::mt19937::result_type, std::string>> drawn;
  for (const std::string& name : table.levelPrefabs) drawn.emplace_back(generator(), name);
  std::stable_sort(drawn.begin(), drawn.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  table.RandomLevel.clear();
  for (auto& [draw, name] : drawn) table.RandomLevel.push_back(std::move(name));
}

}  // namespace

Event<>& LevelManager::OnCompleteLevel() {
  struct Holder {
    Event<> event;
  };
  return Engine::Current().moduleStates().Of<Holder>().event;
}

Event<>& LevelManager::OnLevelCreated() {
  struct Holder {
    Event<> event;
  };
  return Engine::Current().moduleStates().Of<Holder>().event;
}

void LevelManager::Init(const std::string& data, const std::function<void()>& callback) {
  dataFetch = data;
  Log::Info(Log::Excerpt(dataFetch));
  AssetLoad<LevelTable> catalogue = Resources::TryLoad<LevelTable>(levelTable);
  if (!catalogue.asset) {
    Application::QuitWithError("cannot start: there are no levels to play: " + catalogue.error);
    return;
  }
  table_ = *catalogue.asset;
  SortLevel();
  GeneratorRandomLevel();
  InitLevel();
  if (callback) callback();
}

void LevelManager::SortLevel() {
  if (dataFetch.empty()) return;
  std::optional<LevelTable::LevelData> order = LevelTable::LevelData::Parse(dataFetch);
  if (!order) return;  // the parser said why; the catalogue keeps its order
  DataManager::SetReportChangeConfig(order->changeNumber);
  table_.Sort(order->CommaForm());
}

void LevelManager::GeneratorRandomLevel() { DrawReplayOrder(table_); }

// A level that cannot be created is skipped for the next one in the level order that can. The
// stored index moves to the level shown, so that its win goes on from there; the shown number
// stays, as the skipped level was never passed. When none can be, the game ends.
void LevelManager::InitLevel() {
  bool starting = !currentLevel_;
  if (currentLevel_) Destroy(&currentLevel_->gameObject());
  currentLevel_ = {};
  int wanted = DataManager::CurrentLevel();
  // Any 2n indices in a row name every level of a catalogue of n (n in it, n in the replay order).
  const size_t span = 2 * table_.levelPrefabs.size();
  size_t distinct = 0;  // counted once a level fails
  std::set<std::string> broken;
  std::vector<std::string> skipped;  // "Level 3: why", in the order tried
  LevelBase* base = nullptr;
  int index = wanted;
  for (size_t tried = 0; tried < span && (!distinct || broken.size() < distinct); ++tried) {
    index = wanted + static_cast<int>(tried);
    std::string name = table_.LevelName(index);
    if (broken.count(name)) continue;
    std::string why;
    base = CreateLevel(index, why);
    if (base) break;
    broken.insert(name);
    skipped.push_back(name + ": " + why);
    if (!distinct) distinct = std::set<std::string>(table_.levelPrefabs.begin(), table_.levelPrefabs.end()).size();
  }
  prepared_.reset();  // the cache answered from it, if it was this level
  wanted_.clear();     // a read ahead still going on is for a level made or given up now
  if (!base) {
    std::string reason = skipped.empty() ? "the catalogue is empty" : skipped.front();
    if (skipped.size() > 1) reason += " (and " + std::to_string(skipped.size() - 1) + " more)";
    Application::QuitWithError(std::string(starting ? "cannot start" : "cannot go on") +
                               ": no level of the catalogue can be created: " + reason);
    return;
  }
  std::string shown = table_.LevelName(index);
  for (const std::string& skip : skipped)
    Log::Error("Something wrong =)), init level fail: " + skip + "; " + shown + " is played in its place");
  if (index != wanted) DataManager::SetCurrentLevel(index);
  currentLevel_ = base;
  currentIndex_ = index;
  OnLevelCreated().Invoke();
  base->InitLocalized();
  base->BeginLevel();
  Korvan::AnalyticsManager::LogEventLevelStart(DataManager::CurrentLevelDisplay() + 1);
  Log::Info("Initialize level success");
  isPlay = true;
  isShowTutorial = false;
  // What its first frame does not draw (its hidden parts, pictures its hooks made) is readied
  // behind the loading screen or while it is played.
  PictureList pictures;
  ListUnready(base->gameObject(), pictures);
  Ready(std::move(pictures));
}

void LevelManager::Ready(PictureList pictures, std::vector<TextAhead> texts) {
  StopRoutine(readying_);  // what it readied is for a level that is made or given up now
  readying_ = StartRoutine(PaintAhead(std::move(pictures), std::move(texts)));
}

LevelBase* LevelManager::CreateLevel(int index, std::string& why) {
  AssetLoad<Template> level = table_.GetLevel(index);
  if (!level.asset) {
    why = level.error;
    return nullptr;
  }
  GameObject* made = Instantiate(level.asset);
  LevelBase* base = made ? made->GetComponent<LevelBase>() : nullptr;
  if (!base) {
    if (made) Destroy(made);
    why = "the template has no level component";
  }
  return base;
}

void LevelManager::CompleteLevel(const std::string& textWin) {
  isPlay = false;
  // Advanced before the timers are set, because PrepareLevel reads CurrentLevel and must find the
  // next level there.
  DataManager::SetLevelProgress(DataManager::CurrentLevel() + 1, DataManager::CurrentLevelDisplay() + 1);
  if (GameScreens* screens = GameScreens::Current()) screens->HideMainUI();
  Zevra::Common::Timer::DelayedCall(1, [textWin] {
    if (GameScreens* screens = GameScreens::Current()) screens->ShowWinPopup(textWin);
  });
  Zevra::Common::Timer::DelayedCall(kPrepareSeconds, [self = Ref<LevelManager>(this)] {
    if (self) self->PrepareLevel();
  });
  // The display count has just gone up, so it needs no + 1 here. A level started at count 6 logs
  // start 7, and its win, with the count now 7, logs passed 7.
  if (currentLevel_) Korvan::AnalyticsManager::LogEventLevelPassed(DataManager::CurrentLevelDisplay());
  OnCompleteLevel().Invoke();
}

void LevelManager::LoadNewLevel() {
  InitLevel();
  CheckConnect();
  CheckRate();
}

void LevelManager::PrepareLevel() { ReadAhead(table_.LevelPath(DataManager::CurrentLevel()), true); }

void LevelManager::ReadAhead(std::string path, bool withMainUI) {
  wanted_ = path;
  if (!path.empty()) StartRoutine(ReadingAhead(std::move(path), withMainUI));
}

// A frame's share of the template at a time, then its pictures (and the HUD's texts for it) one a
// frame, so that its first frame draws as any later one does.
Routine LevelManager::ReadingAhead(std::string path, bool withMainUI) {
  while (!Resources::ReadTemplateAhead(path)) co_await NextFrame{};
  if (path != wanted_) co_return;  // made meanwhile, or another is wanted now: it stays cached
  prepared_ = Resources::TryLoad<Template>(path).asset;  // a broken one is said by InitLevel
  if (!prepared_) co_return;
  PictureList pictures;
  ListUnready(prepared_->tree(), pictures);
  std::vector<TextAhead> texts;
  if (GameScreens* screens = withMainUI ? GameScreens::Current() : nullptr)
    screens->ListMainUIAhead(TitleOf(*prepared_), texts);
  Ready(std::move(pictures), std::move(texts));
}

std::string LevelManager::TitleOf(const Template& level) {
  const PreparedTree& tree = level.tree();
  if (tree.roots.empty()) return {};
  const PreparedNode& root = tree.nodes[static_cast<size_t>(tree.roots[0])];
  // As the level's InitLocalized finds it: the texts' row for its name, else its own.
  std::optional<LocalizeManager::LevelData> row;
  LocalizeManager::Instance()->GetDataLevel(root.name, row);
  if (row) return row->title;
  std::vector<GameObject*> noObjects(tree.nodes.size(), nullptr);
  InstanceBinding none(noObjects);
  for (const PreparedComponent& component : root.components)
    if (auto authored = Authored<LevelBase>(component, none)) return authored->title;
  return {};
}

void LevelManager::GuessFirstLevel(const std::string& order) {
  AssetLoad<LevelTable> catalogue = Resources::TryLoad<LevelTable>(levelTable);
  if (!catalogue.asset) return;  // Init says why
  LevelTable guess = *catalogue.asset;
  LevelTable::Remarks unsaid;  // the real read says them
  if (std::optional<LevelTable::LevelData> parsed = LevelTable::LevelData::Parse(order, unsaid))
    guess.Sort(parsed->CommaForm(), unsaid);
  DrawReplayOrder(guess);
  ReadAhead(guess.LevelPath(DataManager::CurrentLevel()), false);
}

void LevelManager::CheckConnect() { Korvan::ConnectionProbe::Instance()->CheckAndReport(); }

void LevelManager::CheckRate() {
  if (DataManager::IsRated()) return;  // asked and answered
  int shown = DataManager::CurrentLevelDisplay();
  if (DataManager::RateIndex() >= shown) return;
  if (std::find(levelRate.begin(), levelRate.end(), shown + 1) == levelRate.end()) return;
  DataManager::SetRateIndex(shown);
  if (auto popup = Resources::Load<Template>(kRatePopupPath)) Instantiate(popup);
}

void LevelManager::JumpToLevel(int index) {
  // Both counts start from 0, so index 9 is the tenth level and is logged as 10.
  DataManager::SetLevelProgress(index, index);
  LoadNewLevel();
  if (GameScreens* screens = GameScreens::Current()) screens->StartLevel();
}

bool LevelManager::ReloadLevel(std::string& why) {
  if (!currentLevel_) {
    why = "no level is on screen";
    return false;
  }
  LevelBase* fresh = CreateLevel(currentIndex_, why);
  if (!fresh) return false;
  Destroy(&currentLevel_->gameObject());
  currentLevel_ = fresh;
  OnLevelCreated().Invoke();
  fresh->InitLocalized();
  fresh->BeginLevel();
  // After a win the HUD is away under the win popup and stays so.
  if (GameScreens* screens = GameScreens::Current(); screens && isPlay) screens->StartLevel();
  return true;
}

void LevelManager::Update() {
  if (!isPlay) {
    timePlay = 0;
    return;
  }
  if (isShowTutorial) return;
  if (timePlay > kIdleTutorialSeconds) {
    timePlay = 0;
    if (GameScreens* screens = GameScreens::Current()) screens->ShowTutorial();
    // The hand is offered once per level; InitLevel clears the flag for the next one.
    isShowTutorial = true;
    return;
  }
  timePlay += Time::deltaTime();
}

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
  t.Field("levelTable", &LevelManager::levelTable)
      .Field("levelRate", &LevelManager::levelRate)
      .Method("JumpToLevel", &LevelManager::JumpToLevel);
}

REGISTER_COMPONENT(LevelManager)
