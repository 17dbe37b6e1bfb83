#pragma once
// The effect templates that levels place in the scene, stored under "Vfx/", and the lifetime that
// makes a placed effect pop in, fade out and remove itself.
#include <string>

#include "platform/content/Asset.hpp"
#include "platform/content/Template.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class VfxManager {
 public:
  static constexpr const char* Star = "Star";
  static constexpr const char* Miss = "Miss";

  // The template "Vfx/<name>", or no asset and why; the caller says which level asked.
  static AssetLoad<Template> GetVfx(const std::string& name);
};

// On the root of an effect template: grows from nothing over popIn seconds, fades its sprites out
// over the last fadeOut seconds of its lifetime (game time), then destroys itself.
class VfxLifetime : public Behaviour {
 public:
  float lifetime = 0.8f;
  float popIn = 0.25f;
  float fadeOut = 0.3f;

  static void Reflect(TypeBuilder<VfxLifetime>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  Routine Live();
};
