#pragma once
// What the game driver and level flow open on screen. The popups are a layer above (ui/); its
// popup manager installs itself here when it wakes, so this layer never names a popup class.
#include <functional>
#include <string>
#include <vector>

struct TextAhead;

class GameScreens {
 public:
  virtual ~GameScreens() = default;

  // Null (with one warning per call) when the scene has no popup manager.
  static GameScreens* Current();
  static void Install(GameScreens* screens);
  static void Uninstall(GameScreens* screens);

  // Registers the popups.
  virtual void Init(const std::function<void()>& callback) = 0;
  // The HUD with the current level's number and title, and the tool icon of its kind.
  virtual void ShowMainUI() = 0;
  virtual void InitTool() = 0;
  virtual void StartLevel() = 0;
  virtual void HideMainUI() = 0;
  // The HUD's labels as they will show the next level's number and `title`, to ready ahead.
  virtual void ListMainUIAhead(const std::string& title, std::vector<TextAhead>& texts) = 0;
  virtual void ShowWinPopup(const std::string& textWin) = 0;
  // The hand pointing at the hint button.
  virtual void ShowTutorial() = 0;
  // Opens the transition cover and runs one transition of 2 x `duration`.
  virtual void StartTransition(float duration, std::function<void()> onCenter,
                               std::function<void()> onComplete) = 0;
};
