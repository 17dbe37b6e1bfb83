/*
 * Advances the clocks once per frame and exposes those of the bound TimeState to game code. Totals
 * are summed in double and narrowed to float only when read through Time.
 */
#include "platform/runtime/Time.hpp"

#include "platform/runtime/Ambient.hpp"

void TimeState::BeginFrame(double realDelta) {
  unscaledDeltaTime_ = realDelta;
  // The scale is applied here only, so a change during a frame shows from the next BeginFrame. At
  // scale 0.5 a frame of 1/60 s adds 1/120 s of game time.
  deltaTime_ = realDelta * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += realDelta;
  realtime_ += realDelta;
}

namespace {
TimeState& Now() { return Ambient<TimeState>::Get(); }
}  // namespace

float Time::deltaTime() { return Now().deltaTime(); }
float Time::unscaledDeltaTime() { return Now().unscaledDeltaTime(); }
float Time::time() { return static_cast<float>(Now().time()); }
float Time::unscaledTime() { return static_cast<float>(Now().unscaledTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Now().realtimeSinceStartup()); }
float Time::timeScale() { return Now().timeScale(); }
void Time::SetTimeScale(float scale) { Now().SetTimeScale(scale); }
long Time::frameCount() { return Now().frameCount(); }
int Time::targetFrameRate() { return Now().targetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Now().SetTargetFrameRate(fps); }
