#pragma once
// The application as game code sees it: focus and pause notifications, quitting, screen size,
// the screen's sleep timeout, opening links, and whether this is a developer run.

#include <functional>
#include <string>

#include "platform/runtime/Event.hpp"

// How far in from each edge of the screen the part that nothing covers begins (a notch, rounded
// corners, the home indicator), in pixels.
struct SafeInsets {
  int top = 0, bottom = 0, left = 0, right = 0;
  bool operator==(const SafeInsets&) const = default;
};

class ApplicationState {
 public:
  Event<bool> focusChanged;  // true: the app has the focus again
  Event<bool> pauseChanged;  // true: the app went to the background
  Event<> quitting;

  // Focus off also pauses; focus on resumes. Raises the events only on a change.
  void SetFocus(bool focused);
  bool focused() const { return focused_; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The game cannot go on (nothing to play): the run ends, and the program exits with status 1
  // and this reason as its last line. The first reason stands.
  void QuitWithError(std::string reason);
  const std::string& quitError() const { return quitError_; }
  // Raises `quitting` once.
  void NotifyQuitting();
  bool isQuitting() const { return isQuitting_; }

  std::string version = "0.1.0";
  int screenWidth = 1080;
  int screenHeight = 1920;
  SafeInsets safeInsets;
  int sleepTimeout = -2;   // SleepTimeout::SystemSetting
  bool developer = false;  // the developer tools are on (riddlet --developer)
  // Shows a checked link to the player; set by a backend that can (the window, the page).
  // Without one a link is only logged, as in headless runs.
  std::function<void(const std::string&)> openLink;

 private:
  bool focused_ = true;
  bool quitRequested_ = false;
  bool isQuitting_ = false;
  std::string quitError_;
};

class Application {
 public:
  static void Quit();
  static void QuitWithError(std::string reason);
  static bool isFocused();
  static const std::string& version();
  static Event<bool>& focusChanged();
  static Event<bool>& pauseChanged();
  static Event<>& quitting();
  // Hands an http, https or market link to the backend's opener; any other scheme is refused
  // with one error line.
  static void OpenURL(const std::string& url);
  // A developer run (riddlet --developer): the developer tools may show.
  static bool isDeveloperRun();
};

// Values of Screen::sleepTimeout other than a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  static int width();
  static int height();
  // The insets of the safe area; none on a desktop.
  static SafeInsets safeInsets();
  // The window keeps the screen saver away while it is NeverSleep.
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
};
