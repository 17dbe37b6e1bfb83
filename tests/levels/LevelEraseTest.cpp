#include <gmock/gmock.h>

#include <functional>
#include <random>

#include "core/DataManager.hpp"
#include "levels/LevelErase.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/render/SpriteMask.hpp"
#include "tests/levels/StrokeFixture.hpp"

namespace {

// A picture whose pixel (x, y), x from the left and y from the bottom row, is `paint(x, y)`.
std::shared_ptr<Sprite> Picture(int w, int h, const std::function<Color32(int, int)>& paint, float ppu = 100) {
  auto texture = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texture->Row(h - 1 - y)[x] = paint(x, y);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->rect = {0, 0, w, h};
  sprite->pixelsPerUnit = ppu;
  return sprite;
}

constexpr Color32 kInk{40, 40, 40, 255};
Color32 Solid(int, int) { return kInk; }
// Left half transparent: an erased share of exactly 0.5.
Color32 HalfClear(int x, int) { return x < 5 ? Color32{} : kInk; }

}  // namespace

class LevelEraseTest : public StrokeWorld {
 protected:
  // A 2D cover of the picture at `at`, its box the picture's world size.
  Erase2D* Cover(const std::shared_ptr<Sprite>& picture, Vector2 at, int erSize = 30, bool autoScale = false) {
    GameObject* o = GameObject::Create("cover");
    o->transform().SetLocalPosition({at.x, at.y, 0});
    o->AddComponent<SpriteRenderer>()->sprite = picture;
    o->AddComponent<BoxCollider2D>()->size = picture->worldSize();
    o->SetActive(false);  // fields first, then Awake copies the picture
    auto* cover = o->AddComponent<Erase2D>();
    cover->erSize = erSize;
    cover->autoScale = autoScale;
    o->SetActive(true);
    return cover;
  }

  // The level on `o` when given (made before its covers, as a template's root is).
  LevelErase* Level(std::vector<Erase2D*> covers, float target, bool multi, GameObject* o = nullptr) {
    if (!o) o = GameObject::Create("Erase Level");
    auto* level = o->AddComponent<LevelErase>();
    level->isMulti = multi;
    level->targetRemove = target;
    if (multi)
      for (Erase2D* c : covers) level->multiErase2D.emplace_back(c);
    else if (!covers.empty())
      level->erase2D = covers.front();
    level->BeginLevel();
    return level;
  }

  // Down and up at a world point that no cover is under.
  void TapAway() { Tap(0, -8); }
  bool Won() const { return DataManager::CurrentLevel() == 1; }
};

TEST_F(LevelEraseTest, TheCountedShareIsTheScannedOneAfterRandomStrokesMarginsIncluded) {
  // 300 x 200 with a clear margin of 20 pixels and a faint band that already counts as erased.
  Erase2D* cover = Cover(Picture(300, 200, [](int x, int y) {
                           if (x < 20 || y < 20 || x >= 280 || y >= 180) return Color32{};
                           if (x < 40) return Color32{200, 0, 0, 20};
                           return kInk;
                         }),
                         {0, 0}, 25);
  cover->Check();
  EXPECT_GT(cover->count, 0.3f);
  EXPECT_FLOAT_EQ(cover->count, cover->ScanCount());
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-1.7f, 1.7f), y(-1.2f, 1.2f);
  for (int stroke = 0; stroke < 12; ++stroke) {
    Stroke({{x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}}, 4);
    ASSERT_FLOAT_EQ(cover->count, cover->ScanCount()) << "after stroke " << stroke;
  }
  EXPECT_GT(cover->count, 0.6f);
  // The texture shows the working pixels, rows flipped.
  const Texture& shown = *cover->m_Texture;
  for (int j = 0; j < 200; ++j)
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(shown.Row(199 - j)[i], cover->m_Colors[static_cast<size_t>(j) * 300 + i]) << i << "," << j;
}

TEST_F(LevelEraseTest, TheBrushClearsACapsuleBetweenFramesAndNothingMoreWhileStill) {
  // 400 x 100 pixels over 4 x 1 units: 100 pixels a unit, pixel (i, j) at x = -2 + i / 100.
  Erase2D* cover = Cover(Picture(400, 100, Solid), {0, 0}, 10);
  auto erased = [&](int i, int j) { return cover->m_Colors[static_cast<size_t>(j) * 400 + i].a == 0; };
  engine->input().QueuePointerDown(Screen({-1.5f, 0}));
  engine->Step();
  EXPECT_TRUE(erased(50, 50));
  EXPECT_FALSE(erased(80, 50));
  float once = cover->ScanCount();
  for (int f = 0; f < 5; ++f) engine->Step();  // held still
  EXPECT_FLOAT_EQ(cover->ScanCount(), once);
  // One frame later 1.5 units to the right: the whole way between is cleared.
  uint64_t before = cover->m_Texture->version();
  engine->input().QueuePointerMove(Screen({0, 0}));
  engine->Step();
  // Only what the step wrote is published: within the capsule's box, columns 50 - 10 to
  // 200 + 10 and rows 50 ± 10 (from the top), not the whole texture.
  PixelRect changed = cover->m_Texture->ChangedSince(before);
  EXPECT_EQ(changed.Intersect({40, 40, 171, 21}), changed);
  EXPECT_GT(changed.width, 140);
  EXPECT_TRUE(erased(80, 50));
  EXPECT_TRUE(erased(120, 58));
  EXPECT_FALSE(erased(120, 62));  // beyond the radius of the capsule
  EXPECT_TRUE(cover->Drawing);
  engine->input().QueuePointerUp();
  engine->Step();
  EXPECT_FALSE(cover->Drawing);
}

TEST_F(LevelEraseTest, ExactlyTheTargetCompletesInMultiModeButNotInSingleMode) {
  LevelErase* single = Level({Cover(Picture(10, 10, HalfClear), {-2, 0})}, 0.5f, false);
  TapAway();
  engine->StepFrames(3);
  EXPECT_FALSE(single->isDone);
  Destroy(&single->gameObject());

  LevelErase* multi = Level({Cover(Picture(10, 10, HalfClear), {2, 0}), Cover(Picture(10, 10, HalfClear), {4, 0})},
                            0.5f, true);
  TapAway();
  EXPECT_TRUE(multi->isDone);
  EXPECT_TRUE(Won());
  EXPECT_EQ(Haptic(HapticKind::SoftImpact), 1);
  for (const Ref<Erase2D>& c : multi->multiErase2D) EXPECT_FALSE(c->gameObject().activeSelf());
}

TEST_F(LevelEraseTest, SingleModeWaitsForTheFingerToBeUpAndThenClearsTheCover) {
  // The level updates before its cover, so it sees the share measured at a release one frame on.
  GameObject* root = GameObject::Create("Erase Level");
  Erase2D* cover = Cover(Picture(100, 100, Solid), {0, 0}, 60);
  LevelErase* level = Level({cover}, 0.5f, false, root);
  Stroke({{-0.3f, -0.3f}, {0.3f, 0.3f}}, 3);
  ASSERT_GT(cover->count, 0.5f);
  EXPECT_FALSE(level->isDone);
  // Pressed again in the very next frame: held, so no completion however long it stays down.
  engine->input().QueuePointerDown(Screen({0, -8}));
  engine->StepFrames(10);
  EXPECT_FALSE(level->isDone);
  engine->input().QueuePointerUp();
  engine->StepFrames(2);
  EXPECT_TRUE(level->isDone);
  EXPECT_TRUE(Won());
  const Sprite& shown = *cover->GetComponent<SpriteRenderer>()->sprite;
  EXPECT_EQ(shown.texture->width(), 1);
  EXPECT_EQ(shown.texture->GetPixel(0, 0), Color32{});
}

TEST_F(LevelEraseTest, ACoverUnderAnotherShapeOrAStrokeFromTheUiErasesNothing) {
  Erase2D* cover = Cover(Picture(100, 100, Solid), {0, 0});
  float before = cover->ScanCount();
  GameObject* lid = GameObject::Create("lid");
  lid->AddComponent<SpriteRenderer>()->sortingOrder = 5;
  lid->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  Stroke({{-0.1f, 0}, {0.1f, 0}}, 3);
  EXPECT_FLOAT_EQ(cover->ScanCount(), before) << "the lid is found first";
  Destroy(lid);
  engine->Step();

  engine->input().QueuePointerDown(Screen({-0.4f, 0.4f}));
  GameManager::SetIsClickOnUi(true);
  engine->Step();
  eraserSound->Play();
  engine->input().QueuePointerMove(Screen({0.4f, 0.4f}));
  engine->Step();
  EXPECT_FLOAT_EQ(cover->ScanCount(), before);
  GameManager::SetIsClickOnUi(true);
  engine->input().QueuePointerUp();
  engine->Step();
  EXPECT_FALSE(eraserSound->isPlaying()) << "paused on release even so";
}

TEST_F(LevelEraseTest, TheScratchingSoundPlaysWhileTheFingerMovesOnTheCover) {
  Cover(Picture(400, 100, Solid), {0, 0}, 10);
  engine->input().QueuePointerDown(Screen({-1.5f, 0}));
  engine->Step();
  for (int f = 1; f <= 5; ++f) {
    engine->input().QueuePointerMove(Screen({-1.5f + 0.2f * f, 0}));
    engine->Step();
  }
  EXPECT_TRUE(eraserSound->isPlaying());
  engine->StepFrames(20);  // still: the smoothed pointer catches up
  EXPECT_FALSE(eraserSound->isPlaying());
  engine->input().QueuePointerUp();
  engine->Step();
  EXPECT_FALSE(eraserSound->isPlaying());
}

TEST_F(LevelEraseTest, AutoScaleKeepsTheWorldSizeOfACoverOfAnotherPixelsPerUnit) {
  // 100 pixels at 50 a unit: 2 units wide; the made sprite has 100 a unit.
  Erase2D* plain = Cover(Picture(100, 100, Solid, 50), {-3, 0}, 10, false);
  Erase2D* scaled = Cover(Picture(100, 100, Solid, 50), {3, 0}, 10, true);
  EXPECT_FLOAT_EQ(plain->GetComponent<SpriteRenderer>()->sprite->pixelsPerUnit, 100);
  EXPECT_FLOAT_EQ(plain->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(scaled->transform().localScale().x, 2);
  EXPECT_FLOAT_EQ(scaled->GetComponent<BoxCollider2D>()->size.x, 1);
  EXPECT_FLOAT_EQ(scaled->GetComponent<BoxCollider2D>()->bounds().size.x, 2);
}

TEST_F(LevelEraseTest, AMaskCoverScratchesItsMask) {
  GameObject* o = GameObject::Create("mask");
  o->SetActive(false);
  o->AddComponent<SpriteMask>()->sprite = Picture(100, 100, Solid);
  o->AddComponent<BoxCollider2D>();
  auto* cover = o->AddComponent<Erase2D>();
  cover->isMask = true;
  o->SetActive(true);
  EXPECT_EQ(o->GetComponent<SpriteMask>()->sprite->texture, cover->m_Texture);
  Stroke({{-0.2f, 0}, {0.2f, 0}}, 3);
  EXPECT_GT(cover->count, 0.2f);
}

TEST_F(LevelEraseTest, ACoverWithoutAPictureIsReportedAndTheLevelNeverCompletes) {
  GameObject* o = GameObject::Create("blank");
  o->AddComponent<SpriteRenderer>();
  o->AddComponent<BoxCollider2D>();
  auto* cover = o->AddComponent<Erase2D>();
  LogCapture log;
  LevelErase* level = Level({cover}, 0, true);
  EXPECT_EQ(log.Count("Erase Level: 'Erase Level' LevelErase.multiErase2D[0]: 'blank' has no sprite renderer with a picture",
                      LogLevel::Error),
            1)
      << log.Joined();
  Stroke({{-0.2f, 0}, {0.2f, 0}}, 3);
  EXPECT_FALSE(level->isDone);
  EXPECT_FALSE(Won());
}

class MeshCoverTest : public LevelEraseTest {
 protected:
  // A 2 x 2 quad at the origin whose 100 x 100 texture is red on the left half.
  Erase* MeshCover(bool isTest) {
    GameObject* o = GameObject::Create("mesh");
    auto mesh = std::make_shared<const Mesh>(Mesh::Quad(2, 2));
    auto* filter = o->AddComponent<MeshFilter>();
    filter->mesh = mesh;
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->material.mainTexture = Picture(100, 100, [](int x, int) {
                                       return x < 50 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
                                     })->texture;
    auto* collider = o->AddComponent<MeshCollider>();
    auto* cover = o->AddComponent<Erase>();
    cover->erSize = 10;
    cover->isTest = isTest;
    cover->meshCollider = collider;
    cover->meshFilter = filter;
    engine->Step();
    return cover;
  }
};

TEST_F(MeshCoverTest, TheRayClearsADiscAtTheTextureCoordinatesAndRedDecidesTheShare) {
  Erase* cover = MeshCover(true);
  // The blue right half counts as erased already (its red is 0).
  EXPECT_FLOAT_EQ(cover->ScanCount(), 0.5f);
  EXPECT_EQ(cover->GetComponent<MeshRenderer>()->material.mainTexture, cover->m_Texture);
  // Hovering erases too: the ray follows the pointer, pressed or not.
  engine->input().QueuePointerMove(Screen({-0.5f, 0.5f}));
  engine->Step();
  // uv (0.25, 0.75): pixel (25, 75) from the bottom-left.
  EXPECT_EQ(cover->m_Colors[75 * 100 + 25], Color32{});
  EXPECT_EQ(cover->m_Texture->Row(24)[25], Color32{});
  EXPECT_NE(cover->m_Colors[75 * 100 + 40], Color32{});
  EXPECT_GT(cover->count, 0.5f);
  EXPECT_FLOAT_EQ(cover->count, cover->ScanCount());
}

TEST_F(MeshCoverTest, WithoutIsTestNothingIsErasedAndASingleLevelCompletesOnTheShare) {
  Erase* idle = MeshCover(false);
  engine->input().QueuePointerMove(Screen({-0.5f, 0.5f}));
  engine->Step();
  EXPECT_FLOAT_EQ(idle->ScanCount(), 0.5f);
  Destroy(&idle->gameObject());
  engine->Step();

  Erase* cover = MeshCover(true);
  GameObject* o = GameObject::Create("Mesh Level");
  auto* level = o->AddComponent<LevelErase>();
  level->erase = cover;
  level->targetRemove = 0.55f;
  level->BeginLevel();
  for (float y = -0.9f; y <= 0.9f; y += 0.1f) {
    engine->input().QueuePointerMove(Screen({-0.5f, y}));
    engine->Step();
  }
  EXPECT_TRUE(level->isDone);
  EXPECT_EQ(cover->GetComponent<MeshRenderer>()->material.mainTexture->width(), 1);
}
