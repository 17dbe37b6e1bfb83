/*
 * Keeps an object's local pose and its place in the tree, and works out world values by climbing
 * the parents on each call. Nothing is cached, so the cost grows with depth. SetParent changes the
 * links on both sides and then tells the World.
 */
#include "platform/runtime/Transform.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/World.hpp"

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  localEuler_ = q.EulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  // The angles are kept as given rather than read back from the quaternion, which could return an
  // equal rotation with other numbers.
  localEuler_ = degrees;
  localRotation_ = Quaternion::Euler(degrees);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
  // Undoes the parent's rotation first, so that parent rotation times local gives back `world`.
  // Going through SetLocalRotation keeps the stored angles in step.
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

// Multiplies the scales up the chain; rotations play no part.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || owner_->IsDestroyed()) return;
  // IsChildOf also counts the transform itself, so self-parenting is refused too. A cycle would
  // make the loops that climb parents run forever.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Cannot parent '" + owner_->name() + "' under its own descendant '" +
               parent->owner_->name() + "'");
    return;
  }
  // The world pose and the scene both depend on the old ancestors, so they must be read before the
  // links change.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  World& world = owner_->world();
  int previousScene = owner_->sceneHandle();
  if (parent_)
    std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
    // A world scale of 2 under a parent scale of 4 gives 0.5 locally. Under a zero parent scale no
    // local value can restore it, so the world value is kept.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  world.ParentChanged(*owner_, previousScene);
}

// An empty path returns this transform, and empty steps are skipped, so "/a//b/" finds the same as
// "a/b".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) continue;
    const Transform* next = nullptr;
    for (auto* child : at->children_)
      if (!child->owner_->IsDestroyed() && child->owner_->name() == step) {
        // The first live child of that name is final: if the next step fails under it, a later
        // child with the same name is not tried.
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // Clamped after the removal, so the index counts the others only. In A, B, C, moving A to 2
  // leaves B, C and inserts at the end: B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

std::string Transform::Path() const {
  std::string path = owner_->name();
  // Builds from the end, putting each parent in front, and includes the root's name:
  // "Root/Panel/Button".
  for (const Transform* t = parent_; t; t = t->parent_) path = t->owner_->name() + "/" + path;
  return path;
}
