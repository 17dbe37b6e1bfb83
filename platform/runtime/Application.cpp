#include "platform/runtime/Application.hpp"

#include "platform/runtime/Engine.hpp"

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
  isQuitting_ = true;
  quitting.Invoke();
}

namespace {
ApplicationState& Now() { return Engine::Current().application(); }
}  // namespace

void Application::Quit() { Now().RequestQuit(); }
bool Application::isFocused() { return Now().focused(); }
const std::string& Application::version() { return Now().version; }
Event<bool>& Application::focusChanged() { return Now().focusChanged; }
Event<bool>& Application::pauseChanged() { return Now().pauseChanged; }
Event<>& Application::quitting() { return Now().quitting; }

int Screen::width() { return Now().screenWidth; }
int Screen::height() { return Now().screenHeight; }
