#pragma once
// A developer run's hot reload: every few frames it looks at the files of the level on screen
// (its template, the texts sheet, and the drawings, sprites and other content the template names)
// and, when one has changed on disk, renders a changed drawing again, drops the cached assets and
// builds the level afresh in place of the old one. A file that does not load leaves the old one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/LevelBase.hpp"
#include "platform/runtime/Object.hpp"

class Engine;

class HotReload {
 public:
  // Six looks a second: quick enough to feel at once, cheap enough to go unnoticed.
  static constexpr int kPollFrames = 10;
  // The sheet the game scene gives the level texts from.
  static constexpr const char* kTextsSheet = "Texts/Levels";

  explicit HotReload(Engine& engine) : engine_(engine) {}
  // After every frame.
  void Frame();

 private:
  struct Stamp {
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  struct Watched {
    std::string file;  // its content path with its extension ("Levels/Level 9.json")
    Stamp stamp;
  };

  void Watch(LevelBase& level, const std::string& name);
  void Reload(const std::vector<std::string>& changed);
  Stamp StampOf(const std::string& file) const;

  Engine& engine_;
  int frames_ = 0;
  Ref<LevelBase> watching_;
  std::string levelName_;
  std::vector<Watched> files_;
};
