/*
 * Scratches a 2D cover away under the pressed pointer. Awake copies the picture of the sprite or
 * mask and shows the copy in its place; while the button is held, Update looks for this object
 * under the pointer and lets UpdateTexture clear the stretch since the previous step. Pixels are
 * uploaded at each step, but the share is measured only at release. `Drawing` and `lastPos` carry
 * a stroke from one frame to the next.
 */
#include "levels/Erase2D.hpp"

#include <algorithm>
#include <cmath>

#include "common/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/runtime/Time.hpp"

using Zevra::Common::SoundManager;

namespace {

// Sprites made at run time, as the platform makes them.
constexpr float kDefaultPixelsPerUnit = 100;

// The largest local x of a sprite's bounds.
float MaxX(const Sprite& s) { return (1 - s.pivot.x) * static_cast<float>(s.rect.width) / s.pixelsPerUnit; }

}  // namespace

void Erase2D::Awake() {
  std::shared_ptr<const Sprite> former;
  if (isMask) {
    if (auto* mask = GetComponent<SpriteMask>()) former = mask->sprite;
  } else {
    spriteRend = GetComponent<SpriteRenderer>();
    if (spriteRend) former = spriteRend->sprite;
  }
  const Texture* picture = former ? former->texture.get() : nullptr;
  // A missing component, sprite or texture arrives here as a null picture and ends the set-up, so
  // `former` is set in the lines below.
  if (!CopyPicture(picture, isMask ? "has no sprite mask with a picture to copy"
                                   : "has no sprite renderer with a picture to copy"))
    return;
  source = GameManager::Instance()->eraserSound;
  ShowWorking(former->rect, former.get());
}

void Erase2D::ShowWorking(PixelRect rect, const Sprite* former) {
  auto made = std::make_shared<Sprite>();
  made->texture = m_Texture;
  made->rect = rect;
  made->pivot = {0.5f, 0.5f};
  made->pixelsPerUnit = kDefaultPixelsPerUnit;
  made->name = former ? former->name : "cleared";
  // Example: a centred sprite 200 wide at 50 pixels per unit reaches 2 units from its pivot, its
  // replacement at 100 reaches 1, so the ratio is 2. The scale is doubled and the box halved,
  // because the box grows with the scale. The test for a positive extent keeps the division from
  // meeting zero.
  if (autoScale && former && MaxX(*made) > 0) {
    float ratio = MaxX(*former) / MaxX(*made);
    transform().SetLocalScale(transform().localScale() * ratio);
    if (auto* box = GetComponent<BoxCollider2D>()) box->size = box->size / ratio;
  }
  if (isMask) {
    if (auto* mask = GetComponent<SpriteMask>()) mask->sprite = made;
  } else if (spriteRend) {
    spriteRend->sprite = made;
  }
}

void Erase2D::Update() {
  currentPositon = Vector2(Input::mousePosition());
  deltaPositon = currentPositon - lastPositon;
  // The follower closes part of the gap each frame: a third of it at 60 frames per second, the
  // whole of it from 0.05 seconds upwards.
  lastPositon += deltaPositon * std::clamp(Time::deltaTime() * 20, 0.0f, 1.0f);
  // Stands before the UI guard, so that letting go over the UI still stops the sound.
  if (Input::GetMouseButtonUp(0)) PauseSound();
  if (GameManager::IsClickOnUi()) return;
  if (Input::GetMouseButton(0)) {
    Camera* camera = Camera::main();
    if (camera && m_Texture) {
      Vector2 world(camera->ScreenToWorldPoint(Input::mousePosition()));
      hit = {Physics2D::OverlapPoint(world), world};
      if (hit.collider && &hit.collider->gameObject() == &gameObject()) {
        if (deltaPositon.Magnitude() > 1) PlaySound();
        else PauseSound();
        // Must run before `Drawing` is set: the first step of a stroke sees it false and starts
        // from its own pixel instead of drawing a line from the previous stroke.
        UpdateTexture();
        Drawing = true;
      }
    }
  } else {
    Drawing = false;
    PauseSound();
  }
  if (Input::GetMouseButtonUp(0)) {
    PauseSound();
    Check();
  }
}

void Erase2D::UpdateTexture() {
  if (!m_Texture || !hit.collider) return;
  int w = m_Texture->width(), h = m_Texture->height();
  Bounds box = hit.collider->bounds();
  // Both sizes are divisors below.
  if (box.size.x <= 0 || box.size.y <= 0) return;
  Vector3 lo = box.min();
  // Maps the box onto the whole texture: with a box 4 wide starting at -2 and 200 pixels across, a
  // point at x = 1 gives 3 * 200 / 4 = 150.
  Vector2Int at{static_cast<int>((hit.point.x - lo.x) * static_cast<float>(w) / box.size.x),
                static_cast<int>((hit.point.y - lo.y) * static_cast<float>(h) / box.size.y)};
  if (!Drawing) lastPos = at;
  int r = erSize;
  // The rectangle around both ends widened by the radius, cut to the texture so that Write gets
  // only pixels inside it.
  int x0 = std::clamp(std::min(at.x, lastPos.x) - r, 0, w), x1 = std::clamp(std::max(at.x, lastPos.x) + r, 0, w);
  int y0 = std::clamp(std::min(at.y, lastPos.y) - r, 0, h), y1 = std::clamp(std::max(at.y, lastPos.y) + r, 0, h);
  // The capsule from lastPos to `at`: each pixel against its nearest point of the segment.
  float ax = static_cast<float>(lastPos.x), ay = static_cast<float>(lastPos.y);
  float dx = static_cast<float>(at.x) - ax, dy = static_cast<float>(at.y) - ay;
  float length2 = dx * dx + dy * dy;
  float r2 = static_cast<float>(r) * static_cast<float>(r);
  Color32 zero = Color32::From(zeroAlpha);
  for (int j = y0; j < y1; ++j) {
    const Color32* row = m_Colors.data() + static_cast<size_t>(j) * static_cast<size_t>(w);
    for (int i = x0; i < x1; ++i) {
      // Pixels that already hold the erasing colour need no distance test and do not widen the
      // area to upload.
      if (row[i] == zero) continue;
      float px = static_cast<float>(i) - ax, py = static_cast<float>(j) - ay;
      // `t` is the nearest point's place along the segment. From (0, 0) to (10, 0), pixel (4, 3)
      // gives 40 / 100 = 0.4, so its distance is 3. A step without movement has no length to
      // divide by; `t` is then 0 and the capsule becomes a disc.
      float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
      float ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey <= r2) Write(i, j, zero);
    }
  }
  lastPos = at;
  Upload();
}

// The new texture is a single pixel, hence the 1 x 1 rectangle; with no former sprite there is
// nothing to match in scale.
void Erase2D::ClearAll() {
  MakeTransparent();
  ShowWorking({0, 0, 1, 1}, nullptr);
}

// Called on every frame of movement, so a sound that is already playing is left to run on rather
// than started again.
void Erase2D::PlaySound() {
  if (source && !SoundManager::Instance()->IsMuteSound() && !source->isPlaying()) source->Play();
}

void Erase2D::PauseSound() {
  if (source && !SoundManager::Instance()->IsMuteSound() && source->isPlaying()) source->Pause();
}

void Erase2D::Reflect(TypeBuilder<Erase2D>& t) {
  t.Field("zeroAlpha", &Erase2D::zeroAlpha)
      .Field("erSize", &Erase2D::erSize)
      .Field("autoScale", &Erase2D::autoScale)
      .Field("isMask", &Erase2D::isMask);
}

REGISTER_COMPONENT(Erase2D)
