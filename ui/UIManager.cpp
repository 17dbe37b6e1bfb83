/*
 * Keeps one entry per popup class and sends requests to open and close popups through it. Init
 * fills dictionaryPopup from the authored list, so until it has run a lookup finds nothing.
 * ShowPopup looks up the class name, lets GetPopup pick the scene object or a live copy, and shows
 * what that popup's Init returns. popupContainer holds the copies until they close and call
 * RemovePopup. The HUD, tool, win and transition calls are short layers over this path.
 */
#include "ui/UIManager.hpp"

#include <algorithm>

#include "core/DataManager.hpp"
#include "core/LevelManager.hpp"
#include "framework/ads/Advertisements.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/script/StateDump.hpp"
#include "platform/ui/PaintAhead.hpp"
#include "ui/MainPopup.hpp"
#include "ui/SettingPopup.hpp"
#include "ui/Tool.hpp"
#include "ui/TransitionPopup.hpp"
#include "ui/WinPopup.hpp"

namespace {

// The state dump's "popups": what the player sees opened, oldest first.
const bool kDumped = [] {
  StateDump::SetMember("popups", [] {
    nlohmann::json shown = nlohmann::json::array();
    if (!Engine::HasCurrent()) return shown;
    if (auto* ui = FindObjectOfType<UIManager>())
      for (const std::string& type : ui->ShownPopups()) shown.push_back(type);
    return shown;
  });
  return true;
}();

// The level the HUD describes; null, after one warning, before the first level exists.
LevelBase* LevelOnScreen() {
  LevelBase* level = LevelManager::Instance()->CurrentLevel();
  if (!level) Log::Warning("UIManager: there is no current level; the HUD is not shown");
  return level;
}

}  // namespace

void UIManager::Awake() { GameScreens::Install(this); }

void UIManager::OnDestroy() { GameScreens::Uninstall(this); }

void UIManager::Init(const std::function<void()>& callback) {
  PictureList unready;  // painted behind the loading screen, so no popup's first show pays for them
  for (const auto& property : popupProperties) {
    if (!property.popup) {
      Log::Error("UIManager: a popup entry names no popup; skipped");
      continue;
    }
    std::string key = property.popup->Type();
    // The first entry of a class wins. Two MainPopup entries leave the first in the map; the
    // second is neither registered nor painted ahead.
    if (dictionaryPopup.count(key)) {
      Log::Warning("WARNING: Popup has duplicate");
      continue;
    }
    dictionaryPopup.emplace(key, property);
    Log::Info(key);
    ListUnready(property.popup->gameObject(), unready);
  }
  if (!unready.empty()) StartRoutine(PaintAhead(std::move(unready)));
  if (callback) callback();
}

// A template with no live copy gets one here, so even a plain lookup can create an object. Null
// comes back for an empty entry, a failed copy or a copy without a UIPopup.
UIPopup* UIManager::GetPopup(const PopupProperty& property) {
  if (!property.popup) return nullptr;
  if (property.isInScene()) return property.popup.get();
  std::string type = property.popup->Type();
  // Reusing the live copy keeps a template class to one instance at a time.
  for (auto& live : popupContainer)
    if (live && live->Type() == type) return live.get();
  GameObject& original = property.popup->gameObject();
  GameObject* copy = Instantiate(original, original.transform().parent());
  UIPopup* popup = copy ? copy->GetComponent<UIPopup>() : nullptr;
  if (popup) popupContainer.emplace_back(popup);
  return popup;
}

UIPopup* UIManager::ShowPopup(const std::string& type, const std::vector<std::any>& parameters) {
  auto it = dictionaryPopup.find(type);
  if (it == dictionaryPopup.end()) {
    Log::Warning("Cant Find Popup");
    return nullptr;
  }
  UIPopup* instance = GetPopup(it->second);
  // Init runs before Show, so the popup has its parameters before it is activated; a null from
  // Init means nothing opens.
  UIPopup* shown = instance ? instance->Init(parameters) : nullptr;
  if (shown) shown->Show();
  return shown;
}

void UIManager::HidePopup(const std::string& type) {
  auto it = dictionaryPopup.find(type);
  if (it == dictionaryPopup.end()) return;
  if (UIPopup* popup = GetPopup(it->second)) popup->Hide();
}

void UIManager::RemovePopup(UIPopup* popup) {
  // Also drops references that are already dead. Close calls this before destroying the copy, so
  // the next GetPopup makes a new one.
  std::erase_if(popupContainer, [popup](const Ref<UIPopup>& p) { return !p || p.address() == popup; });
}

// Scene popups come from the map and copies from the container. The sort uses the number taken at
// each Show: MainPopup at 1 and Tool at 2 list in that order, and showing MainPopup again gives it
// 3 and moves it last. One that is active without a Show has 0 and comes first.
std::vector<std::string> UIManager::ShownPopups() const {
  std::vector<const UIPopup*> shown;
  auto add = [&shown](const UIPopup* popup) {
    if (popup && popup->gameObject().activeInHierarchy()) shown.push_back(popup);
  };
  for (const auto& [type, property] : dictionaryPopup)
    if (property.isInScene()) add(property.popup.get());
  for (const auto& live : popupContainer) add(live.get());
  std::sort(shown.begin(), shown.end(),
            [](const UIPopup* a, const UIPopup* b) { return a->shownOrder() < b->shownOrder(); });
  std::vector<std::string> types;
  for (const UIPopup* popup : shown) types.push_back(popup->Type());
  return types;
}

namespace {
// One is added for display: a stored 0 reads "LEVEL 1".
std::string LevelLine() { return "LEVEL " + std::to_string(DataManager::CurrentLevelDisplay() + 1); }
}  // namespace

void UIManager::ShowMainUI() {
  if (LevelBase* level = LevelOnScreen()) ShowPopup<MainPopup>({LevelLine(), level->title});
}

void UIManager::ListMainUIAhead(const std::string& title, std::vector<TextAhead>& texts) {
  // The title is the caller's but the number is read now, so the text matches a later ShowMainUI
  // only if the number stays the same.
  if (MainPopup* hud = GetPopup<MainPopup>()) hud->ListAhead(LevelLine(), title, texts);
}

void UIManager::InitTool() {
  // The kind stays as authored; the tag asks the mechanic whether the finger must swipe.
  if (LevelBase* level = LevelOnScreen()) ShowPopup<Tool>({level->levelType, level->AsksForSwipe()});
}

void UIManager::StartLevel() {
  // Checked first so a missing level gives one warning, not one from each call below.
  if (!LevelOnScreen()) return;
  ShowMainUI();
  InitTool();
}

void UIManager::HideMainUI() {
  HidePopup<MainPopup>();
  // The level's kind goes with the HUD: over the win popup it only looked like a stray button.
  HidePopup<Tool>();
}

void UIManager::ShowSetting() { ShowPopup<SettingPopup>(); }

void UIManager::HideSetting() {
  HidePopup<SettingPopup>();
  Korvan::Ads::Advertisements::Instance()->ShowInterstitial({}, "", true);
}

void UIManager::ShowWinPopup(const std::string& textWin) { ShowPopup<WinPopup>({textWin}); }

void UIManager::ShowTutorial() {
  if (MainPopup* hud = GetPopup<MainPopup>())
    hud->ShowTutorial();
  else
    Log::Warning("UIManager: no MainPopup is registered; no tutorial hand");
}

void UIManager::StartTransition(float duration, std::function<void()> onCenter,
                                std::function<void()> onComplete) {
  if (TransitionPopup* cover = ShowPopup<TransitionPopup>()) {
    // Both functions are moved away here, so the return must stay: the fallback below would find
    // them in an unspecified state.
    cover->StartTransition(duration, std::move(onCenter), std::move(onComplete));
    return;
  }
  // Without a cover the change still happens, only unveiled.
  if (onCenter) onCenter();
  if (onComplete) onComplete();
}

void UIManager::PopupProperty::Reflect(StructBuilder<PopupProperty>& s) { s.Field("popup", &PopupProperty::popup); }

void UIManager::Reflect(TypeBuilder<UIManager>& t) {
  t.Field("popupProperties", &UIManager::popupProperties)
      .Method("ShowSetting", &UIManager::ShowSetting)
      .Method("HideSetting", &UIManager::HideSetting);
}

REGISTER_COMPONENT(UIManager)
