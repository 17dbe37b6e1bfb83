/*
 * Casts a ray from the camera through the pointer and clears a disc of the cover's working pixels
 * where it meets this object. Start puts the working texture in the material; from then on Update
 * finds the hit and UpdateTexture writes, measures and uploads in that order. Without a working
 * texture Update does nothing, and Problem gives the reason.
 */
#include "levels/Erase.hpp"

#include <algorithm>

#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Time.hpp"

namespace {
constexpr const char* kNoRenderer = "has no mesh renderer";
constexpr const char* kNoTexture = "has a material without a main texture to copy";
}  // namespace

void Erase::Start() {
  cam = Camera::main();
  rend = GetComponent<MeshRenderer>();
  if (!CopyPicture(rend ? rend->material.mainTexture.get() : nullptr, rend ? kNoTexture : kNoRenderer)) return;
  rend->material.mainTexture = m_Texture;
}

// Until the copy exists, the renderer and its material are examined directly, so the answer does
// not depend on Start having run.
std::string Erase::Problem() const {
  if (m_Texture) return {};
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return kNoRenderer;
  return renderer->material.mainTexture ? EraseCover::Problem() : kNoTexture;
}

void Erase::Update() {
  if (!isTest || !m_Texture) return;
  if (cam) {
    // Hovering counts: the ray follows the pointer whether or not it is held, over the UI too.
    Ray ray = cam->ScreenPointToRay(Vector2(Input::mousePosition()));
    // A miss empties `hit`, so the test below cannot act on the collider of an earlier frame.
    if (!Physics::Raycast(ray, hit)) hit = {};
    if (hit.collider && &hit.collider->gameObject() == &gameObject()) {
      UpdateTexture(hit);
      if (rend) rend->material.mainTexture = m_Texture;
    }
  }
  if (Time::frameCount() % 2 == 0 && meshCollider) {
    meshCollider->mesh = nullptr;
    meshCollider->mesh = meshFilter ? meshFilter->mesh : nullptr;
  }
}

void Erase::UpdateTexture(const RaycastHit& at) {
  if (!m_Texture) return;
  int w = m_Texture->width(), h = m_Texture->height();
  // Scales the 0 to 1 coordinates to pixels: 0.5 on a texture 256 wide gives 128.
  int x = static_cast<int>(at.textureCoord.x * static_cast<float>(w));
  int y = static_cast<int>(at.textureCoord.y * static_cast<float>(h));
  int r = erSize;
  Color32 zero = Color32::From(zeroAlpha);
  // Both ends are clamped to the texture, as Write needs a pixel inside it; a disc wholly outside
  // leaves an empty loop.
  for (int i = std::clamp(x - r, 0, w); i < std::clamp(x + r, 0, w); ++i)
    for (int j = std::clamp(y - r, 0, h); j < std::clamp(y + r, 0, h); ++j)
      if ((i - x) * (i - x) + (j - y) * (j - y) <= r * r) Write(i, j, zero);
  Check();
  Upload();
}

// MakeTransparent replaces the texture object, so the material must be given the new one.
void Erase::ClearAll() {
  MakeTransparent();
  if (rend) rend->material.mainTexture = m_Texture;
}

void Erase::Reflect(TypeBuilder<Erase>& t) {
  t.Field("zeroAlpha", &Erase::zeroAlpha)
      .Field("erSize", &Erase::erSize)
      .Field("isTest", &Erase::isTest)
      .Field("meshCollider", &Erase::meshCollider)
      .Field("meshFilter", &Erase::meshFilter);
}

REGISTER_COMPONENT(Erase)
