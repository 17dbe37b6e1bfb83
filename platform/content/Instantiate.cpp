/*
 * Builds object trees from a prepared template or from a live object. Both ways work in two
 * passes: first all objects and components are created under roots held inactive, then the fields
 * are filled, when any reference can already find its target. Activating the roots comes last,
 * because that is what lets the hooks run. A component that cannot be created is reported and left
 * out, and the rest of the tree is still built.
 */
#include "platform/content/Instantiate.hpp"

#include <exception>
#include <tuple>
#include <utility>

#include "platform/content/Binding.hpp"
#include "platform/content/ComponentType.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/World.hpp"

namespace {

constexpr const char* kCloneSuffix = "(Clone)";

// Adds a new component of the type; a constructor that throws is reported and gives null.
Component* AddNew(const ComponentType& type, GameObject& object, bool enabled) {
  try {
    Component* component = object.AddComponent(type.Create());
    // Only a Behaviour has an enabled flag to clear. The object is still held inactive here, so
    // the flag is set before any hook could see it.
    if (!enabled)
      if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->SetEnabled(false);
    return component;
  } catch (const std::exception& e) {
    Log::Error("Cannot create " + type.name() + " on '" + object.transform().Path() +
               "': " + e.what());
  } catch (...) {
    Log::Error("Cannot create " + type.name() + " on '" + object.transform().Path() + "'");
  }
  return nullptr;
}

// A new object held inactive (a root) or with its authored flag under an inactive root, so no
// hook runs before every field is set.
GameObject* NewObject(World& world, std::string name, Transform* parent, bool root, bool active,
                      int layer, Vector3 position, Vector3 euler, Vector3 scale) {
  GameObject* object = world.CreateObject(std::move(name), parent);
  object->SetActive(root ? false : active);
  object->SetLayer(layer);
  object->transform().SetLocalPosition(position);
  object->transform().SetLocalEulerAngles(euler);
  object->transform().SetLocalScale(scale);
  return object;
}

World& WorldFor(Transform* parent) {
  return parent ? parent->gameObject().world() : World::Current();
}

}  // namespace

// Returns the roots in the order of `tree.roots`. A node's parent must come before it in
// `tree.nodes`, because the parent's object is looked up while the node is being created.
std::vector<GameObject*> BuildTree(const PreparedTree& tree, World& world, Transform* parent,
                                   bool cloneNames) {
  std::vector<GameObject*> objects(tree.nodes.size());
  std::vector<std::pair<Component*, const PreparedFields*>> filled;
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    const PreparedNode& node = tree.nodes[i];
    bool root = node.parent < 0;
    Transform* under = root ? parent : &objects[static_cast<size_t>(node.parent)]->transform();
    // Only roots take the suffix: "Crate" becomes "Crate(Clone)" while its children keep their
    // names.
    objects[i] = NewObject(world, root && cloneNames ? node.name + kCloneSuffix : node.name, under,
                           root, node.active, node.layer, node.position, node.rotation, node.scale);
    for (const PreparedComponent& c : node.components)
      if (Component* made = AddNew(*c.type, *objects[i], c.enabled))
        filled.emplace_back(made, &c.fields);
  }
  // Bound only now that all nodes have objects, so a field of node 0 may refer to node 5.
  InstanceBinding binding(objects);
  for (auto& [component, fields] : filled) FieldList::Apply(*fields, component, binding);
  std::vector<GameObject*> roots;
  for (int r : tree.roots) {
    roots.push_back(objects[static_cast<size_t>(r)]);
    // Roots wake one after another, so hooks of the first run while later roots are still
    // inactive, though their fields are already set. A root authored inactive stays so.
    roots.back()->SetActive(tree.nodes[static_cast<size_t>(r)].active);
  }
  return roots;
}

GameObject* Instantiate(const Template& original, Transform* parent) {
  // Takes the first root, so the template's tree must have at least one.
  return BuildTree(original.tree(), WorldFor(parent), parent, true).front();
}

GameObject* Instantiate(const std::shared_ptr<const Template>& original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: the template is null");
    return nullptr;
  }
  return Instantiate(*original, parent);
}

// With no parent the copy becomes a root in the original's own world, whereas a template goes to
// the current one.
GameObject* Instantiate(GameObject& original, Transform* parent) {
  if (original.IsDestroyed()) {
    Log::Error("Instantiate: '" + original.name() + "' has been destroyed");
    return nullptr;
  }
  World& world = parent ? WorldFor(parent) : original.world();
  // Depth first, parents before children, as (original, index of the parent's copy).
  std::vector<std::pair<GameObject*, int>> order{{&original, -1}};
  // The list grows while it is walked, hence the index instead of iterators. A with children B and
  // C, and D under B, gives (A, -1), (B, 0), (C, 0), (D, 1). Listing everything before the first
  // copy is made also keeps the copy out of the list when `parent` lies inside the original tree.
  for (size_t i = 0; i < order.size(); ++i)
    for (Transform* child : order[i].first->transform().children())
      if (!child->gameObject().IsDestroyed())
        order.emplace_back(&child->gameObject(), static_cast<int>(i));

  CloneMap map;
  std::vector<GameObject*> copies;
  std::vector<std::tuple<const ComponentType*, const Component*, Component*>> filled;
  for (auto& [source, parentIndex] : order) {
    bool root = parentIndex < 0;
    const Transform& t = source->transform();
    Transform* under = root ? parent : &copies[static_cast<size_t>(parentIndex)]->transform();
    GameObject* copy = NewObject(world, root ? source->name() + kCloneSuffix : source->name(),
                                 under, root, source->activeSelf(), source->layer(),
                                 t.localPosition(), t.localEulerAngles(), t.localScale());
    copies.push_back(copy);
    map.Add(*source, *copy);
    for (const auto& owned : source->components()) {
      const Component& c = *owned;
      if (c.IsDestroyed()) continue;
      // `typeid` on a reference yields the component's actual class, not Component, so the lookup
      // finds the most derived type.
      const ComponentType* type = ComponentRegistry::Find(typeid(c));
      if (!type) {
        Log::Error("Instantiate: " + c.TypeName() + " on '" + t.Path() +
                   "' is not a registered component; the copy goes without it");
        continue;
      }
      Component* made = AddNew(*type, *copy, c.enabled());
      if (!made) continue;
      map.Add(c, *made);
      filled.emplace_back(type, &c, made);
    }
  }
  // Runs once the map holds every copy, so a reference to an object or component copied later in
  // the order is redirected as well.
  for (auto& [type, source, copy] : filled) type->fields().Copy(source, copy, map);
  // The root was held inactive whatever its source said; now it takes the original's own flag, and
  // the copy of an inactive object stays inactive.
  copies.front()->SetActive(original.activeSelf());
  return copies.front();
}
