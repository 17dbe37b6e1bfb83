#include "core/LevelManager.hpp"

#include <algorithm>
#include <random>

#include "common/Timer.hpp"
#include "core/DataManager.hpp"
#include "core/GameScreens.hpp"
#include "framework/analytics/AnalyticsManager.hpp"
#include "framework/app/ConnectionProbe.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/script/StateDump.hpp"

namespace {

// The state dump's "level": the current level object's name, null before the first. Found, not
// made: a dump must not add a manager to the scene.
const bool kDumped = [] {
  StateDump::SetMember("level", []() -> nlohmann::json {
    if (!Engine::HasCurrent()) return nullptr;
    auto* levels = FindObjectOfType<LevelManager>();
    LevelBase* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) return nullptr;
    return level->gameObject().name();
  });
  return true;
}();

}  // namespace

Event<>& LevelManager::OnCompleteLevel() {
  struct Holder {
    Event<> event;
  };
  return Engine::Current().Extension<Holder>().event;
}

Event<>& LevelManager::OnLevelCreated() {
  struct Holder {
    Event<> event;
  };
  return Engine::Current().Extension<Holder>().event;
}

void LevelManager::Init(const std::string& data, const std::function<void()>& callback) {
  dataFetch = data;
  Log::Info(Log::Excerpt(dataFetch));
  if (levelTable) {
    table_ = *levelTable;
  } else {
    Log::Error("LevelManager: no level table is set; there are no levels to play");
  }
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

// The same replay order on every run for the same catalogue: the seed is its size.
void LevelManager::GeneratorRandomLevel() {
  std::mt19937 generator(static_cast<std::mt19937::result_type>(table_.levelPrefabs.size()));
  std::vector<std::pair<std::mt19937::result_type, std::string>> drawn;
  for (const std::string& name : table_.levelPrefabs) drawn.emplace_back(generator(), name);
  std::stable_sort(drawn.begin(), drawn.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  table_.RandomLevel.clear();
  for (auto& [draw, name] : drawn) table_.RandomLevel.push_back(std::move(name));
}

void LevelManager::InitLevel() {
  if (currentLevel_) Destroy(&currentLevel_->gameObject());
  currentLevel_ = {};
  std::shared_ptr<const Template> level = table_.GetLevel(DataManager::CurrentLevel());
  prepared_.reset();  // the cache answered from it, if it was this level
  GameObject* made = level ? Instantiate(level) : nullptr;
  LevelBase* base = made ? made->GetComponent<LevelBase>() : nullptr;
  if (!base) {
    if (made) Destroy(made);
    Log::Error("Something wrong =)), init level fail");
    return;
  }
  currentLevel_ = base;
  OnLevelCreated().Invoke();
  base->InitLocalized();
  base->BeginLevel();
  Korvan::AnalyticsManager::LogEventLevelStart(DataManager::CurrentLevelDisplay() + 1);
  Log::Info("Initialize level success");
  isPlay = true;
  isShowTutorial = false;
}

void LevelManager::CompleteLevel(const std::string& textWin) {
  isPlay = false;
  DataManager::SetLevelProgress(DataManager::CurrentLevel() + 1, DataManager::CurrentLevelDisplay() + 1);
  if (GameScreens* screens = GameScreens::Current()) screens->HideMainUI();
  Zevra::Common::Timer::DelayedCall(1, [textWin] {
    if (GameScreens* screens = GameScreens::Current()) screens->ShowWinPopup(textWin);
  });
  Zevra::Common::Timer::DelayedCall(kPrepareSeconds, [self = Ref<LevelManager>(this)] {
    if (self) self->PrepareLevel();
  });
  if (currentLevel_) Korvan::AnalyticsManager::LogEventLevelPassed(DataManager::CurrentLevelDisplay());
  OnCompleteLevel().Invoke();
}

void LevelManager::LoadNewLevel() {
  InitLevel();
  CheckConnect();
  CheckRate();
}

void LevelManager::PrepareLevel() {
  int index = DataManager::CurrentLevel();
  if (!table_.LevelName(index).empty()) prepared_ = table_.GetLevel(index);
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
  DataManager::SetLevelProgress(index, index);
  LoadNewLevel();
  if (GameScreens* screens = GameScreens::Current()) screens->StartLevel();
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
