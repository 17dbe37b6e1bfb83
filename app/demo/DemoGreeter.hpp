#pragma once
// The demo scene's host: greets in the log, counts game seconds into the store and a label,
// counts presses of the demo button and shows or hides an object with it, and switches the music.

#include <string>

#include "platform/audio/AudioSource.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/ui/Text.hpp"

template <typename T>
class TypeBuilder;

class DemoGreeter : public Behaviour {
 public:
  std::string greeting = "Hello";
  Ref<Text> label;
  Ref<GameObject> toggled;
  Ref<AudioSource> music;

  void CountPress();
  void ToggleObject();
  void SetMusic(bool on);
  static void Reflect(TypeBuilder<DemoGreeter>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  Routine CountSeconds();
};
