/*
 * Routes the back key to the open popups or the scene, and remembers which scene led to which.
 * Popups enter and leave a stack held per running game, and the key acts on its last live entry.
 * For the history, OnDestroy notes the scene being left and the sceneLoaded handler consumes that
 * note, so the old scene must be torn down before the new one reports loaded.
 */
#include "framework/app/BaseScene.hpp"

#include <algorithm>

#include "framework/app/BackObj.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/runtime/StartHooks.hpp"
#include "platform/store/Prefs.hpp"

namespace Korvan {

namespace {

// The back stack and the scene history of one running game.
struct SceneState {
  std::vector<Ref<BackObj>> backObjs;
  std::function<void()> actionStackEmty;
  std::string leftScene;   // a scene with a BaseScene that is being left
  bool goingBack = false;  // the load under way is LoadPrevScene's
};

SceneState& State() { return Engine::Current().moduleStates().Of<SceneState>(); }

void RecordSceneChanges() {
  Engine::Current().world().sceneLoaded.Subscribe([](const Scene& scene) {
    SceneState& state = State();
    std::string left = std::exchange(state.leftScene, {});
    // Going from Menu to Level stores "PrevOfLevel" = "Menu"; reloading the same scene stores
    // nothing. Without the goingBack test, returning would also store "PrevOfMenu" = "Level", and
    // going back would bounce between the two instead of ending.
    if (!left.empty() && left != scene.name && !state.goingBack)
      Prefs::SetString(BaseScene::keyScene + scene.name, left);
    state.goingBack = false;
  });
}

RUN_AT_START(RecordSceneChanges);

}  // namespace

void BaseScene::Start() { LogStart(); }

void BaseScene::OnEnable() { LogStart(); }

void BaseScene::LogStart() const {
  Log::Info("Start Scene : <color=yellow>" + gameObject().name() + "</color>");
}

void BaseScene::Update() {
  if (!isLockEscape && Input::GetKeyUp(KeyCode::Escape)) ProcessBackBtn();
}

void BaseScene::ProcessBackBtn() {
  std::vector<BackObj*> open = backObjs();
  if (open.empty()) {
    OnBaseBack();
    return;
  }
  // A topmost popup that disallows back swallows the key: nothing beneath it closes and the
  // scene's own action does not run.
  if (open.back()->allowBack) open.back()->DoOff();
}

// Cleared directly rather than through Remove, so the stack-empty action does not run when the
// scene goes away.
void BaseScene::OnDisable() { State().backObjs.clear(); }

void BaseScene::OnDestroy() {
  SceneState& state = State();
  state.backObjs.clear();
  // The action belongs to the scene being left; kept, it would run when the next scene's stack
  // empties.
  state.actionStackEmty = nullptr;
  state.leftScene = World::Current().activeScene().name;
}

void BaseScene::AddNewBackObj(BackObj* backObj) { State().backObjs.emplace_back(backObj); }

void BaseScene::Remove() {
  auto& stack = State().backObjs;
  if (stack.empty()) return;
  stack.pop_back();
  if (stack.empty()) OnStackEmpty();
}

bool BaseScene::Remove(const BackObj* backObj) {
  auto& stack = State().backObjs;
  // Searched from the top, so if a popup was added twice its latest entry goes first.
  auto it = std::find_if(stack.rbegin(), stack.rend(),
                         [backObj](const Ref<BackObj>& entry) { return entry.address() == backObj; });
  if (it == stack.rend()) return false;
  // A reverse iterator's base is one element past it: for a match at index 1, it.base() is index 2
  // and next(it).base() is index 1, the one to erase.
  stack.erase(std::next(it).base());
  if (stack.empty()) OnStackEmpty();
  return true;
}

void BaseScene::OnStackEmpty() {
  if (auto& action = State().actionStackEmty) action();
}

std::function<void()>& BaseScene::actionStackEmty() { return State().actionStackEmty; }

std::vector<BackObj*> BaseScene::backObjs() {
  std::vector<BackObj*> open;
  for (auto& entry : State().backObjs)
    if (entry) open.push_back(entry.get());
  return open;
}

std::string BaseScene::PrevScene() const {
  return Prefs::GetString(keyScene + World::Current().activeScene().name, "");
}

void BaseScene::LoadPrevScene() {
  std::string previous = PrevScene();
  if (previous.empty()) {
    Application::Quit();
    return;
  }
  // The flag is set only for an accepted load; otherwise it would linger and keep the next
  // ordinary scene change from being stored.
  if (World::Current().LoadSceneAsync(previous)) State().goingBack = true;
}

void BaseScene::Reflect(TypeBuilder<BaseScene>& t) {
  t.Field("isLockEscape", &BaseScene::isLockEscape)
      .Method("ProcessBackBtn", &BaseScene::ProcessBackBtn)
      .Method("LoadPrevScene", &BaseScene::LoadPrevScene);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::BaseScene)
