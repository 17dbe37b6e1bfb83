#pragma once
// The tweens of one engine: a pool of records, ticked once a frame for each clock, and the
// operations that handles and the static API perform on them. Each clock walks its TweenLane.
//
// Records are reused; a handle names one by index and generation, and the generation moves on when
// the tween ends, so an old handle names nothing. A tween nested in a sequence has no tick of its
// own: the sequence sets its time. A tween whose target was destroyed ends at its next tick without
// touching anything. An exception from a setter or callback is logged once, naming the tween, and
// ends that tween (the whole sequence it is in); the others go on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Object.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/InlineFunction.hpp"
#include "platform/tween/TweenLane.hpp"
#include "platform/tween/TweenValue.hpp"

enum class LoopType : uint8_t { Restart, Yoyo };
// Scaled tweens run on game time and stand still at time scale 0; unscaled ones run on.
enum class TweenUpdate : uint8_t { Scaled, Unscaled };

struct TweenRef {
  uint32_t index = 0;
  uint32_t generation = 0;  // records start at 1, so a default ref names nothing
};

// Cache-line aligned, so that a frame on the general path reads two lines of a value of one or two
// floats. A float in the lane reads none of its record.
struct alignas(64) TweenRecord {
  enum class State : uint8_t { Free, Alive, Dead };
  enum class Kind : uint8_t { Value, Sequence, Callback };
  static constexpr uint32_t kNone = UINT32_MAX;

  // The first line: what a frame reads of every tween on the general path.
  double duration = 0;  // of one loop; a sequence's is the span of its children
  double delay = 0;
  double elapsed = 0;  // time since it was started, delay included; in the lane, kept there
  const ObjectLife* targetLife = nullptr;  // held by targetHold
  float* direct = nullptr;                 // a float tweened in place: set without the setter
  int loops = 1;                           // -1: endless
  State state = State::Free;
  Kind kind = Kind::Value;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  bool playing = true;
  bool started = false;  // value: start and end are known; sequence: it has been positioned
  bool hasOnUpdate = false;
  bool finished = false;  // reached its end (OnComplete ran)
  TweenUpdate update = TweenUpdate::Scaled;
  uint8_t size = 1;        // floats in the value
  bool spherical = false;  // a rotation: slerped

  // The second line holds the rest of what a frame reads of a value of one or two floats: room
  // for a setter that captures two pointers (a larger one is boxed), the start and the end.
  InlineFunction<void(const TweenValue&), 16> setter;
  TweenValue start, end;

  // Read when it starts or ends, or by the operations.
  uint32_t generation = 1;
  bool relative = false;
  bool from = false;
  bool autoKill = true;
  uint32_t index = 0;
  uint32_t parent = kNone;  // the sequence it is in
  uint32_t slot = kNone;    // in its clock's lane, while it is listed there
  const Object* target = nullptr;

  struct Child {
    double start;
    uint32_t index;
  };
  // The bulk that a frame never reads, kept apart so that the records a frame walks stay small.
  struct Cold {
    std::shared_ptr<ObjectLife> targetHold;
    InlineFunction<void()> onUpdate;
    InlineFunction<TweenValue(), 48> getter;
    InlineFunction<void()> onComplete;  // a sequence callback keeps its function here
    InlineFunction<void()> onKill;
    TweenValue given;  // the end value as given; with `relative`, the change
    std::string id;
    std::vector<Child> children;  // a sequence's tweens and callbacks, in the order they were added
  };
  Cold* cold = nullptr;   // its own, for as long as the engine lives
  double lastInsert = 0;  // where the last added tween starts (Join adds there)
  int lastLoop = 0;       // where the sequence was positioned last
  double lastPos = -1;    // -1: before its start, so callbacks at 0 still run
};
static_assert(offsetof(TweenRecord, spherical) < 64 && offsetof(TweenRecord, end) + 8 <= 128);

// Picks running tweens by id or by target (a null target or an empty id picks none).
class TweenSelector {
 public:
  TweenSelector(const char* id) : id_(id) {}                // NOLINT: reads as the id
  TweenSelector(const std::string& id) : id_(id) {}         // NOLINT
  TweenSelector(const Object* target) : target_(target) {}  // NOLINT: reads as the target
  bool Matches(const TweenRecord& r) const {
    return target_ ? r.target == target_ : !id_.empty() && r.cold->id == id_;
  }

 private:
  std::string_view id_;
  const Object* target_ = nullptr;
};

class TweenEngine {
 public:
  TweenEngine();
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The frame pass of the tweens on one clock.
  void Tick(TweenUpdate update, float deltaTime);

  // New records, running from the next tick; the caller sets the setter and getter of a value.
  TweenRef CreateValue(const TweenValue& endValue, int size, bool spherical, float duration);
  TweenRef CreateSequence();
  // Null once the tween has ended.
  TweenRecord* Find(TweenRef ref);
  // The same, for an operation to read or change: a tween in the lane comes out of it first.
  TweenRecord* Edit(TweenRef ref);
  // Answers false once this engine is gone, for handles that outlive it.
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

  // Operations on one tween. Those that run user code catch what it throws.
  void Kill(TweenRecord& r, bool complete);
  void Complete(TweenRecord& r);
  void Rewind(TweenRecord& r);
  void Restart(TweenRecord& r);
  void Pause(TweenRecord& r) { r.playing = false; }
  void Play(TweenRecord& r) { r.playing = !r.finished; }
  void From(TweenRecord& r);
  void SetRelative(TweenRecord& r, bool relative);
  void SetUpdate(TweenRecord& r, TweenUpdate update);
  TweenRecord& Root(TweenRecord& r);
  // "tween 'pulse' on 'Logo'", for log lines.
  std::string Describe(const TweenRecord& r) const;

  // Building a sequence before it first runs; refusals are logged and change nothing.
  void Insert(TweenRecord& sequence, double at, TweenRecord& tween);
  void Join(TweenRecord& sequence, TweenRecord& tween) {
    Insert(sequence, sequence.lastInsert, tween);
  }
  // The record of a new callback at the end of the sequence (null if refused).
  TweenRecord* AppendCallback(TweenRecord& sequence);
  void AppendInterval(TweenRecord& sequence, float seconds);
  void PrependInterval(TweenRecord& sequence, float seconds);

  // Runs `op` on every running top-level tween the selector picks, out of the lane; returns how
  // many it picked.
  template <typename Op>
  int ForEach(const TweenSelector& selector, Op&& op) {
    return Visit(selector, [&](TweenRecord& r) {
      Unlane(r);
      op(r);
    });
  }
  // How many it picks, left where they run.
  int Count(const TweenSelector& selector) {
    return Visit(selector, [](TweenRecord&) {});
  }

 private:
  static constexpr uint32_t kChunk = 256;

  TweenRecord& At(uint32_t index) { return chunks_[index / kChunk][index % kChunk]; }
  TweenRecord& Allocate(TweenRecord::Kind kind);
  void Release(TweenRecord& r);
  void Compact(TweenUpdate update);
  void List(TweenRecord& r);
  void Unlist(TweenRecord& r);
  TweenLane& LaneOf(const TweenRecord& r) { return running_[static_cast<int>(r.update)]; }
  // Into the lane once it is a plain float under way, and back to its record.
  void Enlane(TweenRecord& r);
  void Unlane(TweenRecord& r);
  bool Buildable(TweenRecord& sequence);
  template <typename Op>
  int Visit(const TweenSelector& selector, Op&& op);

  // One tween's frame on the general path, once its time has moved on.
  [[gnu::noinline]] void Step(TweenRecord& r);
  // Positions a tween at its `elapsed`; true when it has reached its end.
  bool Evaluate(TweenRecord& r, bool toEnd, bool callbacks);
  bool EvaluateSequence(TweenRecord& s, bool toEnd, bool callbacks);
  void Seek(TweenRecord& s, int loop, double pos, bool callbacks);
  void Move(TweenRecord& s, double from, double to, bool callbacks);
  void MoveChild(TweenRecord& child, double local, bool callbacks);
  // Ends the tween quietly when its target was destroyed (safe mode). Inline: every tick asks.
  bool TargetGone(TweenRecord& r) {
    if (!r.targetLife || r.targetLife->alive) return false;
    End(Root(r), false);
    return true;
  }
  void Finish(TweenRecord& r);
  // Ends a tween (and what it holds) now; OnKill runs when `callbacks` is set.
  void End(TweenRecord& r, bool callbacks);
  template <typename Fn>
  void Guarded(TweenRecord& r, Fn&& fn);

  std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
  std::vector<std::unique_ptr<TweenRecord::Cold[]>> coldChunks_;  // the records' cold parts
  std::vector<uint32_t> free_;
  // Top-level tweens by clock, in start order; records never move, and an unlisted one leaves a
  // null until the lane is compacted.
  TweenLane running_[2];
  bool dirty_[2] = {};  // a lane holds ended tweens or nulls
  std::shared_ptr<ObjectLife> life_ = std::make_shared<ObjectLife>();
};

template <typename Op>
int TweenEngine::Visit(const TweenSelector& selector, Op&& op) {
  int count = 0;
  for (auto& lane : running_)
    for (size_t i = 0, n = lane.size(); i < n; ++i) {  // tweens the ops start are left alone
      if (!lane.records[i]) continue;
      TweenRecord& r = *lane.records[i];
      if (r.state != TweenRecord::State::Alive || r.parent != TweenRecord::kNone) continue;
      if (!selector.Matches(r)) continue;
      ++count;
      op(r);
    }
  return count;
}
