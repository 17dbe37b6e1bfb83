#pragma once
// The loader of effect templates ("Vfx/" + name), for mechanics that show an effect.
#include <memory>
#include <string>

#include "platform/content/Template.hpp"
#include "platform/runtime/Component.hpp"

class VfxManager : public Behaviour {
 public:
  static constexpr const char* Star = "Star";

  // The template, or null after one error line.
  static std::shared_ptr<const Template> GetVfx(const std::string& name);
};
