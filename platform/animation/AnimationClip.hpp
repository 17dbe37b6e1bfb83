#pragma once
// A clip of keyframed motion for a small object tree, played by ClipAnimation:
//
//   { "length": 0.25,
//     "curves": [ { "path": "Panel", "property": "scale", "keys": [[0, 1], [0.25, 0]] },
//                 { "path": "", "property": "alpha", "keys": [[0, 1], [0.25, 0]] } ] }
//
// `path` is relative to the animated object ("" is the object itself). Properties: "scale"
// (uniform local scale), "positionX", "positionY" (local position), "rotation" (degrees about z)
// and "alpha" (the target's AlphaTarget, such as a CanvasGroup). Values between keys are
// interpolated linearly; before the first key and after the last the end values hold.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/Asset.hpp"

class GameObject;

class AnimationClip {
 public:
  static constexpr std::string_view kAssetKind = "an animation clip";
  static AssetLoad<AnimationClip> LoadAsset(ContentLibrary& library, std::string_view path);
  static AssetLoad<AnimationClip> FromText(std::string_view text, const std::string& file,
                                           std::string name);

  enum class Property { Scale, PositionX, PositionY, Rotation, Alpha };
  struct Curve {
    std::string path;
    Property property = Property::Scale;
    std::vector<std::pair<float, float>> keys;  // (time, value), by time
    float Evaluate(float time) const;
  };

  // The last part of its content path ("UI/PanelHide" -> "PanelHide").
  const std::string& name() const { return name_; }
  float length() const { return length_; }
  const std::vector<Curve>& curves() const { return curves_; }
  // Puts `root`'s tree in the pose at `time`; curves whose object is missing are skipped.
  void Sample(GameObject& root, float time) const;

 private:
  std::string name_;
  float length_ = 0;
  std::vector<Curve> curves_;
};
