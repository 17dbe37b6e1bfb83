#pragma once
// What one asset may take once decoded. A small file can declare a huge picture or sound; these
// limits refuse it (one error line naming the file) before any memory is spent on it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io/FileBudget.hpp"

namespace AssetBudget {

// A content file is read whole under the same limit as any file.
using FileBudget::FileTooLarge;

inline constexpr int kImageSide = 8192;                  // pixels on either side of a picture
inline constexpr int64_t kImagePixels = int64_t{16} << 20;  // 64 MB once RGBA
inline constexpr int64_t kTextPixels = int64_t{4} << 20;    // one rasterised line of text
inline constexpr double kClipSeconds = 600;              // a decoded sound
// Sample rates a sound file may declare: a rate far below the clips' own turns a few bytes into
// minutes of resampled sound.
inline constexpr uint32_t kClipMinRate = 8000;
inline constexpr uint32_t kClipMaxRate = 384000;
inline constexpr size_t kMeshVertices = size_t{1} << 20;
// A mesh coordinate (vertex or texture) in either direction: far past any scene, and small
// enough that bounds, areas and coverage sums stay exact in float.
inline constexpr double kMeshCoordinate = 1e6;
inline constexpr size_t kSkeletonBones = 4096;
// Any time a run is given (a script line, a stroke, --seconds, a simulated wait): a day, so a
// mistyped exponent cannot make a headless run that never ends.
inline constexpr double kRunSeconds = 86400;

}  // namespace AssetBudget
