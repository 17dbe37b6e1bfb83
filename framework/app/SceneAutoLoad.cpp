/*
 * Start arms a one-shot timer; when it fires, the loaded scenes are searched for the wanted one
 * and LoadScene runs. LoadScene is also exposed as a method through Reflect, and relies on
 * isLoaded to refuse a repeat unless allowReload is set. With setActiveAfterLoad it hands the
 * operation to Activation, which steers it frame by frame until it is done.
 */
#include "framework/app/SceneAutoLoad.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/runtime/World.hpp"

namespace Korvan {

namespace {

constexpr float kExtraDelay = 0.15f;
constexpr float kReady = 0.9f;  // a held load stops there

}  // namespace

void SceneAutoLoad::Start() {
  Ref<SceneAutoLoad> self(this);
  Observable::Timer(delayLoadingTime + kExtraDelay)
      .Subscribe([self](long) {
        // A Ref reads false once its component is destroyed, so a late tick touches nothing.
        if (!self) return;
        std::string wanted = SceneNameText(self->sceneNameToLoad);
        for (const Scene& scene : World::Current().loadedScenes())
          if (scene.name == wanted) self->isLoaded = true;
        self->LoadScene();
      })
      .AddTo(*this);
}

void SceneAutoLoad::LoadScene() {
  if (isLoaded && !allowReload) return;
  World& world = World::Current();
  std::string name = SceneNameText(sceneNameToLoad);
  // Asked first: a scene that cannot load leaves the current one as it is.
  std::shared_ptr<SceneLoadOperation> load = world.LoadSceneAsync(name);
  if (!load) return;
  if (isLoaded && autoUnload)
    for (const Scene& scene : world.loadedScenes())
      if (scene.name == name) world.UnloadSceneAsync(scene);
  // Set when the load is requested, not when it finishes, so a second call meanwhile is already a
  // reload.
  isLoaded = true;
  if (setActiveAfterLoad) StartRoutine(Activation(std::move(load)));
}

Routine SceneAutoLoad::Activation(std::shared_ptr<SceneLoadOperation> load) {
  float loadedTime = 0;
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    // With minLoadingTime 6, a load ready after 2 s is held until loadedTime reaches 6;
    // skipMinLoadingTime releases it at 2 s.
    if (load->progress() >= kReady && (loadedTime >= minLoadingTime || skipMinLoadingTime)) {
      load->allowSceneActivation = true;
      onLoadSuccess.Invoke();
    }
    loadedTime += Time::deltaTime();
    // Measures time, not the load: 3 s of 6 reports 0.5 whatever load->progress() says.
    onLoadingProgress.Invoke(loadedTime / minLoadingTime);
    co_await NextFrame{};
  }
}

void SceneAutoLoad::Reflect(TypeBuilder<SceneAutoLoad>& t) {
  t.Field("sceneNameToLoad", &SceneAutoLoad::sceneNameToLoad)
      .Field("minLoadingTime", &SceneAutoLoad::minLoadingTime)
      .Field("delayLoadingTime", &SceneAutoLoad::delayLoadingTime)
      .Field("skipMinLoadingTime", &SceneAutoLoad::skipMinLoadingTime)
      .Field("allowReload", &SceneAutoLoad::allowReload)
      .Field("setActiveAfterLoad", &SceneAutoLoad::setActiveAfterLoad)
      .Field("autoUnload", &SceneAutoLoad::autoUnload)
      .Field("onLoadingProgress", &SceneAutoLoad::onLoadingProgress)
      .Field("onLoadSuccess", &SceneAutoLoad::onLoadSuccess)
      .Method("LoadScene", &SceneAutoLoad::LoadScene);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::SceneAutoLoad)
