/*
 * Takes the game from launch to its first level, and from each solved level to the next. Start
 * waits a limited time for the remote level order, then readies the texts, the screens and the
 * levels in that order, behind the loading screen if there is one. A transition then reveals the
 * main UI. NextLevel swaps levels at the centre of a similar transition. Every frame, Update and
 * LateUpdate maintain the flag that tells mechanics whether the current press began on the UI.
 */
#include "core/GameManager.hpp"

#include <functional>
#include <vector>

#include "common/SoundManager.hpp"
#include "core/DataManager.hpp"
#include "core/GameScreens.hpp"
#include "core/LevelManager.hpp"
#include "core/LevelTable.hpp"
#include "core/Loading.hpp"
#include "core/LocalizeManager.hpp"
#include "core/PluginManager.hpp"
#include "framework/ads/Advertisements.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/store/DataFiles.hpp"
#include "platform/ui/CameraFit.hpp"
#include "platform/ui/UiRaycaster.hpp"

using Zevra::Common::SoundManager;

namespace {

// The flags of one running game.
struct DriverFlags {
  // Set at the press and kept until the LateUpdate of the frame with the release.
  bool isClickOnUi = false;
  // Once true, it ends the wait in StartSequence before the timeout.
  bool fetchedValue = false;
};

DriverFlags& Flags() { return Engine::Current().moduleStates().Of<DriverFlags>(); }

// StartTransition runs for twice the duration it is given: 1 s for the first level, 0.5 s between
// levels.
constexpr float kFirstTransition = 0.5f;
constexpr float kNextTransition = 0.25f;

}  // namespace

bool GameManager::IsClickOnUi() { return Flags().isClickOnUi; }
void GameManager::SetIsClickOnUi(bool value) { Flags().isClickOnUi = value; }
bool GameManager::fetchedValue() { return Flags().fetchedValue; }
void GameManager::SetfetchedValue(bool value) { Flags().fetchedValue = value; }

void GameManager::Awake() {
  Time::SetTargetFrameRate(60);
  Input::SetMultiTouchEnabled(false);
  // The play area stays in view whatever the screen's shape.
  if (Camera* camera = Camera::main())
    if (auto* fit = camera->GetComponent<CameraFit>()) {
      fit->area = Bounds;
      fit->Fit();
    }
}

void GameManager::Start() { StartRoutine(StartSequence()); }

Routine GameManager::StartSequence() {
  Log::Info("Version: " + Application::version());
  // A missing template and a template without a Loading component both leave loading_ null, and
  // the start copes with either.
  if (auto screen = Resources::Load<Template>("Loading")) {
    GameObject* made = Instantiate(screen);
    loading_ = made->GetComponent<Loading>();
  }
  if (!loading_)
    Log::Error("GameManager: no loading screen ('Loading' is missing or has no Loading component); "
               "the start runs without one");

  // Measured in real time, so a changed game time scale does not stretch the wait. Beginning at
  // 1.2 s with a timeout of 5, it gives up at 6.2 s.
  double deadline = Time::realtimeSinceStartup() + fetchTimeout;
  co_await WaitUntil([deadline] { return fetchedValue() || Time::realtimeSinceStartup() >= deadline; });
  if (!fetchedValue())
    Log::Warning("The remote level order has not arrived within " + std::to_string(int(fetchTimeout)) +
                 " s; starting with the cached order");

  // The steps run later, from timers: they hold the driver weakly.
  Ref<GameManager> self(this);
  // The order matters: the level step comes last, after the texts and screens are set up. It calls
  // GetDataLevel when it runs, not here, so a remote order that arrives during loading is still
  // used.
  std::vector<std::function<void()>> steps{
      [] { LocalizeManager::Instance()->Init(); },
      [] {
        if (GameScreens* screens = GameScreens::Current()) screens->Init([] {});
      },
      [self] {
        if (self) LevelManager::Instance()->Init(self->GetDataLevel(), [] {});
      }};
  auto onComplete = [self] {
    GameScreens* screens = GameScreens::Current();
    if (!self || !screens) return;
    screens->ShowMainUI();
    screens->InitTool();
    // The transition callback holds its own weak reference to the loading screen and needs no
    // driver. Without a loading screen it is null and nothing is destroyed.
    Ref<Loading> screen = self->loading_;
    screens->StartTransition(
        kFirstTransition,
        [screen] {
          if (screen) Destroy(&screen->gameObject());
        },
        [] {
          SoundManager::Instance()->Init();
          // The flag is persisted, so later starts leave here without the tutorial.
          if (DataManager::IsDoneTutorials()) return;
          if (GameScreens* s = GameScreens::Current()) s->ShowTutorial();
          DataManager::SetIsDoneTutorials(true);
        });
  };
  if (!loading_) {
    // No screen to wait behind: the steps run at once.
    for (auto& step : steps) step();
    onComplete();
    co_return;
  }
  // Its template is read and its pictures readied while the screen shows, so the step that makes
  // it has less to do; the order that step reads decides.
  LevelManager::Instance()->GuessFirstLevel(OrderKnownNow());
  // Appended, so that anything already in the loading screen's sequence keeps its place ahead of
  // these steps.
  loading_->sequence.insert(loading_->sequence.end(), steps.begin(), steps.end());
  loading_->Invoke({0.25f, 1.75f, 1.0f}, onComplete);
}

void GameManager::NextLevel() {
  SoundManager::Instance()->StopSound();
  GameScreens* screens = GameScreens::Current();
  if (!screens) return;
  screens->StartTransition(
      kNextTransition,
      [] {
        // The level is loaded before the HUD is refreshed, because the HUD shows the current
        // level's number and title and the tool of its kind.
        LevelManager::Instance()->LoadNewLevel();
        // Asked for again rather than captured: this runs later, when the popup manager may have
        // been uninstalled.
        if (GameScreens* s = GameScreens::Current()) {
          s->ShowMainUI();
          s->InitTool();
        }
        Korvan::Ads::Advertisements::Instance()->ShowBanner(Korvan::Ads::BannerPosition::BOTTOM,
                                                            Korvan::Ads::BannerType::SmartBanner);
      },
      {});
}

// Only hits on kUiLayer count; anything else the raycast returns does not make the press a UI
// press.
bool GameManager::IsPointerOverUIElement() const {
  Vector3 pointer = Input::mousePosition();
  for (const UiHit& hit : UiRaycaster::RaycastAll(Vector2{pointer.x, pointer.y}))
    if (hit.layer == kUiLayer) return true;
  return false;
}

std::string GameManager::OrderKnownNow() {
  std::string remote = PluginManager::GetLevelRemote();
  if (!remote.empty()) return remote;
  // A missing file gives an empty string. The text is not parsed here, so the caller must be ready
  // for one that holds no order.
  return Engine::Current().files().ReadAllText(kLevelSortFile).value_or("");
}

// The remote order wins and is returned as it came; only the cached file is parsed. One that fails
// is moved aside, so the next call finds no file instead of failing on it again. An empty result
// means that no order is available.
std::string GameManager::GetDataLevel() const {
  std::string remote = PluginManager::GetLevelRemote();
  if (!remote.empty()) return remote;
  DataFiles& files = Engine::Current().files();
  std::optional<std::string> cached = files.ReadAllText(kLevelSortFile);
  if (!cached) return "";
  if (!LevelTable::LevelData::Parse(*cached)) {  // only ever written with an order that parsed
    files.MoveAside(kLevelSortFile, "does not hold a level order");
    return "";
  }
  return *cached;
}

void GameManager::Update() {
  // Decided once, at the press: dragging onto or off the UI afterwards does not change it. The
  // early execution order lets mechanics read the new value in the same frame.
  if (Input::GetMouseButtonDown(0)) SetIsClickOnUi(IsPointerOverUIElement());
}

// Cleared after the mechanics ran: the release of a press that began on the UI belongs to the UI
// too (a tap on the hint button is no wrong guess in a find level).
void GameManager::LateUpdate() {
  if (Input::GetMouseButtonUp(0)) SetIsClickOnUi(false);
}

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
  t.Field("Bounds", &GameManager::Bounds)
      .Field("eraserSound", &GameManager::eraserSound)
      .Field("fetchTimeout", &GameManager::fetchTimeout)
      .Method("NextLevel", &GameManager::NextLevel);
}

REGISTER_COMPONENT(GameManager)
