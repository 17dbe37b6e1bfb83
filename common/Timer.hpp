#pragma once
// Delayed calls on real time, run by one hidden timer component once per frame in the order in
// which they were scheduled.

#include <functional>
#include <vector>

#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"

namespace Zevra::Common {

struct DelayedAction {
  float timeToExecute;  // seconds of real time since the start
  std::function<void()> action;
  bool forceEvenIfTargetIsInactive;  // kept with the entry; due entries run whatever its value
};

// The record the authoring editor's timer keeps; the running game has no use for it.
struct DelayedEditorAction {
  DelayedEditorAction(double timeToExecute, std::function<void()> action, bool forceEvenIfTargetIsGone)
      : TimeToExecute(timeToExecute), Action(std::move(action)), ForceEvenIfTargetIsGone(forceEvenIfTargetIsGone) {}
  double TimeToExecute;
  std::function<void()> Action;
  bool ForceEvenIfTargetIsGone;
};

class TimerComponent : public Behaviour {
 public:
  std::vector<DelayedAction> delayedActions;

  void DelayedCall(float delay, std::function<void()> action, bool forceEvenIfTargetIsInactive);

 protected:
  void Update() override;
};

class Timer {
 public:
  static void DelayedCall(float delay, std::function<void()> action, bool forceEvenIfObjectIsInactive = false);
  static void AtEndOfFrame(std::function<void()> action, bool forceEvenIfObjectIsInactive = false);
  // Runs when each engine starts: a new run, not yet quitting, listening for the quit notification.
  static void OnLoad();
  static bool IsQuitting();
  static bool IsFirstFrame();
  static WaitForSeconds GetWaitForSecondsInstruction(float seconds);
  static WaitForSecondsRealtime GetWaitForSecondsRealtimeInstruction(float seconds);

 private:
  static TimerComponent* GetTimer();
};

}  // namespace Zevra::Common
