#pragma once
// Scratch a cover away: the level completes when the erased share passes targetRemove — in single
// mode (one 2D cover, or a mesh cover) strictly above it, once the finger is up; in multi mode on
// every cover, at least equal to it, judged when the finger is lifted. No move is ever wrong.
#include <vector>

#include "core/DataAnimation.hpp"
#include "core/LevelBase.hpp"
#include "levels/Erase.hpp"
#include "levels/Erase2D.hpp"
#include "levels/MissMark.hpp"
#include "platform/content/AuthoredEvent.hpp"

template <typename S>
class StructBuilder;

class LevelErase : public LevelBase {
 public:
  // What the level shows once won.
  struct WinData {
    std::vector<DataAnimation> data;
    AuthoredEvent winAction;
    static void Reflect(StructBuilder<WinData>& s);
  };

  bool isMulti = false;
  Ref<Erase2D> erase2D;
  std::vector<Ref<Erase2D>> multiErase2D;
  Ref<Erase> erase;
  float targetRemove = 0;
  bool isDone = false;
  WinData winData;

  LevelErase() { levelType = LevelType::Erase; }

  // The covers started by themselves; this only checks that they can be erased.
  void BeginLevel() override;
  void EndLevel() override;

  static void Reflect(TypeBuilder<LevelErase>& t);

 protected:
  void Update() override;

 private:
  void ReportCover(const std::string& field, const EraseCover& cover);
  // Pixels erased so far on every cover of the level.
  size_t ErasedPixels() const;

  // False once a cover was reported unplayable: such a level never completes.
  bool playable_ = true;
  // A rub that erases nothing leaves a miss mark where the finger lifts.
  MissMark miss_;
  size_t erasedAtPress_ = 0;
};
