#pragma once
// The running top-level tweens of one clock, one slot each in start order, walked once a frame.
//
// A started float tweened in place with nothing to call back, the common case, is "in the lane":
// its slot holds all that a frame reads of it, so the frame streams through dense arrays instead of
// visiting records. Every other slot sends the frame to its record. While a tween is in the lane
// its time lives in its slot and nowhere else; whatever hands its record to an operation takes it
// out of the lane first, so the record is whole again before anything reads or changes it.

#include <cstddef>
#include <vector>

#include "platform/tween/Ease.hpp"

struct TweenRecord;

struct TweenLane {
  // What a frame reads of a tween in the lane, copied from its record as it enters. Nothing
  // changes these meanwhile: a change goes through the record, which takes it out.
  struct Plain {
    float* value = nullptr;  // null: not in the lane
    float start = 0, end = 0;
    float duration = 0, delay = 0;  // a value tween's are given in float seconds: exact here
    int loops = 1;
    Ease ease = Ease::Linear;
    bool yoyo = false;
    bool targeted = false;  // its record's target is checked every frame
  };
  static_assert(sizeof(Plain) <= 32);  // 32 with 64-bit pointers, less in the page

  std::vector<TweenRecord*> records;  // null once unlisted
  std::vector<Plain> plain;
  std::vector<double> elapsed;  // of the tweens in the lane: the part written every frame

  size_t size() const { return records.size(); }
  void Push(TweenRecord* r) {
    records.push_back(r);
    plain.emplace_back();
    elapsed.push_back(0);
  }
  // A slot moves with all its parts.
  void MoveSlot(size_t from, size_t to) {
    records[to] = records[from];
    plain[to] = plain[from];
    elapsed[to] = elapsed[from];
  }
  void Shrink(size_t count) {
    records.resize(count);
    plain.resize(count);
    elapsed.resize(count);
  }
};
