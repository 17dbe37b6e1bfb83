#pragma once
// Turns the real time a frame of the window or the page took into whole game frames of 1/60 s,
// so the game sees the same frame times as a headless run. When drawing is slow it catches up
// with a few frames at most and lets the rest go (the game then runs slower rather than jumping
// ahead).

class FixedSteps {
 public:
  static constexpr int kMostPerFrame = 4;

  // How many game frames to run for `realSeconds` more of real time.
  int Due(double realSeconds);

 private:
  double owed_ = 0;  // real time not yet given to a frame
};
