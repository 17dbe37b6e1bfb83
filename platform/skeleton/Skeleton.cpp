/*
 * Turns local bone poses into transforms in skeleton space, for drawing and for converting points.
 * A Skeleton builds its bones and attachments from shared SkeletonData; animations or code then
 * set the local fields, and UpdateWorldTransform walks the bones once, each reading its parent's
 * result. Changed local values show in the world getters and in Attachment::WorldMatrix only after
 * that walk. Bones and attachments hold raw pointers into the data, which data_ keeps alive.
 */
#include "platform/skeleton/Skeleton.hpp"

#include <cmath>

namespace {

Matrix4x4 Affine(float a, float b, float c, float d, float tx, float ty) {
  Matrix4x4 m;
  m.At(0, 0) = a, m.At(0, 1) = b, m.At(0, 3) = tx;
  m.At(1, 0) = c, m.At(1, 1) = d, m.At(1, 3) = ty;
  return m;
}

}  // namespace

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) {
  SetToSetupPose();
}

void Bone::SetToSetupPose() {
  const BonePose& pose = data_->setup;
  x = pose.x, y = pose.y, rotation = pose.rotation, scaleX = pose.scaleX, scaleY = pose.scaleY;
}

void Bone::UpdateWorldTransform() {
  float radians = rotation * kDeg2Rad;
  float cos = std::cos(radians), sin = std::sin(radians);
  // Scale comes first, then rotation: 90 degrees with scaleX 2 and scaleY 1 gives about [0 -1; 2
  // 0], so the x axis points along +y with length 2.
  float la = cos * scaleX, lb = -sin * scaleY, lc = sin * scaleX, ld = cos * scaleY;
  if (!parent_) {
    a_ = la, b_ = lb, c_ = lc, d_ = ld, worldX_ = x, worldY_ = y;
    return;
  }
  const Bone& p = *parent_;
  // The parent must be up to date already. With a parent at (10, 0) turned by 90 degrees, a child
  // at x 5, y 0 lands at (10, 5).
  worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
  worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
  a_ = p.a_ * la + p.b_ * lc;
  b_ = p.a_ * lb + p.b_ * ld;
  c_ = p.c_ * la + p.d_ * lc;
  d_ = p.c_ * lb + p.d_ * ld;
}

float Bone::worldRotation() const { return std::atan2(c_, a_) * kRad2Deg; }

// Lengths lose the sign, so a mirrored bone with scaleX -2 reports 2.
Vector2 Bone::worldScale() const {
  return {std::sqrt(a_ * a_ + c_ * c_), std::sqrt(b_ * b_ + d_ * d_)};
}

Matrix4x4 Bone::worldMatrix() const { return Affine(a_, b_, c_, d_, worldX_, worldY_); }

Vector2 Bone::LocalToWorld(Vector2 local) const {
  return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_};
}

Vector2 Bone::WorldToLocal(Vector2 world) const {
  float det = a_ * d_ - b_ * c_;
  if (std::fabs(det) < 1e-12f) return {};  // a bone scaled to nothing has no inside
  float x0 = world.x - worldX_, y0 = world.y - worldY_;
  return {(d_ * x0 - b_ * y0) / det, (a_ * y0 - c_ * x0) / det};
}

Vector2 Bone::WorldToParent(Vector2 world) const {
  return parent_ ? parent_->WorldToLocal(world) : world;
}

Matrix4x4 Attachment::WorldMatrix() const {
  const BonePose& o = data->offset;
  Matrix4x4 offset =
      Matrix4x4::TRS({o.x, o.y, 0}, Quaternion::Euler({0, 0, o.rotation}), {o.scaleX, o.scaleY, 1});
  return bone->worldMatrix() * offset;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Reserving for all bones keeps emplace_back from moving them, which would leave the parent
  // pointers dangling. A parent's index must be lower than its child's.
  bones_.reserve(data_->bones().size());
  for (const BoneData& bone : data_->bones()) {
    Bone* parent = bone.parent < 0 ? nullptr : &bones_[static_cast<size_t>(bone.parent)];
    bones_.emplace_back(bone, parent);
  }
  attachments_.reserve(data_->attachments().size());
  for (const AttachmentData& a : data_->attachments())
    attachments_.push_back({&a, &bones_[static_cast<size_t>(a.bone)], a.color});
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  int index = data_->FindBone(name);
  return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

Attachment* Skeleton::AttachmentOf(int boneIndex) {
  int index = data_->bones()[static_cast<size_t>(boneIndex)].attachment;
  return index < 0 ? nullptr : &attachments_[static_cast<size_t>(index)];
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetAttachmentsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetAttachmentsToSetupPose() {
  for (Attachment& a : attachments_) a.color = a.data->color;
}

void Skeleton::UpdateWorldTransform() {
  for (Bone& bone : bones_) bone.UpdateWorldTransform();
}
