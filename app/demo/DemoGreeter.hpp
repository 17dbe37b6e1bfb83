#pragma once
// The demo scene's host: greets in the log, counts game seconds into the store and a label, and
// counts presses of the demo button.

#include <string>

#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/ui/Text.hpp"

template <typename T>
class TypeBuilder;

class DemoGreeter : public Behaviour {
 public:
  std::string greeting = "Hello";
  Ref<Text> label;

  void CountPress();
  static void Reflect(TypeBuilder<DemoGreeter>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  Routine CountSeconds();
};
