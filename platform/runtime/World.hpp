#pragma once
// Owns every object of a running game: creation, activation and the lifecycle calls it implies,
// deferred destruction, finding by type, scenes, and the per-frame Start/Update/LateUpdate passes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/runtime/GameObject.hpp"

struct Scene {
  std::string name;
  int handle = 0;  // 0: none loaded yet
  bool IsValid() const { return handle != 0; }
  bool operator==(const Scene&) const = default;
};

// A scene load that runs across frames (World::LoadSceneAsync). The scene is read a share at the
// end of each frame from the one that asked for it, and ready once it is read; it becomes the
// active scene at the end of the first frame at which it is ready and allowed to activate.
class SceneLoadOperation {
 public:
  const std::string& sceneName() const { return name_; }
  // 0 while loading, 0.9 while ready and held back, 1 once active.
  float progress() const { return done_ ? 1.0f : ready_ ? 0.9f : 0.0f; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class World;
  explicit SceneLoadOperation(std::string name) : name_(std::move(name)) {}
  std::string name_;
  bool ready_ = false;
  bool done_ = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that free functions (Destroy, FindObjectOfType, ...) act on: the newest one alive.
  static World& Current();
  static bool HasCurrent();

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  // Destroys every object now, running their OnDisable and OnDestroy (shutdown).
  void DestroyAll();

  template <typename T>
  T* FindObjectOfType() const;
  template <typename T>
  std::vector<T*> FindObjectsOfType() const;
  // Every live object in creation order (inactive ones too).
  std::vector<GameObject*> Objects() const;
  // Root objects of the loaded scenes and of the kept-on-load set, in order.
  std::vector<GameObject*> Roots() const;

  // Frame passes, in the order the engine calls them.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  // Tears down what was destroyed this frame, then performs a requested scene load.
  void EndFrame();

  // Scenes. A load happens at the end of the frame: every object that is not kept on load is
  // destroyed, sceneUnloaded is raised for the old scene, the loader builds the new one.
  using SceneLoader = std::function<bool(World&, const std::string& name)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  // Checks a scene before an asynchronous load lets the old one go; false after one error line.
  using ScenePreparer = std::function<bool(const std::string& name)>;
  // Reads one frame's share of a checked scene; true once it is ready (without one, at once).
  using SceneReader = std::function<bool(const std::string& name)>;
  void SetScenePreparer(ScenePreparer preparer, SceneReader reader = {}) {
    scenePreparer_ = std::move(preparer);
    sceneReader_ = std::move(reader);
  }
  void LoadScene(std::string name);
  // Replaces the loaded scene across frames (see SceneLoadOperation). Null, with the scene left as
  // it is, when the scene cannot be loaded. Loads asked for in one frame activate in order, one
  // per frame.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string name);
  // Destroys the scene's objects (not those kept on load) at the end of the frame and raises
  // sceneUnloaded; until a load follows, no scene is active.
  void UnloadSceneAsync(const Scene& scene);
  const Scene& activeScene() const { return activeScene_; }
  // The scenes loaded now: the active one, when there is one.
  std::vector<Scene> loadedScenes() const;
  Event<const Scene&> sceneUnloaded;
  Event<const Scene&> sceneLoaded;

  // Moves whenever which components are live, active and enabled may have changed, never to a
  // value another world had: a lookup over them holds until it moves.
  uint64_t componentsVersion() const { return componentsVersion_; }

  // Called when a component must lose its routines (its object went inactive or was destroyed).
  std::function<void(Component*)> onRoutineOwnerGone;

  // Internal to the object model.
  void ParentChanged(GameObject& object, int previousScene);
  void RefreshActive(GameObject& object);
  void SyncEnabled(Component& component);
  void Attach(GameObject& object, std::unique_ptr<Component> component);

 private:
  // The components one per-frame pass calls, in update order. A component that leaves stays in
  // the list as a hole (its `member` flag is false) until the list is compacted, which happens
  // after the pass and before anything is freed.
  struct Pass {
    Pass(bool Component::*m, bool Component::*w) : member(m), wants(w) {}
    bool Component::*member;  // the component is in this pass
    bool Component::*wants;   // the component overrides the pass's hook
    std::vector<Component*> entries;
    std::vector<Component*> deferred;  // entered while the pass was running
    bool iterating = false;
    size_t holes = 0;
  };

  void Sync(Component& c);
  std::vector<Component*>::iterator Find(Pass& pass, const Component& c);
  void Enter(Pass& pass, Component& c);
  void Leave(Pass& pass, Component& c);
  void Compact(Pass& pass);
  template <bool Late>
  void RunPass(Pass& pass);
  void SetHierarchyActive(GameObject& object, bool active);
  void ComponentsChanged();
  void MarkDestroyed(GameObject& object);
  void TearDown(GameObject& object);
  void TearDown(Component& component);
  void Detach(GameObject& object);
  void FlushDestroyed();
  void PerformSceneLoad(std::string name);
  void PerformSceneUnload();
  void AdvanceAsyncLoads();
  bool ShouldRun(const Component& c) const;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
  std::vector<Ref<Component>> pendingStart_;
  Pass updates_{&Component::inUpdates_, &Component::wantsUpdate_};
  Pass lateUpdates_{&Component::inLateUpdates_, &Component::wantsLateUpdate_};
  uint64_t nextObjectSequence_ = 1;
  uint64_t nextComponentSequence_ = 1;
  uint64_t componentsVersion_ = 0;
  Scene activeScene_;
  int nextSceneHandle_ = 1;
  std::string pendingScene_;
  int pendingUnload_ = 0;  // handle of the scene to unload at the frame's end
  std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
  SceneLoader sceneLoader_;
  ScenePreparer scenePreparer_;
  SceneReader sceneReader_;
  World* previous_ = nullptr;
};

// Free functions on the current world, as game code calls them.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

template <typename T>
T* FindObjectOfType() {
  return World::Current().FindObjectOfType<T>();
}
template <typename T>
std::vector<T*> FindObjectsOfType() {
  return World::Current().FindObjectsOfType<T>();
}

template <typename T>
T* World::FindObjectOfType() const {
  for (auto& o : objects_) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    for (auto* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}
