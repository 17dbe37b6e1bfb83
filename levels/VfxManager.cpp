/*
 * Loads effect templates by short name, so "Star" resolves to the resource "Vfx/Star".
 */
#include "levels/VfxManager.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"

std::shared_ptr<const Template> VfxManager::GetVfx(const std::string& name) {
  return Resources::Load<Template>("Vfx/" + name);
}

REGISTER_COMPONENT(VfxManager)
