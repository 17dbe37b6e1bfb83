#pragma once
// The mark a touch on nothing leaves where the finger landed (the effect "Vfx/Miss": a red ring
// that pops and fades), so a wrong touch is seen on a device without a vibration motor too.
#include <memory>

#include "platform/content/Template.hpp"
#include "platform/math/Vector.hpp"

class Component;

class MissMark {
 public:
  // Loads the effect once the level begins; one error line names the level when it is missing.
  void Load(const Component& level);
  void Show(Vector3 world) const;

 private:
  std::shared_ptr<const Template> vfx_;
};
