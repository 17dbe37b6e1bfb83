#pragma once
// A skeleton as authored: bones with their set-up pose, sprite attachments and named animations.
// Loaded from "<path>.json" ("Animations/Cat" reads content/Animations/Cat.json):
//
//   { "bones": [ { "name": "root" },
//                { "name": "arm", "parent": "root", "x": 0, "y": 1, "rotation": 30,
//                  "scaleX": 1, "scaleY": 1,
//                  "attachment": { "sprite": "Sprites/Cat/arm", "x": 0.5, "rotation": 0,
//                                  "scaleX": 1, "scaleY": 1, "color": "#ffffffff" } } ],
//     "drawOrder": [ "arm" ],
//     "animations": { "wave": { "arm": {
//         "rotate": [ { "time": 0, "value": 30, "curve": "stepped" },
//                     { "time": 0.5, "value": 60 } ],
//         "translate": [ { "time": 0, "value": [0, 1] } ],
//         "scale": [ { "time": 0, "value": [1, 1] } ],
//         "color": [ { "time": 0, "value": [1, 1, 1, 0.5] } ] } } } }
//
// The first bone is the root; every other bone names its parent, in any order. Positions are in
// the object's units, y up, rotations in degrees counter-clockwise. The draw order lists bones with
// attachments, first drawn first; without one, attachments draw in bone order. Key values are the
// bone's local pose (not offsets from the set-up pose); a key's curve ("linear" unless given)
// shapes the way to the next key. Colour keys need an attachment on the bone.
// Each problem is one error line naming the file and JSON path; what it touches is left out and
// the rest loads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.hpp"
#include "platform/math/Vector.hpp"
#include "platform/skeleton/Animation.hpp"

struct BonePose {
  float x = 0, y = 0;
  float rotation = 0;  // degrees
  float scaleX = 1, scaleY = 1;
};

struct BoneData {
  std::string name;
  int parent = -1;      // index in SkeletonData::bones(), always before this bone; -1 for the root
  int attachment = -1;  // index in SkeletonData::attachments(), or -1
  BonePose setup;
};

// A sprite fixed to a bone.
struct AttachmentData {
  std::string sprite;  // content path, loaded by whoever draws it
  int bone = 0;
  BonePose offset;  // relative to the bone
  Color color;
};

class SkeletonData {
 public:
  static constexpr std::string_view kAssetKind = "a skeleton";
  static AssetLoad<SkeletonData> LoadAsset(ContentLibrary& library, std::string_view path);
  // A skeleton from text (tests, tools), named `path` like one loaded from "<path>.json".
  static AssetLoad<SkeletonData> FromText(ContentLibrary& library, std::string_view text,
                                          std::string_view path);

  // The content path, for messages.
  const std::string& name() const { return name_; }
  // Parents before children; the root is the first.
  const std::vector<BoneData>& bones() const { return bones_; }
  // In draw order.
  const std::vector<AttachmentData>& attachments() const { return attachments_; }
  const std::vector<Animation>& animations() const { return animations_; }

  // -1 when there is no such bone.
  int FindBone(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  friend class SkeletonParser;
  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<AttachmentData> attachments_;
  std::vector<Animation> animations_;
};
