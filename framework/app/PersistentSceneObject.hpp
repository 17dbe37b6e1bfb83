#pragma once
// Keeps the object it sits on across scene loads.

#include "platform/runtime/Component.hpp"

namespace Korvan {

class PersistentSceneObject : public Component {
 protected:
  void Awake() override;
};

}  // namespace Korvan
