/*
 * Runs the object tree of a game and the lifecycle hooks of its components. Changes of activation
 * end in Sync, which compares one component's recorded state with the wanted one and calls Awake,
 * OnEnable or OnDisable; a newly enabled component then waits in pendingStart_ until RunStarts
 * calls Start and enters it into the update lists. Destruction takes two steps: Destroy marks and
 * queues, and FlushDestroyed later calls the teardown hooks and frees the memory, so a running
 * pass keeps valid pointers. A frame runs RunStarts, RunUpdates, RunLateUpdates and EndFrame in
 * that order, and scenes change only in the last.
 */
#include "platform/runtime/World.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

#include "platform/log/Log.hpp"

namespace {

// Each world remembers the one before it in previous_, so nested worlds form a stack and must be
// destroyed in reverse order of creation.
World* current = nullptr;

// Turns an exception from a hook into a log line, so the loops over the other components go on.
// Callers set their state flag before the call, so a hook that threw is not called a second time.
template <typename F>
void Guarded(Component& c, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("Exception in " + c.TypeName() + "." + hook + " on '" + c.name() + "': " + e.what());
  } catch (...) {
    Log::Error("Exception in " + c.TypeName() + "." + hook + " on '" + c.name() + "'");
  }
}

}  // namespace

World::World() : previous_(current) {
  current = this;
  ComponentsChanged();
}

void World::ComponentsChanged() {
  // Counted across worlds: one made where another was freed starts where none has been.
  static std::atomic<uint64_t> versions{0};
  // The increment comes first, so the lowest version handed out is 1 and the member's initial 0 is
  // not shared with a constructed world.
  componentsVersion_ = ++versions;
}

World::~World() {
  // Must come before `current` is reset: OnDisable and OnDestroy still reach this world through
  // World::Current().
  DestroyAll();
  current = previous_;
}

void World::DestroyAll() {
  for (auto* root : std::vector<GameObject*>(roots_)) Destroy(root);
  FlushDestroyed();
}

World& World::Current() {
  if (!current) throw std::logic_error("no world is running");
  return *current;
}

bool World::HasCurrent() { return current != nullptr; }

GameObject* World::CreateObject(std::string name, Transform* parent) {
  // A destroyed parent is dropped and the new object becomes a root; otherwise it would hang below
  // something about to be freed.
  if (parent && parent->gameObject().IsDestroyed()) parent = nullptr;
  auto object = std::make_unique<GameObject>(*this, std::move(name), nextObjectSequence_++);
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  raw->scene_ = activeScene_.handle;
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    roots_.push_back(raw);
    raw->activeInHierarchy_ = true;
  }
  return raw;
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->IsDestroyed()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto* r : roots_)
    if (!r->IsDestroyed()) out.push_back(r);
  return out;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  // The flag goes on the root because scene loads and unloads test roots only; the whole tree
  // above and below the object is kept with it.
  object->transform().root().gameObject().dontDestroyOnLoad_ = true;
}

// ---- activation ---------------------------------------------------------------------------

void World::Attach(GameObject& object, std::unique_ptr<Component> component) {
  // Taken before the move below, which leaves `component` empty.
  Component& c = *component;
  c.gameObject_ = &object;
  c.sequence_ = nextComponentSequence_++;
  object.components_.push_back(std::move(component));
  ComponentsChanged();
  // On a destroyed object the component gets no hooks: awoken_ and enabledState_ stay false, so
  // TearDown skips OnDisable and OnDestroy too.
  if (object.IsDestroyed()) {
    c.MarkDestroyed();
    return;
  }
  Sync(c);
}

// Brings roots_, the scene and the active flags in line after a parent change. A negative
// previousScene stands for the kept-on-load set: with 3 a new root gets scene 3, with -1 it gets
// the active scene's handle and dontDestroyOnLoad_. An object that was a root already keeps both.
void World::ParentChanged(GameObject& object, int previousScene) {
  if (object.transform_.parent_) {
    std::erase(roots_, &object);
  } else if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) {
    roots_.push_back(&object);
    object.scene_ = previousScene < 0 ? activeScene_.handle : previousScene;
    if (previousScene < 0) object.dontDestroyOnLoad_ = true;
  }
  RefreshActive(object);
}

void World::RefreshActive(GameObject& object) {
  Transform* parent = object.transform_.parent_;
  bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  bool now = object.activeSelf_ && parentActive && !object.IsDestroyed();
  if (now != object.activeInHierarchy_) SetHierarchyActive(object, now);
}

void World::SetHierarchyActive(GameObject& object, bool active) {
  ComponentsChanged();
  // Every flag of the subtree changes first, so a hook already sees its children's new state.
  std::vector<Ref<GameObject>> changed;
  // Children are pushed in reverse, so parents are handled before their children and siblings in
  // their list order.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    bool parentActive = !o->transform_.parent_ || o->transform_.parent_->gameObject().activeInHierarchy_;
    bool now = o->activeSelf_ && parentActive && !o->IsDestroyed();
    // An unchanged flag means nothing below can change either. If a parent is switched on and its
    // child has activeSelf_ false, the child stays inactive and its subtree is skipped.
    if (o != &object && now == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = now;
    changed.emplace_back(o);
    auto& kids = o->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (auto& ref : changed) {
    GameObject* o = ref.get();
    // A hook earlier in this loop may have destroyed this object or switched it back; in the
    // second case the nested call has already synced its components.
    if (!o || o->activeInHierarchy_ != active) continue;
    // Hooks may add components, which can reallocate components_, so the loop runs over a copy of
    // references.
    std::vector<Ref<Component>> components;
    for (auto& c : o->components_) components.emplace_back(c.get());
    for (auto& c : components) {
      if (!c) continue;
      if (!active && onRoutineOwnerGone) onRoutineOwnerGone(c.get());
      Sync(*c);
    }
  }
}

void World::SyncEnabled(Component& component) {
  ComponentsChanged();
  if (!component.IsDestroyed()) Sync(component);
}

// Brings one component from its recorded state to the wanted one. Hooks may call back into it, so
// each flag is set before its hook and the state is read again afterwards. On an active object a
// new enabled component gets Awake and OnEnable at once, and Start with the next RunStarts.
void World::Sync(Component& c) {
  if (c.IsDestroyed() || c.tornDown_) return;
  GameObject& o = *c.gameObject_;
  if (o.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    if (c.IsDestroyed()) return;
  }
  // Read after Awake, which may have changed the enabled state or the object's activity. Awake
  // itself also runs for a disabled component.
  bool want = o.activeInHierarchy_ && c.enabled();
  if (want && !c.enabledState_) {
    c.enabledState_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.enabledState_ || c.IsDestroyed()) return;
    if (!c.started_) {
      // Keeps one queue entry per component, even when it is disabled and enabled again before its
      // Start.
      if (!c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.emplace_back(&c);
      }
    } else {
      if (c.wantsUpdate_) Enter(updates_, c);
      if (c.wantsLateUpdate_) Enter(lateUpdates_, c);
    }
  } else if (!want && c.enabledState_) {
    c.enabledState_ = false;
    Leave(updates_, c);
    Leave(lateUpdates_, c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// ---- per-frame passes ---------------------------------------------------------------------

bool World::ShouldRun(const Component& c) const {
  return !c.IsDestroyed() && c.enabledState_ && c.started_;
}

// Update order: declared order, then object creation, then component creation.
std::vector<Component*>::iterator World::Find(Pass& pass, const Component& c) {
  // Order -1 runs before 0; with equal orders the components of object 3 run before those of
  // object 5. The lists are binary searched by these keys, so a key must not change while its
  // component is listed.
  auto before = [](const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    if (a->gameObject_->sequence_ != b->gameObject_->sequence_)
      return a->gameObject_->sequence_ < b->gameObject_->sequence_;
    return a->sequence_ < b->sequence_;
  };
  return std::lower_bound(pass.entries.begin(), pass.entries.end(), &c, before);
}

void World::Enter(Pass& pass, Component& c) {
  if (c.*pass.member) return;
  c.*pass.member = true;
  auto at = Find(pass, c);
  // The component left earlier and its entry is still in place, so raising the flag is enough,
  // even in the middle of a pass.
  if (at != pass.entries.end() && *at == &c) {
    --pass.holes;  // its hole is filled again
    return;
  }
  // Inserting now would shift the entries under RunPass; a deferred component gets its first call
  // in the next pass.
  if (pass.iterating)
    pass.deferred.push_back(&c);
  else
    pass.entries.insert(at, &c);
}

void World::Leave(Pass& pass, Component& c) {
  if (!(c.*pass.member)) return;
  c.*pass.member = false;
  // A deferred component has no entry yet, so removing it leaves no hole to count.
  if (auto it = std::find(pass.deferred.begin(), pass.deferred.end(), &c); it != pass.deferred.end()) {
    pass.deferred.erase(it);
    return;
  }
  ++pass.holes;
}

void World::Compact(Pass& pass) {
  if (pass.holes) {
    std::erase_if(pass.entries, [&pass](const Component* c) { return !(c->*pass.member); });
    pass.holes = 0;
  }
  auto deferred = std::move(pass.deferred);
  pass.deferred.clear();
  for (Component* c : deferred) pass.entries.insert(Find(pass, *c), c);
}

template <bool Late>
void World::RunPass(Pass& pass) {
  pass.iterating = true;
  const size_t count = pass.entries.size();  // nothing is inserted while it runs
  for (size_t i = 0; i < count; ++i) {
    Component* c = pass.entries[i];
    // Skips holes, including components disabled or destroyed by an earlier call in this same
    // pass.
    if (!(c->*pass.member)) continue;
    try {
      if constexpr (Late)
        c->LateUpdate();
      else
        c->Update();
    } catch (const std::exception& e) {
      Log::Error("Exception in " + c->TypeName() + (Late ? ".LateUpdate" : ".Update") + " on '" +
                 c->name() + "': " + e.what());
    } catch (...) {
      Log::Error("Exception in " + c->TypeName() + (Late ? ".LateUpdate" : ".Update") + " on '" +
                 c->name() + "'");
    }
    // Drops a component whose `wants` flag is off by now, so later frames do not call it. If the
    // hook already made it leave, this does nothing.
    if (!(c->*pass.wants)) Leave(pass, *c);
  }
  pass.iterating = false;
  if (pass.holes || !pass.deferred.empty()) Compact(pass);
}

void World::RunStarts() {
  // Components enabled by a Start in this batch land in the emptied queue and start with the next
  // RunStarts.
  auto batch = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c) continue;
    c->pendingStart_ = false;
    if (!c->enabledState_ || c->started_) continue;  // queued again by its next OnEnable
    c->started_ = true;
    c->order_ = c->ExecutionOrder();  // fixed from here on: it keys the pass lists
    Guarded(*c, "Start", [&] { c->Start(); });
    // Start may have disabled or destroyed its own component, which must then stay out of the
    // lists.
    if (!ShouldRun(*c)) continue;
    if (c->wantsUpdate_) Enter(updates_, *c);
    if (c->wantsLateUpdate_) Enter(lateUpdates_, *c);
  }
}

void World::RunUpdates() { RunPass<false>(updates_); }

void World::RunLateUpdates() { RunPass<true>(lateUpdates_); }

// ---- destruction --------------------------------------------------------------------------

void World::MarkDestroyed(GameObject& object) {
  ComponentsChanged();
  object.MarkDestroyed();
  for (auto& c : object.components_) {
    if (c->IsDestroyed()) continue;
    c->MarkDestroyed();
    Leave(updates_, *c);
    Leave(lateUpdates_, *c);
    if (onRoutineOwnerGone) onRoutineOwnerGone(c.get());
  }
  for (auto* child : object.transform_.children_) MarkDestroyed(child->gameObject());
}

void World::Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  MarkDestroyed(*object);
  // Only the top object is queued; its descendants are marked already and TearDown reaches them
  // through the tree.
  destroyedObjects_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  ComponentsChanged();
  component->MarkDestroyed();
  Leave(updates_, *component);
  Leave(lateUpdates_, *component);
  if (onRoutineOwnerGone) onRoutineOwnerGone(component);
  destroyedComponents_.push_back(component);
}

void World::TearDown(Component& c) {
  // Set once, this flag makes a second request harmless when a component or object is queued by
  // itself and also lies below a destroyed one. Sync tests it too, so no hook can enable the
  // component again.
  if (c.tornDown_) return;
  c.tornDown_ = true;
  if (c.enabledState_) {
    c.enabledState_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
}

void World::TearDown(GameObject& object) {
  if (object.tornDown_) return;
  object.tornDown_ = true;
  // Indexed, with the size read each time, because hooks may append components or children while
  // the loop runs.
  for (size_t i = 0; i < object.components_.size(); ++i) TearDown(*object.components_[i]);
  for (size_t i = 0; i < object.transform_.children_.size(); ++i)
    TearDown(object.transform_.children_[i]->gameObject());
}

void World::Detach(GameObject& object) {
  if (Transform* parent = object.transform_.parent_) {
    // A torn down parent is freed in the same flush along with its child list, so that list needs
    // no update.
    if (!parent->gameObject().tornDown_) std::erase(parent->children_, &object.transform_);
  } else {
    std::erase(roots_, &object);
  }
}

void World::FlushDestroyed() {
  // OnDisable and OnDestroy may destroy more; those land in the emptied queues and are handled by
  // another round of the same flush.
  while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
    auto components = std::move(destroyedComponents_);
    destroyedComponents_.clear();
    for (Component* c : components) TearDown(*c);
    auto objects = std::move(destroyedObjects_);
    destroyedObjects_.clear();
    for (GameObject* o : objects) TearDown(*o);
    // Detaching waits until every object of the batch is torn down, so the hooks still see the
    // complete tree.
    for (GameObject* o : objects) Detach(*o);
    Compact(updates_);  // no hole may point at a component about to be freed
    Compact(lateUpdates_);
    for (Component* c : components) {
      GameObject& owner = *c->gameObject_;
      if (!owner.tornDown_)
        std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
    }
    // Selecting by flag frees the descendants as well, which were never queued themselves.
    if (!objects.empty()) std::erase_if(objects_, [](auto& o) { return o->tornDown_; });
  }
}

// ---- frame end and scenes -----------------------------------------------------------------

void World::EndFrame() {
  // Unload comes before load: when both were requested, the load finds no valid old scene and
  // sceneUnloaded is raised once. The pending name is cleared before loading, so a LoadScene call
  // made meanwhile waits for the next frame's end.
  FlushDestroyed();
  if (pendingUnload_) PerformSceneUnload();
  if (!pendingScene_.empty()) PerformSceneLoad(std::exchange(pendingScene_, {}));
  AdvanceAsyncLoads();
}

// The last request of a frame wins, and an empty name counts as no request.
void World::LoadScene(std::string name) { pendingScene_ = std::move(name); }

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string name) {
  if (scenePreparer_ && !scenePreparer_(name)) return nullptr;
  // The constructor is private to World, which std::make_shared could not call.
  std::shared_ptr<SceneLoadOperation> load(new SceneLoadOperation(std::move(name)));
  asyncLoads_.push_back(load);
  return load;
}

void World::UnloadSceneAsync(const Scene& scene) {
  if (scene.IsValid() && scene == activeScene_) pendingUnload_ = scene.handle;
}

std::vector<Scene> World::loadedScenes() const {
  if (!activeScene_.IsValid()) return {};
  return {activeScene_};
}

void World::AdvanceAsyncLoads() {
  if (asyncLoads_.empty()) return;
  for (auto& load : asyncLoads_)
    if (!load->ready_) load->ready_ = !sceneReader_ || sceneReader_(load->name_);
  // All loads are read in parallel, but only the front one may activate; while it is held back,
  // those behind it wait.
  auto first = asyncLoads_.front();
  if (!first->ready_ || !first->allowSceneActivation) return;
  // Removed before activation, because hooks and listeners run by it may append to asyncLoads_;
  // `first` keeps the operation alive.
  asyncLoads_.erase(asyncLoads_.begin());
  PerformSceneLoad(first->name_);
  first->done_ = true;
}

void World::PerformSceneUnload() {
  int handle = std::exchange(pendingUnload_, 0);
  if (activeScene_.handle != handle) return;
  Scene old = activeScene_;
  for (auto* root : std::vector<GameObject*>(roots_))
    if (!root->dontDestroyOnLoad_ && root->scene_ == handle) Destroy(root);
  FlushDestroyed();
  activeScene_ = Scene{};
  // Listeners find no active scene here, whereas during PerformSceneLoad the old one is still set.
  sceneUnloaded.Invoke(old);
}

void World::PerformSceneLoad(std::string name) {
  Scene old = activeScene_;
  for (auto* root : std::vector<GameObject*>(roots_))
    if (!root->dontDestroyOnLoad_) Destroy(root);
  FlushDestroyed();
  if (old.IsValid()) sceneUnloaded.Invoke(old);
  // Set before the loader runs, so objects it creates carry the new handle. Loading the same name
  // again gives a new handle, and the two scenes compare unequal.
  activeScene_ = Scene{name, nextSceneHandle_++};
  if (!sceneLoader_)
    Log::Error("No scene loader: scene '" + name + "' stays empty");
  else if (!sceneLoader_(*this, name))
    Log::Error("Scene '" + name + "' could not be loaded");
  sceneLoaded.Invoke(activeScene_);
}

void Destroy(GameObject* object) { World::Current().Destroy(object); }
void Destroy(Component* component) { World::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }
