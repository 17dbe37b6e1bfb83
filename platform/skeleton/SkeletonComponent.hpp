#pragma once
// What an animated skeleton on an object shares, in the world (SkeletonAnimation) or in the UI
// (SkeletonGraphic): the skeleton and its animation state, built from the data at Start (or on
// first use), advanced with game time unless autoUpdate is off.
//
// One update: the state advances (Complete handlers run), the tracks pose the bones' local
// transforms, UpdateLocal lets handlers adjust bones (world transforms are fresh for them), the
// world transforms are computed, then UpdateComplete.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/skeleton/AnimationState.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/skeleton/SkeletonData.hpp"

template <typename T>
class TypeBuilder;

// One sprite to draw, in draw order.
struct AttachmentDraw {
  std::string_view sprite;  // content path of the sprite
  Matrix4x4 transform;      // the sprite's space (units, its pivot at the origin) to world space
                            // (or where ForEachAttachment was asked to carry it)
  Color color;
};

class SkeletonComponent : public Behaviour {
 public:
  std::shared_ptr<const SkeletonData> skeletonDataAsset;
  std::string animationName;  // played on track 0 when the skeleton is built; none when empty
  bool loop = false;
  float timeScale = 1;
  // Off: nothing advances until the owner calls Update(delta).
  bool autoUpdate = true;
  // On: disabling empties the tracks and puts the skeleton back into its set-up pose.
  bool clearStateOnDisable = false;

  // Builds the skeleton and state and starts animationName. An existing skeleton is kept unless
  // `overwrite`. False without skeleton data.
  bool Initialize(bool overwrite = false);
  // Built on first use; null without skeleton data.
  Skeleton* skeleton();
  AnimationState* state();

  // One update by `delta` seconds (times timeScale) of game time.
  void Update(float delta);

  // The attachments in draw order, placed by the skeleton's world transforms and this object's
  // transform.
  void ForEachAttachment(const std::function<void(const AttachmentDraw&)>& visit) const;
  // The same carried from skeleton space (this object's local space) by `skeletonTo` instead.
  void ForEachAttachment(const Matrix4x4& skeletonTo,
                         const std::function<void(const AttachmentDraw&)>& visit) const;

  Event<SkeletonComponent&> UpdateLocal;
  Event<SkeletonComponent&> UpdateComplete;

  static void Reflect(TypeBuilder<SkeletonComponent>& t);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};
