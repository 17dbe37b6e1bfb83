#pragma once
// An engine with a small screen and a content folder written by the test, a camera looking at
// the origin, and helpers to place sprites and read the drawn frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

class RenderTest : public ::testing::Test {
 protected:
  // 100 x 200 pixels; the camera shows 1 x 2 units, so one unit is 100 pixels and the world
  // origin is the pixel (50, 100).
  static constexpr int kWidth = 100, kHeight = 200;

  RenderTest() : engine(Settings(content)) {
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 1;
    camera->backgroundColor = Color(0, 0, 0, 1);
    camera->transform().SetPosition({0, 0, -10});
  }

  static EngineSettings Settings(const TempDir& dir) {
    EngineSettings s;
    s.contentRoot = dir.path();
    s.screenWidth = kWidth;
    s.screenHeight = kHeight;
    return s;
  }

  void Write(const std::string& relative, const std::string& text) {
    auto file = content.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

public:
  // A sprite of one colour, `w` x `h` pixels at 100 pixels per unit.
  static std::shared_ptr<Sprite> Solid(int w, int h, Color32 c) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture>(w, h, c);
    s->texture->filterMode = TextureFilter::Nearest;
    s->rect = {0, 0, w, h};
    return s;
  }

protected:
  SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<const Sprite> sprite,
                            Vector3 position) {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->transform().SetPosition(position);
    return r;
  }

  FrameBuffer Frame() { return Screenshot::Capture(engine); }

  LogCapture log;
  TempDir content;
  PlatformEngine engine;
  Camera* camera = nullptr;
};

inline constexpr Color32 kOpaqueBlack{0, 0, 0, 255};
inline constexpr Color32 kOpaqueRed{255, 0, 0, 255};
inline constexpr Color32 kOpaqueGreen{0, 255, 0, 255};
inline constexpr Color32 kOpaqueBlue{0, 0, 255, 255};
