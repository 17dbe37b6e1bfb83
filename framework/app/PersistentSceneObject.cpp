/*
 * Marks the whole game object, not just this component, as soon as it awakes.
 */
#include "framework/app/PersistentSceneObject.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/World.hpp"

namespace Korvan {

void PersistentSceneObject::Awake() { DontDestroyOnLoad(&gameObject()); }

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::PersistentSceneObject)
