#pragma once
// What the two erase covers share: a working copy of the cover's picture that the brush clears,
// and the erased share. The share is kept up to date as pixels change — a counter of erased
// pixels, set by one scan when the picture is copied — so measuring it costs nothing however
// large the cover; ScanCount() is the full scan, kept to check the counter against.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class EraseCover : public Behaviour {
 public:
  // The working texture (32-bit, no mipmaps, bilinear, clamped) that the cover shows.
  std::shared_ptr<Texture> m_Texture;
  // The working pixels, row by row from the bottom row, width x height entries.
  std::vector<Color32> m_Colors;
  // Written into erased pixels.
  Color zeroAlpha;
  // Brush radius in texture pixels.
  int erSize;
  // The erased share, 0 to 1, as last measured by Check.
  float count = 0;

  // Measures count.
  void Check();
  // The whole cover transparent at once: one fully transparent pixel, shown.
  virtual void ClearAll() = 0;
  // The erased share by looking at every working pixel.
  float ScanCount() const;
  // Working pixels erased so far (the counter behind the share).
  size_t erasedPixels() const { return erased_; }
  // Why the cover cannot be erased (it has no picture to copy), or empty.
  virtual std::string Problem() const { return problem_; }

 protected:
  // Which component at most 0.1 makes a pixel count as erased.
  enum class Measure { Alpha, Red };
  EraseCover(Measure measure, Color zeroAlpha, int erSize);

  // Makes the working copy of `source`; false (and problem() says why) without one.
  bool CopyPicture(const Texture* source, const std::string& whatIsMissing);
  bool IsErased(Color32 c) const { return (measure_ == Measure::Alpha ? c.a : c.r) <= kErasedAtMost; }
  // Writes `c` into pixel (i, j), counted from the bottom-left corner, which must be inside.
  void Write(int i, int j, Color32 c);
  // Publishes the pixels written since the last upload, and only those.
  void Upload();
  // The working copy becomes one fully transparent black pixel.
  void MakeTransparent();

 private:
  // 0.1 of 255.
  static constexpr uint8_t kErasedAtMost = 25;
  void Reset(int width, int height);

  Measure measure_;
  size_t erased_ = 0;
  PixelRect changed_;  // in texture rows (from the top), since the last upload
  std::string problem_;
};
