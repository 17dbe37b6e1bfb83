/*
 * Carries the application's focus, quit and link state, and the static calls through which game
 * code reaches it. Those calls keep nothing themselves: each state access goes through Now() to
 * the instance bound at that moment, and throws std::logic_error when none is bound. Quitting
 * takes two steps, since a request only sets a flag and NotifyQuitting raises the event
 * separately.
 */
#include "platform/runtime/Application.hpp"

#include <algorithm>
#include <cctype>

#include "platform/log/Log.hpp"
#include "platform/runtime/Ambient.hpp"

// The new state is stored before the events go out, so a handler that reads it sees the new value.
// The two orders mirror each other: pause wraps focus, ending before focus returns and beginning
// after it is lost.
void ApplicationState::SetFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (focused) {
    pauseChanged.Invoke(false);
    focusChanged.Invoke(true);
  } else {
    focusChanged.Invoke(false);
    pauseChanged.Invoke(true);
  }
}

void ApplicationState::NotifyQuitting() {
  if (isQuitting_) return;
  // Set before the event, so a handler that calls back in returns at once instead of recursing.
  isQuitting_ = true;
  quitting.Invoke();
}

void ApplicationState::QuitWithError(std::string reason) {
  // An empty reason gets a default text because a non-empty quitError_ is what marks the first
  // reason as taken.
  if (quitError_.empty()) quitError_ = reason.empty() ? "the game cannot go on" : std::move(reason);
  RequestQuit();
}

namespace {
ApplicationState& Now() { return Ambient<ApplicationState>::Get(); }
}  // namespace

void Application::Quit() { Now().RequestQuit(); }
void Application::QuitWithError(std::string reason) { Now().QuitWithError(std::move(reason)); }
bool Application::isFocused() { return Now().focused(); }
const std::string& Application::version() { return Now().version; }
Event<bool>& Application::focusChanged() { return Now().focusChanged; }
Event<bool>& Application::pauseChanged() { return Now().pauseChanged; }
Event<>& Application::quitting() { return Now().quitting; }

namespace {

// Query and fragment may carry tokens; the log shows the link without them, and with control
// characters masked so a link cannot forge log lines.
std::string WithoutQuery(const std::string& url) {
  std::string shown = url.substr(0, url.find_first_of("?#"));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
  return shown;
}

bool IsOpenableLink(const std::string& url) {
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  std::string::size_type colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  bool known = scheme == "http" || scheme == "https" || scheme == "market";
  return known && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
}


}  // namespace

void Application::OpenURL(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log::Error("Refused to open URL '" + WithoutQuery(url) +
               "': only http, https and market links are opened");
    return;
  }
  Log::Info("Open URL: " + WithoutQuery(url));
  // The opener gets the full link, query and fragment included; only the log is shortened.
  if (Now().openLink) Now().openLink(url);
}

int Screen::width() { return Now().screenWidth; }
int Screen::height() { return Now().screenHeight; }
SafeInsets Screen::safeInsets() { return Now().safeInsets; }
int Screen::sleepTimeout() { return Now().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { Now().sleepTimeout = value; }
bool Application::isDeveloperRun() { return Now().developer; }
