/*
 * Runs one routine that waits, loads the next scene in the background and then lets it activate.
 */
#include "framework/app/Init.hpp"

#include "framework/app/SceneName.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/World.hpp"

namespace Korvan {

void Init::Start() { StartRoutine(Load()); }

Routine Init::Load() {
  co_await WaitForSeconds{0.5f};
  auto load = World::Current().LoadSceneAsync(SceneNameText(SceneName{1}));
  if (!load) co_return;
  // Activation is held back until progress reaches 0.9 or the load reports it is done.
  load->allowSceneActivation = false;
  while (!load->isDone() && load->progress() < 0.9f) co_await NextFrame{};
  load->allowSceneActivation = true;
}

void Init::Reflect(TypeBuilder<Init>&) {}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::Init)
