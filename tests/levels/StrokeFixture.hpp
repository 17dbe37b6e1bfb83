#pragma once
// A headless level world for the finger-driven mechanics: the level world's camera and sound
// journal, a game driver that never starts its sequence (its eraser sound is what covers play),
// the sound clips the mechanics use, and strokes in world units through the real input path.

#include <initializer_list>
#include <string>
#include <vector>

#include "core/GameManager.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "tests/levels/LevelWorld.hpp"

class StrokeWorld : public LevelWorld {
 protected:
  StrokeWorld() {
    for (const char* clip : {"correct", "clap", "levelComplete", "erase"})
      Write(std::string("Sounds/") + clip + ".json", R"({ "kind": "tone", "frequency": 440, "duration": 0.1 })");
    Write("Sound Table.json", R"({ "correct": "Sounds/correct", "clap": "Sounds/clap",
                                   "levelComplete": "Sounds/levelComplete" })");
    AddDriver();
  }

  // The game scene's driver, disabled so that its start sequence never runs.
  void AddDriver() {
    GameObject* driver = GameObject::Create("GameManager");
    eraserSound = driver->AddComponent<AudioSource>();
    eraserSound->clip = Resources::Load<AudioClip>("Sounds/erase");
    eraserSound->loop = true;
    GameManager* game = driver->AddComponent<GameManager>();
    game->eraserSound = eraserSound;
    game->SetEnabled(false);
  }

  // Creates the template as level flow does (without texts) and begins it.
  template <typename L>
  L* Begin(const std::string& path) {
    GameObject* root = Instantiate(Resources::Load<Template>(path));
    EXPECT_NE(root, nullptr);
    L* level = root ? root->GetComponent<L>() : nullptr;
    EXPECT_NE(level, nullptr);
    if (level) level->BeginLevel();
    engine->Step();
    clips.clear();
    return level;
  }

  using LevelWorld::Screen;
  Vector2 Screen(Vector2 world) const { return Vector2(camera->WorldToScreenPoint({world.x, world.y, 0})); }

  // Presses at the first point, moves through the others in `frames` frames each, releases at
  // the last one in the frame after.
  void Stroke(std::initializer_list<Vector2> points, int frames = 10) {
    std::vector<Vector2> p(points);
    engine->input().QueuePointerDown(Screen(p.front()));
    engine->Step();
    for (size_t i = 1; i < p.size(); ++i)
      for (int f = 1; f <= frames; ++f) {
        engine->input().QueuePointerMove(Screen(Vector2::Lerp(p[i - 1], p[i], static_cast<float>(f) / frames)));
        engine->Step();
      }
    engine->input().QueuePointerUp();
    engine->Step();
  }

  AudioSource* eraserSound = nullptr;
};
