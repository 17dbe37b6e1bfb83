/*
 * Turns the world as the main camera sees it into pixels, redrawing only where the picture
 * changed. Draw records a whole frame as a list of commands, compares it with the list the frame
 * buffer already shows, and has the changed rectangles redrawn. Recording gathers the drawable
 * components, sorts them back to front, stamps the sprite masks if a sprite asks for them, draws
 * the items and then runs the added passes. Textures met on the way are noted, so the statistics
 * tell how many changed and by how many pixels.
 */
#include "platform/render/WorldRenderer.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

// One thing to draw, with the keys Collect sorts by. `kind` says which class `source` really is,
// and DrawItem casts by it unchecked, so the two must be set together.
struct WorldRenderer::Item {
  enum class Kind { Sprite, Line, Mesh, Skeleton };
  Kind kind;
  Component* source;
  int layer, order;
  float depth;
  uint64_t creation;
};

namespace {

// The sprite's rectangle in its own space (units, pivot at the origin) carried to pixels.
void SpriteCorners(const Matrix4x4& toPixels, const Sprite& sprite, bool flipX, bool flipY,
                   RasterVertex (&out)[4]) {
  Vector2 size = sprite.worldSize();
  float x0 = -sprite.pivot.x * size.x, x1 = x0 + size.x;
  float y0 = -sprite.pivot.y * size.y, y1 = y0 + size.y;
  // Negating both edges mirrors about the pivot, which is the origin here: with a width of 4 and
  // pivot.x 0.25, the edges -1 and 3 become 1 and -3.
  if (flipX) x0 = -x0, x1 = -x1;
  if (flipY) y0 = -y0, y1 = -y1;
  const Texture& t = *sprite.texture;
  float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
  const PixelRect& r = sprite.rect;
  float u0 = r.x / tw, u1 = (r.x + r.width) / tw;
  // The rect counts from the top row, v from the bottom. In a texture 100 high, a rect at y 10 of
  // height 30 spans v 0.6 to 0.9.
  float vBottom = 1 - (r.y + r.height) / th, vTop = 1 - r.y / th;
  auto corner = [&](float x, float y, float u, float v) {
    return RasterVertex{Vector2(toPixels.MultiplyPoint({x, y, 0})), {u, v}};
  };
  out[0] = corner(x0, y0, u0, vBottom);
  out[1] = corner(x1, y0, u1, vBottom);
  out[2] = corner(x1, y1, u1, vTop);
  out[3] = corner(x0, y1, u0, vTop);
}

MaskTest TestFor(SpriteMaskInteraction interaction) {
  switch (interaction) {
    case SpriteMaskInteraction::VisibleInsideMask:
      return MaskTest::VisibleInside;
    case SpriteMaskInteraction::VisibleOutsideMask:
      return MaskTest::VisibleOutside;
    default:
      return MaskTest::None;
  }
}

}  // namespace

WorldRenderer::WorldRenderer(Engine& engine) : engine_(engine) {}

// Defined here because Item is complete only in this file, and destroying items_ needs its full
// type.
WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::AddPass(std::string name, int order, Pass pass) {
  RemovePass(name);
  // upper_bound lands after passes of equal order, so those run in the order they were added:
  // adding 10 to 0, 10, 20 puts it third.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                             [](int o, const NamedPass& p) { return o < p.order; });
  passes_.insert(at, {std::move(name), order, std::move(pass)});
}

void WorldRenderer::RemovePass(std::string_view name) {
  std::erase_if(passes_, [&](const NamedPass& p) { return p.name == name; });
}

void WorldRenderer::Draw(FrameBuffer& frame) {
  if (!spare_) spare_ = std::make_shared<DrawList>();
  spare_->Reset();
  frame.recording = spare_.get();
  Record(frame);
  frame.recording = nullptr;
  const PixelRect whole{0, 0, frame.width(), frame.height()};
  size_t lead = frame.shown ? spare_->SameLead(*frame.shown) : 0;
  frame.dirty_ = frame.shown ? spare_->Changes(*frame.shown, whole, lead) : std::vector<PixelRect>{whole};
  still_.Redraw(frame, *spare_, frame.shown.get(), lead);
  // The list just drawn becomes what the frame shows, and the former one is reused for the next
  // recording. This comes after Redraw, which still compares against the former. After a first
  // frame spare_ is null, so the next Draw makes a second list.
  std::swap(spare_, frame.shown);
}

void WorldRenderer::Record(FrameBuffer& frame) {
  ++frameNumber_;
  stats_ = {};
  Rasterizer raster(frame);
  if (Camera* camera = Camera::main()) {
    CameraView view(*camera, frame.width(), frame.height());
    Color background = camera->backgroundColor;
    background.a = 1;  // the screen is opaque
    raster.Clear(background);
    Collect(view);
    bool masked = std::any_of(items_.begin(), items_.end(), [](const Item& item) {
      return item.kind == Item::Kind::Sprite &&
             static_cast<SpriteRenderer*>(item.source)->maskInteraction !=
                 SpriteMaskInteraction::None;
    });
    if (masked) StampMasks(raster, view);
    for (const Item& item : items_) DrawItem(raster, view, item);
  } else {
    raster.Clear(Color::Black());
  }
  for (size_t i = 0; i < passes_.size(); ++i) passes_[i].draw(frame);
  std::erase_if(seen_, [](const auto& entry) { return entry.second.texture.expired(); });
}

void WorldRenderer::Gather() {
  World& world = engine_.world();
  // The component lists are searched anew only when the world or its components version differs
  // from the last search. They hold bare pointers, so reuse relies on that version moving whenever
  // a component comes or goes.
  if (found_.world == &world && found_.version == world.componentsVersion()) return;
  found_ = {&world,
            world.componentsVersion(),
            world.FindObjectsOfType<SpriteRenderer>(),
            world.FindObjectsOfType<LineRenderer>(),
            world.FindObjectsOfType<MeshRenderer>(),
            world.FindObjectsOfType<SkeletonAnimation>(),
            world.FindObjectsOfType<SpriteMask>()};
}

void WorldRenderer::Collect(const CameraView& view) {
  items_.clear();
  Gather();
  auto add = [&](Item::Kind kind, Component* c, int layer, int order) {
    float depth = view.WorldToPixel(c->transform().position()).z;
    items_.push_back({kind, c, layer, order, depth, c->gameObject().sequence()});
  };
  // The checks here and below are what let DrawItem use the sprite, its texture and the mesh
  // without testing for null.
  for (auto* s : found_.sprites)
    if (s->sprite && s->sprite->texture)
      add(Item::Kind::Sprite, s, s->sortingLayer, s->sortingOrder);
  for (auto* l : found_.lines)
    if (l->positions.size() >= 2) add(Item::Kind::Line, l, l->sortingLayer, l->sortingOrder);
  for (auto* m : found_.meshes) {
    auto* filter = m->GetComponent<MeshFilter>();
    if (filter && filter->mesh) add(Item::Kind::Mesh, m, m->sortingLayer, m->sortingOrder);
  }
  for (auto* k : found_.skeletons)
    if (k->enabled()) add(Item::Kind::Skeleton, k, k->sortingLayer, k->sortingOrder);
  // Within equal layer and order the larger depth comes first and is painted over by the nearer:
  // depth 9 before depth 4. Equal depths fall back to the objects' sequence, lower first. Items of
  // one object can tie on everything, and the stable sort then keeps the order of the loops above:
  // sprites, lines, meshes, skeletons.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.creation < b.creation;
  });
}

void WorldRenderer::StampMasks(Rasterizer& raster, const CameraView& view) {
  if (!mask_ || mask_->width() != view.width() || mask_->height() != view.height())
    mask_ = std::make_unique<MaskBuffer>(view.width(), view.height());
  // Needed also when the buffer is reused, since the marks of an earlier frame would otherwise add
  // to this one's.
  raster.ClearMask(*mask_);
  static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  for (auto* m : found_.masks) {
    if (!m->enabled() || !m->sprite || !m->sprite->texture) continue;
    RasterVertex corners[4];
    Matrix4x4 toPixels = view.worldToPixels() * m->transform().localToWorldMatrix();
    SpriteCorners(toPixels, *m->sprite, false, false, corners);
    const Texture& texture = *m->sprite->texture;
    // Nearest texels: the mask edge is where the texture's own alpha crosses the cutoff.
    raster.StampMask(*mask_, corners, kQuad, {&texture, texture.wrapMode, TextureFilter::Nearest},
                     m->alphaCutoff);
    NoteTexture(m->sprite->texture);
    ++stats_.masks;
  }
}

void WorldRenderer::DrawItem(Rasterizer& raster, const CameraView& view, const Item& item) {
  const Matrix4x4& toPixels = view.worldToPixels();
  switch (item.kind) {
    case Item::Kind::Sprite: {
      auto* s = static_cast<SpriteRenderer*>(item.source);
      raster.SetMask(mask_.get(), TestFor(s->maskInteraction));
      DrawSprite(raster, toPixels * s->transform().localToWorldMatrix(), *s->sprite, s->color,
                 s->flipX, s->flipY);
      // The mask is switched off again so that lines, meshes and skeletons drawn next are not cut
      // by it.
      raster.SetMask(nullptr, MaskTest::None);
      break;
    }
    case Item::Kind::Line: {
      auto* l = static_cast<LineRenderer*>(item.source);
      LineStrip strip;
      l->BuildStrip(strip);
      if (strip.indices.empty()) return;
      vertices_.clear();
      for (const LineStrip::Corner& c : strip.corners)
        vertices_.push_back(
            {Vector2(toPixels.MultiplyPoint(c.position)), l->material.Transform(c.uv), c.color});
      const Texture* texture = l->material.mainTexture.get();
      if (texture) NoteTexture(l->material.mainTexture);
      raster.DrawTriangles(vertices_, strip.indices,
                           texture ? TextureSampling::Of(*texture) : TextureSampling{},
                           l->material.color);
      ++stats_.drawn;
      break;
    }
    case Item::Kind::Mesh: {
      auto* m = static_cast<MeshRenderer*>(item.source);
      const Mesh& mesh = *m->GetComponent<MeshFilter>()->mesh;
      Matrix4x4 meshToPixels = toPixels * m->transform().localToWorldMatrix();
      vertices_.clear();
      for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        vertices_.push_back(
            {Vector2(meshToPixels.MultiplyPoint(mesh.vertices[i])), m->material.Transform(uv)});
      }
      // Negative indices become huge and are skipped like any index past the vertices.
      indices_.assign(mesh.triangles.begin(), mesh.triangles.end());
      const Texture* texture = m->material.mainTexture.get();
      if (texture) NoteTexture(m->material.mainTexture);
      raster.DrawTriangles(vertices_, indices_,
                           texture ? TextureSampling::Of(*texture) : TextureSampling{},
                           m->material.color);
      ++stats_.drawn;
      break;
    }
    case Item::Kind::Skeleton: {
      auto* k = static_cast<SkeletonAnimation*>(item.source);
      DrawSkeleton(raster, *k, toPixels * k->transform().localToWorldMatrix());
      break;
    }
  }
}

// Draws the attachments as sprites whose transforms already end in pixels, since the walk starts
// from skeletonToPixels. `opacity` multiplies into the attachment's own alpha: 0.5 on 0.5 gives
// 0.25. Attachments without a usable sprite are left out.
void WorldRenderer::DrawSkeleton(Rasterizer& raster, const SkeletonComponent& skeleton,
                                 const Matrix4x4& skeletonToPixels, float opacity) {
  skeleton.ForEachAttachment(skeletonToPixels, [&](const AttachmentDraw& a) {
    Color tint = a.color;
    tint.a *= opacity;
    const Sprite* sprite = AttachmentSprite(a.sprite);
    if (sprite) DrawSprite(raster, a.transform, *sprite, tint, false, false);
  });
}

void WorldRenderer::DrawSprite(Rasterizer& raster, const Matrix4x4& toPixels, const Sprite& sprite,
                               Color tint, bool flipX, bool flipY) {
  RasterVertex corners[4];
  SpriteCorners(toPixels, sprite, flipX, flipY, corners);
  raster.DrawQuad(corners, TextureSampling::Of(*sprite.texture), tint);
  NoteTexture(sprite.texture);
  ++stats_.drawn;
}

void WorldRenderer::NoteTexture(const std::shared_ptr<const Texture>& texture) {
  SeenTexture& seen = seen_[texture.get()];
  bool first = seen.texture.expired();  // new here, or a new texture at this address
  if (first) seen = {texture, 0, 0};
  // A texture drawn many times in a frame is counted once. The frame of 0 set above keeps a new
  // one from being passed over, as Record raises frameNumber_ before anything is drawn.
  if (seen.frame == frameNumber_) return;
  seen.frame = frameNumber_;
  if (!first && seen.version == texture->version()) return;
  // A first sight counts in full, 64 by 32 giving 2048 pixels. Later, a texture one version ahead
  // counts its last applied rectangle, and one further ahead counts in full again.
  PixelRect changed = first ? PixelRect{0, 0, texture->width(), texture->height()}
                            : texture->ChangedSince(seen.version);
  ++stats_.texturesChanged;
  stats_.changedPixels +=
      static_cast<uint64_t>(changed.width) * static_cast<uint64_t>(changed.height);
  seen.version = texture->version();
}

const Sprite* WorldRenderer::AttachmentSprite(std::string_view path) {
  auto found = attachmentSprites_.find(path);
  if (found == attachmentSprites_.end()) {
    // Loaded through the library's cache; a failure is logged once and then remembered here.
    found =
        attachmentSprites_.emplace(std::string(path), engine_.content().Load<Sprite>(path)).first;
  }
  // A failed load stays in the map as null, so the path is not tried again. The map entry keeps
  // hold of the sprite; callers get a bare pointer and must not free it.
  const Sprite* sprite = found->second.get();
  return sprite && sprite->texture ? sprite : nullptr;
}
