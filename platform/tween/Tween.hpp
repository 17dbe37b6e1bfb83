#pragma once
// Handles to running tweens and sequences. Settings chain:
//
//   Tweens::Scale(transform(), 1.2f, 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//
// A handle is a small value; it stays safe after its tween has ended: it then reports inactive
// and does nothing. The settings that shape timing (delay, loops) come before a tween goes into a
// sequence; a tween in a sequence is controlled through its sequence.

#include <memory>
#include <string>
#include <utility>

#include "platform/tween/TweenEngine.hpp"

class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsActive() const { return Found() != nullptr; }
  bool IsPlaying() const;

  // Ends it now; with `complete`, it first jumps to its end (OnComplete runs). OnKill runs.
  void Kill(bool complete = false);
  // Jumps to the end of its last loop (of the current one when endless) and runs OnComplete once.
  void Complete();
  // Back to its start (delay included) and paused; Restart plays it from there.
  void Rewind();
  void Restart();
  void Pause();
  void Play();

 protected:
  TweenHandle(TweenEngine& engine, TweenRef ref);
  // The record while the tween lives, else null.
  TweenRecord* Found() const;
  // The same, for reading or changing its settings (see TweenEngine::Edit).
  TweenRecord* Live() const;
  // The same, but null (with a warning) for a tween inside a sequence.
  TweenRecord* Unnested(const char* what) const;
  TweenEngine& engine() const { return *engine_; }

 private:
  friend class Sequence;
  TweenEngine* engine_ = nullptr;
  std::shared_ptr<ObjectLife> engineLife_;
  TweenRef ref_;
};

// Settings shared by tweens and sequences; each returns the handle for chaining.
template <typename Self>
class TweenSettings : public TweenHandle {
 public:
  Self& SetDelay(float seconds) {
    if (auto* r = Unnested("SetDelay")) r->delay = seconds > 0 ? seconds : 0;
    return self();
  }
  // 1 plays once; -1 loops until killed.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (auto* r = Unnested("SetLoops")) {
      r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      r->loopType = type;
    }
    return self();
  }
  // Names the tween for Tweens::Kill("id") and the like, and in log lines.
  Self& SetId(std::string id) {
    if (auto* r = Live()) r->cold->id = std::move(id);
    return self();
  }
  // The object the tween belongs to: picked by Tweens::Kill(target), and once it is destroyed
  // the tween ends without touching it.
  Self& SetTarget(const Object* target) {
    if (auto* r = Live()) {
      r->target = target;
      r->cold->targetHold = target ? target->life() : nullptr;
      r->targetLife = r->cold->targetHold.get();
    }
    return self();
  }
  Self& SetUpdate(TweenUpdate update) {
    if (auto* r = Live()) engine().SetUpdate(*r, update);
    return self();
  }
  // Off: the tween stays, paused at its end, for Restart or Rewind; Kill ends it.
  Self& SetAutoKill(bool autoKill) {
    if (auto* r = Live()) r->autoKill = autoKill;
    return self();
  }
  // Each frame it moves, after its value was set.
  template <typename F>
  Self& OnUpdate(F&& f) {
    if (auto* r = Live()) {
      r->cold->onUpdate.Set(std::forward<F>(f));
      r->hasOnUpdate = true;
    }
    return self();
  }
  // Once, when it reaches its end (inside a sequence: each time the sequence passes it).
  template <typename F>
  Self& OnComplete(F&& f) {
    if (auto* r = Live()) r->cold->onComplete.Set(std::forward<F>(f));
    return self();
  }
  // When it ends for any reason but a destroyed target or an exception.
  template <typename F>
  Self& OnKill(F&& f) {
    if (auto* r = Live()) r->cold->onKill.Set(std::forward<F>(f));
    return self();
  }

 protected:
  using TweenHandle::TweenHandle;
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;
  Tween(TweenEngine& engine, TweenRef ref) : TweenSettings(engine, ref) {}

  // The default is Ease::OutQuad.
  Tween& SetEase(Ease ease);
  // The end value is a change from the start value (for a rotation: a turn after the start one).
  Tween& SetRelative(bool relative = true);
  // Starts at the given value, placed at once, and ends at the value it had.
  Tween& From();
};

class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  Sequence(TweenEngine& engine, TweenRef ref) : TweenSettings(engine, ref) {}

  // Built before it first runs, with tweens that have not run yet.
  Sequence& Append(const TweenHandle& tween);
  // At the same time as the tween added last.
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float at, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  // Shifts everything added so far by `seconds`.
  Sequence& PrependInterval(float seconds);
  template <typename F>
  Sequence& AppendCallback(F&& f) {
    if (auto* s = Live())
      if (auto* callback = engine().AppendCallback(*s))
        callback->cold->onComplete.Set(std::forward<F>(f));
    return *this;
  }

 private:
  TweenRecord* Member(const TweenHandle& tween) const;
};
