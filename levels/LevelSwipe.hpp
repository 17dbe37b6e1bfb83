#pragma once
// Touch an object and swipe it the right way: a swipe is recognised as soon as the finger has
// gone more than 50 pixels from where the entry was touched. A right swipe marks the entry and
// runs its reactions; won when every entry (or one, with isAny) is marked, delayWin seconds later.
// In sequence mode a touch anywhere on a shape takes the entries in list order.
#include "levels/MarkedLevel.hpp"
#include "levels/SwipeDirection.hpp"
#include "platform/physics/Collider2D.hpp"

// The shape to touch and the direction that is right for it.
struct SwipeEntry : MarkedEntry {
  Ref<Collider2D> item;
  SwipeDirection swipeDirection = SwipeDirection::None;

  static void Reflect(StructBuilder<SwipeEntry>& s);
};

// currentData is the entry the last touch selected, waiting for its swipe.
class LevelSwipe : public MarkedLevel<SwipeEntry> {
 public:
  static constexpr float kSwipePixels = 50;

  bool isSequence = false;
  // Sequence mode: the entry taken next.
  int current = 0;
  // Where the finger was, in screen pixels, when the entry was selected.
  Vector2 deltaSwipe{};

  LevelSwipe() { levelType = LevelType::DragAndDrop; }

  void BeginLevel() override;
  bool AsksForSwipe() const override { return true; }
  // Measures the next swipe from where the finger is now.
  void StartSwipe();
  SwipeDirection CheckSwipe() const;
  void Check(SwipeDirection direction);

  static void Reflect(TypeBuilder<LevelSwipe>& t);

 protected:
  void Update() override;

 private:
  void Select();
};
