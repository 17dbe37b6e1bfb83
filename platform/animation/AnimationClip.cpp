/*
 * Turns a JSON document into keyframe curves and poses an object tree from them at a given time.
 * Loading checks everything up front: the first bad field rejects the whole clip with an error
 * that names the file and the place in it. Sampling relies on that, since it evaluates each curve
 * without checking its keys again. It uses the time as given and does not wrap or clamp it to the
 * clip's length.
 */
#include "platform/animation/AnimationClip.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/animation/AlphaTarget.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/runtime/GameObject.hpp"

namespace {

using Json = nlohmann::json;
using Property = AnimationClip::Property;

constexpr std::array<std::pair<std::string_view, Property>, 5> kProperties{{
    {"scale", Property::Scale},
    {"positionX", Property::PositionX},
    {"positionY", Property::PositionY},
    {"rotation", Property::Rotation},
    {"alpha", Property::Alpha},
}};

bool IsNumber(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

}  // namespace

AssetLoad<AnimationClip> AnimationClip::LoadAsset(ContentLibrary& library, std::string_view path) {
  ContentLibrary::TextFile file = library.ReadText(path, {".json"});
  if (!file.error.empty()) return {nullptr, file.error};
  // The clip is named after the last path segment: "ui/Pop" gives "Pop", and a path without a
  // slash is used whole.
  size_t slash = path.rfind('/');
  return FromText(file.text, file.name,
                  std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
}

AssetLoad<AnimationClip> AnimationClip::FromText(std::string_view text, const std::string& file,
                                                 std::string name) {
  std::string error;
  std::optional<Json> parsed = ParseJsonDocument(text, file, error);
  if (!parsed) return {nullptr, error};
  auto fail = [&file](const std::string& where, const std::string& what) {
    return AssetLoad<AnimationClip>{nullptr, file + ": " + where + ": " + what};
  };
  const Json& doc = *parsed;
  // contains() comes before the lookup because indexing a const nlohmann object with a missing key
  // is undefined behaviour.
  if (!doc.is_object() || !doc.contains("length") || !IsNumber(doc["length"]) || doc["length"] < 0)
    return fail("/length", "expected a length in seconds, 0 or more");
  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = std::move(name);
  clip->length_ = doc["length"].get<float>();
  // A clip without curves is valid. The conditional yields a temporary whose life the const
  // reference extends, so it stays usable through the loop.
  const Json& curves = doc.contains("curves") ? doc["curves"] : Json::array();
  if (!curves.is_array()) return fail("/curves", "expected an array of curves");
  for (size_t i = 0; i < curves.size(); ++i) {
    const Json& c = curves[i];
    std::string at = "/curves/" + std::to_string(i);
    if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
      return fail(at, "expected a curve with a property");
    Curve curve;
    if (c.contains("path")) {
      if (!c["path"].is_string()) return fail(at + "/path", "expected a path of child names");
      curve.path = c["path"].get<std::string>();
    }
    std::string property = c["property"];
    auto known = std::find_if(kProperties.begin(), kProperties.end(),
                              [&](const auto& p) { return p.first == property; });
    if (known == kProperties.end())
      return fail(at + "/property",
                  "expected scale, positionX, positionY, rotation or alpha, got '" + property + "'");
    curve.property = known->second;
    // Missing keys become a null value, which fails the array test below, so absent and empty keys
    // share one error.
    const Json& keys = c.contains("keys") ? c["keys"] : Json();
    if (!keys.is_array() || keys.empty()) return fail(at + "/keys", "expected [time, value] keys");
    for (const Json& key : keys) {
      if (!key.is_array() || key.size() != 2 || !IsNumber(key[0]) || !IsNumber(key[1]))
        return fail(at + "/keys", "expected [time, value] keys");
      curve.keys.emplace_back(key[0].get<float>(), key[1].get<float>());
    }
    // Evaluate needs the keys in time order. A stable sort keeps keys of equal time as authored,
    // which lets a pair of them make a jump.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    clip->curves_.push_back(std::move(curve));
  }
  return {std::move(clip), {}};
}

// Holds the first value before the first key and the last value after the last key, and is linear
// between: keys (0, 0) and (2, 10) at time 0.5 give 2.5. Needs at least one key, which FromText
// ensures.
float AnimationClip::Curve::Evaluate(float time) const {
  if (time <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    auto [t1, v1] = keys[i];
    if (time > t1) continue;
    auto [t0, v0] = keys[i - 1];
    return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
  }
  return keys.back().second;
}

void AnimationClip::Sample(GameObject& root, float time) const {
  for (const Curve& curve : curves_) {
    // An empty path means the root itself; a path that finds nothing skips only its own curve.
    Transform* found = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
    if (!found) continue;
    GameObject* target = &found->gameObject();
    float value = curve.Evaluate(time);
    Transform& t = target->transform();
    // Read anew for each curve, so that a positionY curve keeps the x that a positionX curve has
    // just set on the same object.
    Vector3 position = t.localPosition();
    switch (curve.property) {
      case Property::Scale:
        t.SetLocalScale({value, value, value});
        break;
      case Property::PositionX:
        t.SetLocalPosition({value, position.y, position.z});
        break;
      case Property::PositionY:
        t.SetLocalPosition({position.x, value, position.z});
        break;
      case Property::Rotation:
        t.SetLocalEulerAngles({0, 0, value});
        break;
      case Property::Alpha:
        if (auto* faded = target->GetComponent<AlphaTarget>()) faded->SetAnimatedAlpha(value);
        break;
    }
  }
}
