/*
 * Turns calls on small handle values into operations of the engine that owns the records. A call
 * first checks that the engine and the tween still live, so on an ended tween it does nothing.
 * Queries go through Found, changes through Live, and the playback controls through Unnested,
 * which turns away a tween inside a sequence because the sequence decides its time.
 */
#include "platform/tween/Tween.hpp"

#include "platform/log/Log.hpp"

TweenHandle::TweenHandle(TweenEngine& engine, TweenRef ref)
    : engine_(&engine), engineLife_(engine.life()), ref_(ref) {}

TweenRecord* TweenHandle::Found() const {
  // engine_ is a plain pointer, so the shared life flag, which outlasts the engine, must be read
  // before it is followed.
  if (!engineLife_ || !engineLife_->alive) return nullptr;
  return engine_->Find(ref_);
}

TweenRecord* TweenHandle::Live() const {
  if (!engineLife_ || !engineLife_->alive) return nullptr;
  return engine_->Edit(ref_);
}

TweenRecord* TweenHandle::Unnested(const char* what) const {
  TweenRecord* r = Live();
  if (r && r->parent != TweenRecord::kNone) {
    Log::Warning(std::string(what) + " ignored: the " + engine_->Describe(*r) +
                 " is inside a sequence; set its timing before adding it and control the sequence");
    return nullptr;
  }
  return r;
}

bool TweenHandle::IsPlaying() const {
  // A nested tween is moved by its outermost sequence, so the flag of that one tells whether time
  // passes for it.
  TweenRecord* r = Found();
  return r && engine_->Root(*r).playing;
}

void TweenHandle::Kill(bool complete) {
  if (auto* r = Unnested("Kill")) engine_->Kill(*r, complete);
}

void TweenHandle::Complete() {
  if (auto* r = Unnested("Complete")) engine_->Complete(*r);
}

void TweenHandle::Rewind() {
  if (auto* r = Unnested("Rewind")) engine_->Rewind(*r);
}

void TweenHandle::Restart() {
  if (auto* r = Unnested("Restart")) engine_->Restart(*r);
}

void TweenHandle::Pause() {
  if (auto* r = Unnested("Pause")) engine_->Pause(*r);
}

void TweenHandle::Play() {
  if (auto* r = Unnested("Play")) engine_->Play(*r);
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = Live()) r->ease = ease;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* r = Live()) engine().SetRelative(*r, relative);
  return *this;
}

Tween& Tween::From() {
  if (auto* r = Live()) engine().From(*r);
  return *this;
}

TweenRecord* Sequence::Member(const TweenHandle& tween) const {
  // A ref is an index and a generation, so one from another engine could match an unrelated record
  // here.
  TweenRecord* r = tween.engine_ == engine_ ? tween.Live() : nullptr;
  if (!r) Log::Warning("Cannot add a tween that has ended to a sequence");
  return r;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (auto* s = Live())
    if (auto* t = Member(tween)) engine().Insert(*s, s->duration, *t);
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  if (auto* s = Live())
    if (auto* t = Member(tween)) engine().Join(*s, *t);
  return *this;
}

Sequence& Sequence::Insert(float at, const TweenHandle& tween) {
  if (auto* s = Live())
    if (auto* t = Member(tween)) engine().Insert(*s, at, *t);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Live()) engine().AppendInterval(*s, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = Live()) engine().PrependInterval(*s, seconds);
  return *this;
}
