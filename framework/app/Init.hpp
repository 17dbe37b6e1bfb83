#pragma once
// Loads the scene at build position 1 (the game scene) half a second after its scene starts.

#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class Init : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Init>& t);

 protected:
  void Start() override;

 private:
  Routine Load();
};

}  // namespace Korvan
