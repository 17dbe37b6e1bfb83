#pragma once
// The demo scene's moving part: scales its object up and back, endlessly.

#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class DemoPulse : public Behaviour {
 public:
  float scale = 1.2f;    // the scale it grows to
  float seconds = 0.5f;  // one way

  static void Reflect(TypeBuilder<DemoPulse>& t);

 protected:
  void Start() override;
};
