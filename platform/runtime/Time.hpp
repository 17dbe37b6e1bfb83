#pragma once
// Frame time. Game time runs at the time scale (0 while a full-screen advert or the consent dialog
// is up); unscaled and real time do not. Every frame lasts exactly 1/60 s, in the window too: the
// game never sees how fast the machine runs.

class TimeState {
 public:
  // Starts a frame that lasted `realDelta` seconds of real time.
  void BeginFrame(double realDelta);
  void EndFrame() { ++frameCount_; }

  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Frames completed before the current one: 0 during the first frame.
  long frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  double deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, realtime_ = 0;
  float timeScale_ = 1;
  long frameCount_ = 0;
  int targetFrameRate_ = -1;
};

// The current engine's time, as game code reads it.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};
