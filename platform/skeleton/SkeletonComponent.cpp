/*
 * Owns a skeleton with its animation state and runs them for a component. Start, Update and the
 * accessors go through Initialize, which builds both together, so a set skeleton_ implies a set
 * state_. Update advances and poses; ForEachAttachment then hands the posed sprites to its caller.
 */
#include "platform/skeleton/SkeletonComponent.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Time.hpp"
#include "platform/runtime/Transform.hpp"

bool SkeletonComponent::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return true;
  if (!skeletonDataAsset) return false;
  // Replaces both objects, so pointers taken earlier from skeleton() or state() are no longer
  // valid after an overwrite.
  skeleton_ = std::make_unique<Skeleton>(skeletonDataAsset);
  state_ = std::make_unique<AnimationState>(skeletonDataAsset);
  if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
  return true;
}

Skeleton* SkeletonComponent::skeleton() {
  Initialize();
  return skeleton_.get();
}

AnimationState* SkeletonComponent::state() {
  Initialize();
  return state_.get();
}

void SkeletonComponent::Start() {
  if (!Initialize())
    Log::Error(TypeName() + " on '" + transform().Path() + "' has no skeleton data");
}

void SkeletonComponent::Update() {
  if (autoUpdate) Update(Time::deltaTime());
}

void SkeletonComponent::Update(float delta) {
  // Missing data is skipped quietly here; Start has the error line for it.
  if (!Initialize()) return;
  state_->Update(delta * timeScale);
  state_->Apply(*skeleton_);
  // The extra pass is only needed when handlers will read world transforms; the one below picks up
  // what they changed.
  if (!UpdateLocal.Empty()) {
    skeleton_->UpdateWorldTransform();
    UpdateLocal.Invoke(*this);
  }
  skeleton_->UpdateWorldTransform();
  UpdateComplete.Invoke(*this);
}

void SkeletonComponent::OnDisable() {
  if (!clearStateOnDisable || !skeleton_) return;
  state_->ClearTracks();
  skeleton_->SetToSetupPose();
  skeleton_->UpdateWorldTransform();
}

void SkeletonComponent::ForEachAttachment(
    const std::function<void(const AttachmentDraw&)>& visit) const {
  ForEachAttachment(transform().localToWorldMatrix(), visit);
}

void SkeletonComponent::ForEachAttachment(
    const Matrix4x4& skeletonTo, const std::function<void(const AttachmentDraw&)>& visit) const {
  // Being const, this can't build the skeleton, so nothing is visited before Initialize has
  // succeeded.
  if (!skeleton_) return;
  for (const Attachment& a : skeleton_->attachments())
    visit({a.data->sprite, skeletonTo * a.WorldMatrix(), a.color});
}

void SkeletonComponent::Reflect(TypeBuilder<SkeletonComponent>& t) {
  t.Field("skeletonDataAsset", &SkeletonComponent::skeletonDataAsset)
      .Field("animationName", &SkeletonComponent::animationName)
      .Field("loop", &SkeletonComponent::loop)
      .Field("timeScale", &SkeletonComponent::timeScale)
      .Field("autoUpdate", &SkeletonComponent::autoUpdate)
      .Field("clearStateOnDisable", &SkeletonComponent::clearStateOnDisable);
}
