#pragma once
// The effect templates that levels place in the scene, stored under "Vfx/".
#include <string>

#include "platform/content/Asset.hpp"
#include "platform/content/Template.hpp"

class VfxManager {
 public:
  static constexpr const char* Star = "Star";

  // The template "Vfx/<name>", or no asset and why; the caller says which level asked.
  static AssetLoad<Template> GetVfx(const std::string& name);
};
