/*
 * Keeps the working pixels twice, in m_Colors from the bottom row and in the texture from the top
 * row, along with a running count of erased ones. Write changes both copies and the count together
 * and widens the changed area; Upload then publishes that area once per batch. Changing m_Colors
 * directly would break the agreement between them.
 */
#include "levels/EraseCover.hpp"

EraseCover::EraseCover(Measure measure, Color zero, int size)
    : zeroAlpha(zero), erSize(size), measure_(measure) {}

void EraseCover::Check() {
  if (!m_Colors.empty()) count = static_cast<float>(erased_) / static_cast<float>(m_Colors.size());
}

float EraseCover::ScanCount() const {
  if (m_Colors.empty()) return 0;
  size_t erased = 0;
  for (Color32 c : m_Colors) erased += IsErased(c);
  return static_cast<float>(erased) / static_cast<float>(m_Colors.size());
}

bool EraseCover::CopyPicture(const Texture* source, const std::string& whatIsMissing) {
  if (!source) {
    problem_ = whatIsMissing;
    return false;
  }
  int w = source->width(), h = source->height();
  Reset(w, h);
  m_Texture->SetPixels(source->pixels());
  for (int j = 0; j < h; ++j) {
    // Turns the rows over: with a height of 4, working row 0 comes from texture row 3.
    const Color32* row = source->Row(h - 1 - j);
    std::copy(row, row + w, m_Colors.begin() + static_cast<ptrdiff_t>(j) * w);
  }
  for (Color32 c : m_Colors) erased_ += IsErased(c);
  m_Texture->Apply();
  return true;
}

void EraseCover::Write(int i, int j, Color32 c) {
  int w = m_Texture->width(), h = m_Texture->height();
  Color32& pixel = m_Colors[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
  // The old pixel's share is taken off before the new one's is added, so erasing a pixel twice
  // counts it once.
  erased_ = erased_ - IsErased(pixel) + IsErased(c);
  pixel = c;
  int row = h - 1 - j;
  m_Texture->Row(row)[i] = c;
  changed_ = changed_.Union({i, row, 1, 1});
}

void EraseCover::Upload() {
  if (changed_.Empty()) return;
  m_Texture->MarkDirty(changed_);
  m_Texture->Apply();
  changed_ = {};
}

void EraseCover::MakeTransparent() {
  Reset(1, 1);
  m_Texture->Apply();
  // The only pixel counts as erased, so the next Check gives 1; `count` keeps its old value until
  // then.
  erased_ = IsErased(m_Colors[0]);
}

// Makes a new texture object, so whoever showed the former one must be given m_Texture again.
void EraseCover::Reset(int width, int height) {
  m_Texture = std::make_shared<Texture>(width, height);
  m_Texture->filterMode = TextureFilter::Bilinear;
  m_Texture->wrapMode = TextureWrap::Clamp;
  m_Colors.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{});
  erased_ = 0;
  changed_ = {};
}
