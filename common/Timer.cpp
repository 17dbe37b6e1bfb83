#include "common/Timer.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/runtime/StartHooks.hpp"

namespace Zevra::Common {

namespace {

struct TimerStatics {
  Ref<TimerComponent> component;
  bool isQuitting = false;
};

TimerStatics& Statics() { return Engine::Current().moduleStates().Of<TimerStatics>(); }

}  // namespace

RUN_AT_START(Timer::OnLoad);

void TimerComponent::DelayedCall(float delay, std::function<void()> action, bool forceEvenIfTargetIsInactive) {
  SetEnabled(true);
  delayedActions.push_back(
      {Time::realtimeSinceStartup() + delay, std::move(action), forceEvenIfTargetIsInactive});
}

void TimerComponent::Update() {
  float now = Time::realtimeSinceStartup();
  std::vector<size_t> due;
  for (size_t i = 0; i < delayedActions.size(); ++i)
    if (delayedActions[i].timeToExecute <= now) due.push_back(i);
  if (due.empty()) return;

  // Actions may only append while they run, so each due entry sits at its index less the
  // entries already removed before it.
  for (size_t removed = 0; removed < due.size(); ++removed) {
    auto at = delayedActions.begin() + static_cast<std::ptrdiff_t>(due[removed] - removed);
    auto action = std::move(at->action);
    delayedActions.erase(at);
    // A failure ends the pass; the entries not yet run stay for a later frame.
    if (action) action();
  }
  if (delayedActions.empty()) SetEnabled(false);
}

void Timer::OnLoad() {
  Application::quitting().Subscribe([] { Statics().isQuitting = true; });
}

bool Timer::IsQuitting() { return Statics().isQuitting; }

bool Timer::IsFirstFrame() { return Time::frameCount() < 2; }

TimerComponent* Timer::GetTimer() {
  auto& s = Statics();
  if (!s.component) s.component = FindObjectOfType<TimerComponent>();
  if (!s.component && !s.isQuitting) {
    GameObject* object = GameObject::Create("Timer");
    s.component = object->AddComponent<TimerComponent>();
    DontDestroyOnLoad(object);
  }
  return s.component.get();
}

void Timer::DelayedCall(float delay, std::function<void()> action, bool forceEvenIfObjectIsInactive) {
  if (!Engine::HasCurrent()) return;
  if (TimerComponent* timer = GetTimer())
    timer->DelayedCall(delay, std::move(action), forceEvenIfObjectIsInactive);
}

void Timer::AtEndOfFrame(std::function<void()> action, bool forceEvenIfObjectIsInactive) {
  DelayedCall(0, std::move(action), forceEvenIfObjectIsInactive);
}

WaitForSeconds Timer::GetWaitForSecondsInstruction(float seconds) { return WaitForSeconds(seconds); }

WaitForSecondsRealtime Timer::GetWaitForSecondsRealtimeInstruction(float seconds) {
  return WaitForSecondsRealtime(seconds);
}

}  // namespace Zevra::Common

// A scene may carry its timer; it has no authored fields.
REGISTER_COMPONENT(Zevra::Common::TimerComponent)
