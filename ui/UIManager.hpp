#pragma once
// Opens and closes the game's popups by class: registers the authored list by class name, gives
// each class its instance (the popup in the scene, or a live copy of its template) and hands it
// its parameters. It is what the game driver and level flow open screens through (GameScreens).

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.hpp"
#include "core/GameScreens.hpp"
#include "platform/runtime/TypeName.hpp"
#include "ui/UIPopup.hpp"

template <typename T>
class TypeBuilder;
template <typename S>
class StructBuilder;

class UIManager : public Zevra::Common::Singleton<UIManager>, public GameScreens {
 public:
  struct PopupProperty {
    Ref<UIPopup> popup;  // the popup in the scene, or its template (an inactive object)
    bool isInScene() const { return popup && popup->isInScene; }
    static void Reflect(StructBuilder<PopupProperty>& s);
  };

  std::vector<PopupProperty> popupProperties;
  std::map<std::string, PopupProperty> dictionaryPopup;
  std::vector<Ref<UIPopup>> popupContainer;

  void Init(const std::function<void()>& callback = {}) override;
  UIPopup* GetPopup(const PopupProperty& property);
  template <typename T>
  T* GetPopup() {
    auto it = dictionaryPopup.find(TypeNameOf<T>());
    return it == dictionaryPopup.end() ? nullptr : dynamic_cast<T*>(GetPopup(it->second));
  }
  template <typename T>
  T* ShowPopup(const std::vector<std::any>& parameters = {}) {
    return dynamic_cast<T*>(ShowPopup(TypeNameOf<T>(), parameters));
  }
  template <typename T>
  void HidePopup() {
    HidePopup(TypeNameOf<T>());
  }
  UIPopup* ShowPopup(const std::string& type, const std::vector<std::any>& parameters);
  void HidePopup(const std::string& type);
  void RemovePopup(UIPopup* popup);

  // The class names of the popups on screen, in the order they opened.
  std::vector<std::string> ShownPopups() const;

  // The HUD with "LEVEL <n>" and the current level's title; the tool icon of its kind.
  void ShowMainUI() override;
  void InitTool() override;
  void StartLevel() override;
  // The HUD and the tool icon.
  void HideMainUI() override;
  void ListMainUIAhead(const std::string& title, std::vector<TextAhead>& texts) override;
  void ShowSetting();
  // Also asks for an interstitial.
  void HideSetting();
  void ShowWinPopup(const std::string& textWin) override;
  void ShowTutorial() override;
  void StartTransition(float duration, std::function<void()> onCenter,
                       std::function<void()> onComplete) override;

  static void Reflect(TypeBuilder<UIManager>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
