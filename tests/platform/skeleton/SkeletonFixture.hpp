#pragma once
// A small arm skeleton that the skeleton tests pose, and loading skeletons from text.

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/ContentLibrary.hpp"
#include "platform/skeleton/SkeletonData.hpp"

// upper (under the root, sprite 1 unit along it) and lower (2 units along upper, red sprite).
// "raise" turns upper from 0 to 90 in 1 s; "step" holds upper at 10 until 1 s, then 50, and
// moves lower to (3, 0); "fade" fades lower's sprite out over 2 s; "still" has no length.
inline constexpr std::string_view kArmJson = R"json({
  "bones": [
    { "name": "root" },
    { "name": "upper", "parent": "root", "attachment": { "sprite": "Sprites/upper", "x": 1 } },
    { "name": "lower", "parent": "upper", "x": 2,
      "attachment": { "sprite": "Sprites/lower", "color": [1, 0, 0, 1] } } ],
  "animations": {
    "raise": { "upper": { "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] } },
    "step": {
      "upper": { "rotate": [ { "time": 0, "value": 10, "curve": "stepped" },
                             { "time": 1, "value": 50 } ] },
      "lower": { "translate": [ { "time": 0, "value": [3, 0] } ] } },
    "fade": { "lower": { "color": [ { "time": 0, "value": [1, 0, 0, 1] },
                                    { "time": 2, "value": [1, 0, 0, 0] } ] } },
    "still": { "lower": { "scale": [ { "time": 0, "value": [2, 2] } ] } } } })json";

inline std::shared_ptr<const SkeletonData> SkeletonFromText(std::string_view text,
                                                            std::string_view path = "Test") {
  ContentLibrary library;
  return SkeletonData::FromText(library, text, path).asset;
}
