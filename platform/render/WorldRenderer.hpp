#pragma once
// Draws a frame: the world as the main camera sees it, then the overlay passes (the UI is one).
//
// The world pass clears to the camera's background colour (black without a camera) and draws
// every active sprite, line, mesh and world skeleton ordered by sorting layer, then sorting order,
// then depth (farther first: the camera looks along +z, depth is the object's position), then
// creation order of the objects. Sprites with a mask interaction draw only inside or only outside
// the frame's mask area, the union of every active sprite mask.
//
// Textures are sampled straight from their pixels, so a texture written and Applied shows in the
// next frame drawn, and nothing is copied to "upload" it. What the renderer does keep per texture
// is the version it last drew, so it can tell (and count) which textures changed and by how much.
//
// An engine service: engine.services().Get<WorldRenderer>(). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Rasterizer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/StillLayers.hpp"
#include "platform/render/Texture.hpp"

class CameraView;
class DrawList;
class Engine;
class LineRenderer;
class MeshRenderer;
class SkeletonAnimation;
class SkeletonComponent;
class SpriteMask;
class SpriteRenderer;
class World;

class WorldRenderer {
 public:
  explicit WorldRenderer(Engine& engine);
  ~WorldRenderer();

  using Pass = std::function<void(FrameBuffer&)>;
  // Passes run after the world, lowest order first; equal orders in the order added. Adding a
  // name again replaces that pass. A pass draws through a Rasterizer on the frame it is given
  // (which records), never into its pixels.
  void AddPass(std::string name, int order, Pass pass);
  void RemovePass(std::string_view name);

  // Draws the frame at its size: records what it shows, then redraws only where that differs
  // from what the frame showed (all of it the first time). frame.dirty() then tells where.
  void Draw(FrameBuffer& frame);

  // Draws a skeleton's attachments, carried from skeleton space to pixels by the matrix, their
  // alpha times `opacity`. The world pass uses it, and so does the UI for its skeletons.
  void DrawSkeleton(Rasterizer& raster, const SkeletonComponent& skeleton,
                    const Matrix4x4& skeletonToPixels, float opacity = 1);

  struct FrameStats {
    int drawn = 0;               // sprites, lines, meshes and skeleton attachments (the UI's too)
    int masks = 0;               // sprite masks stamped into the mask area
    int texturesChanged = 0;     // textures drawn whose version moved since they were last drawn
    uint64_t changedPixels = 0;  // the area of their changed rectangles
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  struct Item;
  struct SeenTexture {
    std::weak_ptr<const Texture> texture;
    uint64_t version = 0;
    uint64_t frame = 0;
  };

  void Record(FrameBuffer& frame);
  // Finds the world's renderers and masks again once a component came, went or turned on or off.
  void Gather();
  void Collect(const CameraView& view);
  void StampMasks(Rasterizer& raster, const CameraView& view);
  void DrawItem(Rasterizer& raster, const CameraView& view, const Item& item);
  void DrawSprite(Rasterizer& raster, const Matrix4x4& toPixels, const Sprite& sprite, Color tint,
                  bool flipX, bool flipY);
  void NoteTexture(const std::shared_ptr<const Texture>& texture);
  // Skeleton attachments name their sprites by content path; each is loaded once.
  const Sprite* AttachmentSprite(std::string_view path);

  Engine& engine_;
  struct NamedPass {
    std::string name;
    int order;
    Pass draw;
  };
  std::vector<NamedPass> passes_;
  // What Gather found, and the world and its components' version then.
  struct Found {
    const World* world = nullptr;
    uint64_t version = 0;
    std::vector<SpriteRenderer*> sprites;
    std::vector<LineRenderer*> lines;
    std::vector<MeshRenderer*> meshes;
    std::vector<SkeletonAnimation*> skeletons;
    std::vector<SpriteMask*> masks;
  };
  Found found_;
  std::vector<Item> items_;
  std::unique_ptr<MaskBuffer> mask_;
  std::shared_ptr<DrawList> spare_;  // the list being recorded; the frame keeps the one shown
  StillLayers still_;
  std::vector<RasterVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::unordered_map<const Texture*, SeenTexture> seen_;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> attachmentSprites_;
  uint64_t frameNumber_ = 0;
  FrameStats stats_;
};
