#pragma once
// Keeps the screen from dimming and locking while the app runs.

#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class NeverSleep : public Behaviour {
 public:
  static void Reflect(TypeBuilder<NeverSleep>& t);

 protected:
  void Start() override;
};

}  // namespace Korvan
