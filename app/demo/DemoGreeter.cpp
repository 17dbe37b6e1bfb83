/*
 * Keeps its counters in Prefs under fixed keys. Runs and presses are read back and raised by one,
 * so they carry on from earlier runs, while the seconds start again at 1 with each Start.
 */
#include "app/demo/DemoGreeter.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Prefs.hpp"

void DemoGreeter::Awake() { Log::Info(greeting); }

void DemoGreeter::Start() {
  Prefs::SetInt("DemoRuns", Prefs::GetInt("DemoRuns") + 1);
  StartRoutine(CountSeconds());
}

// Never finishes by itself: it waits a second, stores the count and updates the label if there is
// one.
Routine DemoGreeter::CountSeconds() {
  for (int seconds = 1;; ++seconds) {
    co_await WaitForSeconds(1);
    Prefs::SetInt("DemoSeconds", seconds);
    if (label) label->text = "Seconds: " + std::to_string(seconds);
  }
}

void DemoGreeter::CountPress() {
  int presses = Prefs::GetInt("DemoPresses") + 1;
  Prefs::SetInt("DemoPresses", presses);
  Log::Info("Demo button pressed " + std::to_string(presses) + " times");
}

void DemoGreeter::ToggleObject() {
  if (toggled) toggled->SetActive(!toggled->activeSelf());
}

// The switch says "on" but the source stores "mute", hence the negation.
void DemoGreeter::SetMusic(bool on) {
  if (music) music->mute = !on;
}

// The names are plain strings, so renaming a member in C++ does not change them.
void DemoGreeter::Reflect(TypeBuilder<DemoGreeter>& t) {
  t.Field("greeting", &DemoGreeter::greeting)
      .Field("label", &DemoGreeter::label)
      .Field("toggled", &DemoGreeter::toggled)
      .Field("music", &DemoGreeter::music);
  t.Method("CountPress", &DemoGreeter::CountPress)
      .Method("ToggleObject", &DemoGreeter::ToggleObject)
      .Method("SetMusic", &DemoGreeter::SetMusic);
}

REGISTER_COMPONENT(DemoGreeter)
