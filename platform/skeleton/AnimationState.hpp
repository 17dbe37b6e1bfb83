#pragma once
// Which animations play on a skeleton: numbered tracks, each with a current entry and a queue.
// Tracks apply in increasing order, so a higher track overrides what a lower one keys.
//
// A queued entry takes over `delay` seconds after the entry before it ends: a non-looping entry
// ends when its animation has played once, a looping one at the end of the loop that is playing
// when the entry is queued (its first loop if it is queued itself). Time left over from the frame
// of the switch is carried into the new entry; a negative delay switches that much before the end.
// An entry queued on an empty track starts after `delay` seconds from now. A non-looping entry
// with nothing after it holds its last pose.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.hpp"
#include "platform/skeleton/Animation.hpp"

class Skeleton;
class SkeletonData;

class TrackEntry {
 public:
  const Animation& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name; }
  int trackIndex() const { return track_; }
  // May be changed while it plays.
  bool loop = false;
  // Seconds it has played.
  float trackTime() const { return trackTime_; }
  // Where in the animation it is: wrapped when looping, held at the end otherwise.
  float animationTime() const;
  // Seconds still to wait before it starts, when it was queued on an empty track.
  float delay() const { return delay_; }

  // Once when a non-looping entry reaches its end; at the end of every loop of a looping one.
  // A zero-length animation completes once, on its first update.
  Event<TrackEntry&> Complete;

 private:
  friend class AnimationState;
  TrackEntry(std::shared_ptr<const SkeletonData> data, const Animation& animation, int track,
             bool looping);
  // Plays `seconds` more and counts the completions that are due.
  int Advance(float seconds);
  // The track time at which this entry ends, as an entry queued behind it counts.
  float EndTime() const;

  std::shared_ptr<const SkeletonData> data_;  // keeps the animation alive
  const Animation* animation_;
  int track_;
  float trackTime_ = 0;
  float delay_ = 0;
  float switchAt_ = 0;  // the previous entry's track time at which this one takes over
  int completions_ = 0;
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 32;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Multiplies the time of every track.
  float timeScale = 1;

  // Plays the animation now, dropping what the track played and queued. Null after an error line
  // for an unknown animation or track; the track is then left as it was.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  // Queues the animation after the track's last entry (see the top of this file).
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop,
                                           float delay);
  // The playing entry, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  // Empties the tracks; the skeleton keeps its pose.
  void ClearTracks();
  void ClearTrack(int track);

  // Advances every track by `delta` seconds (times timeScale), switches to queued entries that are
  // due and then raises the completions, so a Complete handler may set or queue animations.
  void Update(float delta);
  // Poses the skeleton's local transforms; the skeleton must be one of this state's data.
  void Apply(Skeleton& skeleton) const;

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::vector<std::shared_ptr<TrackEntry>> queue;
  };

  std::shared_ptr<TrackEntry> Make(int track, std::string_view name, bool loop);
  Track* TrackAt(int track);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
};
