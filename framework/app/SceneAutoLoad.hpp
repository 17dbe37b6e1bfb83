#pragma once
// Loads a named scene a moment after its own scene starts; with `setActiveAfterLoad` it holds the
// switch until `minLoadingTime` has passed (or the scene is ready, with `skipMinLoadingTime`),
// reporting progress every frame.

#include <memory>

#include "framework/app/SceneName.hpp"
#include "platform/content/AuthoredEvent.hpp"
#include "platform/reactive/Observable.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"

class SceneLoadOperation;
template <typename T>
class TypeBuilder;

namespace Korvan {

class SceneAutoLoad : public Behaviour {
 public:
  SceneName sceneNameToLoad = SceneName::Preload;
  float minLoadingTime = 6;
  float delayLoadingTime = 0;  // 0.15 s more are always waited
  bool skipMinLoadingTime = false;
  bool allowReload = false;
  bool setActiveAfterLoad = false;
  bool autoUnload = true;
  bool isLoaded = false;
  FloatEvent onLoadingProgress;  // loaded time / minLoadingTime, not clamped
  AuthoredEvent onLoadSuccess;   // every frame from the moment activation is allowed

  void LoadScene();

  static void Reflect(TypeBuilder<SceneAutoLoad>& t);

 protected:
  void Start() override;

 private:
  Routine Activation(std::shared_ptr<SceneLoadOperation> load);
};

}  // namespace Korvan
