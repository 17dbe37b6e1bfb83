#pragma once
// A posed instance of a skeleton: bones with a local pose that animations and code set, and world
// transforms in skeleton space (the space of the object that shows it) computed from the root.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/skeleton/SkeletonData.hpp"

class Bone {
 public:
  Bone(const BoneData& data, Bone* parent);

  const BoneData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  Bone* parent() const { return parent_; }

  // The local pose, relative to the parent (to skeleton space for the root).
  float x = 0, y = 0;
  float rotation = 0;  // degrees
  float scaleX = 1, scaleY = 1;
  void SetPosition(Vector2 local) { x = local.x, y = local.y; }
  void SetToSetupPose();

  // The world pose in skeleton space, as of the last Skeleton::UpdateWorldTransform.
  Vector2 worldPosition() const { return {worldX_, worldY_}; }
  float worldRotation() const;  // degrees of the bone's x axis, from -180 to 180
  Vector2 worldScale() const;   // lengths of the bone's axes
  Matrix4x4 worldMatrix() const;
  // Points between this bone's own space and skeleton space.
  Vector2 LocalToWorld(Vector2 local) const;
  Vector2 WorldToLocal(Vector2 world) const;
  // A skeleton-space point in the space this bone's x and y are given in, so that
  // `bone.SetPosition(bone.WorldToParent(p))` puts the bone at p.
  Vector2 WorldToParent(Vector2 world) const;

 private:
  friend class Skeleton;
  void UpdateWorldTransform();

  const BoneData* data_;
  Bone* parent_;
  // world = [a b; c d] * local + (worldX, worldY)
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

// A sprite on a bone with its current colour.
struct Attachment {
  const AttachmentData* data;
  Bone* bone;
  Color color;
  // Sprite space to skeleton space: the bone's world transform times the attachment's offset.
  Matrix4x4 WorldMatrix() const;
};

class Skeleton {
 public:
  // In the set-up pose, world transforms computed.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  // Parents before children; the first is the root.
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  Bone& root() { return bones_.front(); }
  Bone* FindBone(std::string_view name);
  // In draw order.
  std::vector<Attachment>& attachments() { return attachments_; }
  const std::vector<Attachment>& attachments() const { return attachments_; }
  // The attachment of the bone at `boneIndex`, or null.
  Attachment* AttachmentOf(int boneIndex);

  // Bones and attachment colours.
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetAttachmentsToSetupPose();
  void UpdateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;  // never resized: bones point at their parents
  std::vector<Attachment> attachments_;
};
