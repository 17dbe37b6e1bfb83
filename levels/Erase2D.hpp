#pragma once
// A cover in the 2D scene, a sprite or a sprite mask with a box shape, that the finger scratches
// away. Its picture is copied into a working texture when it is created (sprites made at run time
// have 100 pixels per unit); the brush clears a capsule of radius erSize along the finger's path
// between two frames, the box mapped onto the whole texture. The erased share is measured when
// the finger is lifted. The game driver's eraser sound plays while the finger moves on it.
#include "levels/EraseCover.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

class Erase2D : public EraseCover {
 public:
  // What the point query under the finger found last.
  struct Hit {
    Ref<Collider2D> collider;
    Vector2 point;
  };

  Hit hit;
  Ref<SpriteRenderer> spriteRend;
  // Texture pixel of the previous brush step.
  Vector2Int lastPos;
  bool Drawing = false;
  // Keeps the cover's world size when its sprite is replaced by one of another pixels per unit.
  bool autoScale = false;
  bool isMask = false;
  // The pointer in screen pixels, its smoothed follower, and the difference before smoothing.
  Vector2 currentPositon;
  Vector2 lastPositon;
  Vector2 deltaPositon;
  Ref<AudioSource> source;

  Erase2D() : EraseCover(Measure::Alpha, Color(1, 1, 1, 0), 30) {}

  // One brush step at `hit`.
  void UpdateTexture();
  void ClearAll() override;
  void PlaySound();
  void PauseSound();

  static void Reflect(TypeBuilder<Erase2D>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Makes the sprite of the working texture and shows it where the source sprite was.
  void ShowWorking(PixelRect rect, const Sprite* former);
};
