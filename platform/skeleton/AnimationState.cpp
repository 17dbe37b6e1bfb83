/*
 * Plays animations on numbered tracks, each with a current entry and a queue of followers. Update
 * moves the current entries on, switches to queued ones when their time comes, and then raises the
 * Complete events. Apply writes the resulting pose into a skeleton and moves no time, so a frame
 * needs Update before Apply to show its progress. Entries are shared with the caller, who may hold
 * one after its track has dropped it.
 */
#include "platform/skeleton/AnimationState.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/skeleton/SkeletonData.hpp"

TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data, const Animation& animation,
                       int track, bool looping)
    : loop(looping), data_(std::move(data)), animation_(&animation), track_(track) {}

float TrackEntry::animationTime() const {
  float duration = animation_->duration;
  // Also keeps fmod from dividing by zero. With duration 2 and track time 5, a looping entry is at
  // 1 and a non-looping one stays at 2.
  if (duration <= 0) return 0;
  if (!loop) return std::min(trackTime_, duration);
  return std::fmod(trackTime_, duration);
}

float TrackEntry::EndTime() const {
  float duration = animation_->duration;
  if (!loop) return duration;
  if (duration <= 0) return trackTime_;
  // The end of the loop now running: duration 2 and track time 5 give 6. Exactly on a boundary, at
  // 4, it is also 6.
  return duration * (std::floor(trackTime_ / duration) + 1);
}

int TrackEntry::Advance(float seconds) {
  trackTime_ += seconds;
  float duration = animation_->duration;
  int due;
  if (duration <= 0)
    due = 1;
  else if (loop)
    due = static_cast<int>(std::floor(trackTime_ / duration));
  else
    due = trackTime_ >= duration ? 1 : 0;
  // One long step can finish several loops: from 1.5 to 6.5 with duration 2, three are due and
  // none was counted, so 3 is returned.
  int raised = std::max(0, due - completions_);
  // The count does not fall, so time running backwards and forwards again does not repeat a
  // completion.
  completions_ = std::max(completions_, due);
  return raised;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)) {}

AnimationState::Track* AnimationState::TrackAt(int track) {
  if (track < 0 || track >= kMaxTracks) {
    Log::Error(data_->name() + ": expected a track from 0 to " + std::to_string(kMaxTracks - 1) +
               ", got " + std::to_string(track));
    return nullptr;
  }
  // Growing may move the tracks, so a pointer from an earlier call must not be kept.
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  return &tracks_[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, std::string_view name, bool loop) {
  const Animation* animation = data_->FindAnimation(name);
  if (!animation) {
    Log::Error(data_->name() + ": no animation \"" + std::string(name) + "\" to play on track " +
               std::to_string(track));
    return nullptr;
  }
  return std::shared_ptr<TrackEntry>(new TrackEntry(data_, *animation, track, loop));
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop) {
  Track* t = TrackAt(track);
  if (!t) return nullptr;
  // Made before the track is touched, so an unknown name leaves the current animation and its
  // queue playing.
  auto entry = Make(track, name, loop);
  if (!entry) return nullptr;
  t->current = entry;
  t->queue.clear();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name,
                                                         bool loop, float delay) {
  Track* t = TrackAt(track);
  if (!t) return nullptr;
  auto entry = Make(track, name, loop);
  if (!entry) return nullptr;
  if (!t->current) {
    entry->delay_ = std::max(0.0f, delay);
    t->current = entry;
  } else {
    const TrackEntry& last = t->queue.empty() ? *t->current : *t->queue.back();
    // Measured in the track time of the entry before it, not from now: a loop of 2 s at 5 s with
    // delay 0.5 is left at 6.5. A negative delay switches before the end.
    entry->switchAt_ = last.EndTime() + delay;
    t->queue.push_back(entry);
  }
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current;
}

void AnimationState::ClearTracks() { tracks_.clear(); }

void AnimationState::ClearTrack(int track) {
  if (track >= 0 && static_cast<size_t>(track) < tracks_.size())
    tracks_[static_cast<size_t>(track)] = {};
}

void AnimationState::Update(float delta) {
  delta *= timeScale;
  // Handlers run after the loop, because one that sets or clears a track would change the
  // containers being walked. The shared pointers keep replaced entries alive until then.
  std::vector<std::shared_ptr<TrackEntry>> completed;
  auto advance = [&](const std::shared_ptr<TrackEntry>& entry, float seconds) {
    for (int n = entry->Advance(seconds); n > 0; --n) completed.push_back(entry);
  };
  for (Track& track : tracks_) {
    if (!track.current) continue;
    float seconds = delta;
    if (track.current->delay_ > 0) {
      track.current->delay_ -= seconds;
      if (track.current->delay_ > 0) continue;
      // What the step leaves after the delay: 0.1 of delay and a step of 0.25 start the animation
      // at 0.15.
      seconds = -track.current->delay_;
      track.current->delay_ = 0;
    }
    advance(track.current, seconds);
    while (!track.queue.empty() && track.current->trackTime_ >= track.queue.front()->switchAt_) {
      // The overshoot goes to the next entry so that no time is lost; a long step can pass through
      // several queued entries.
      float carried = track.current->trackTime_ - track.queue.front()->switchAt_;
      track.current = track.queue.front();
      track.queue.erase(track.queue.begin());
      advance(track.current, carried);
    }
  }
  for (auto& entry : completed) entry->Complete.Invoke(*entry);
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Compares identity, not names: the bone indices in the animations hold only for their own data.
  if (&skeleton.data() != data_.get()) {
    Log::Error(data_->name() + ": cannot pose a skeleton of " + skeleton.data().name());
    return;
  }
  // In rising order, so a higher track overwrites what lower ones set on the same bone property.
  // Entries still in their delay pose nothing.
  for (const Track& track : tracks_)
    if (track.current && track.current->delay_ <= 0)
      track.current->animation_->Apply(skeleton, track.current->animationTime());
}
