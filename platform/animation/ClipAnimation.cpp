/*
 * Keeps a table of clips by name and plays one at a time on the object's tree. Play puts up the
 * first pose, and Update then adds the frame's time and samples until the clip's length is
 * reached.
 */
#include "platform/animation/ClipAnimation.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Time.hpp"

void ClipAnimation::Awake() {
  for (auto& clip : clips)
    if (clip) AddClip(clip, clip->name());
}

void ClipAnimation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
  if (clip) named_[name] = std::move(clip);
}

const AnimationClip* ClipAnimation::GetClip(const std::string& name) const {
  auto it = named_.find(name);
  return it == named_.end() ? nullptr : it->second.get();
}

bool ClipAnimation::Play(const std::string& name) {
  // An unknown name also ends the clip that was playing, since the lookup result is stored before
  // it is tested.
  playing_ = GetClip(name);
  time_ = 0;
  if (!playing_) return false;
  playing_->Sample(gameObject(), 0);
  return true;
}

void ClipAnimation::Stop() { playing_ = nullptr; }

void ClipAnimation::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  playing_->Sample(gameObject(), time_);
  // Tested after sampling, so the end pose is shown even when a frame oversteps: 0.26 in a clip of
  // 0.25 still gets the curves' last values.
  if (time_ >= playing_->length()) playing_ = nullptr;
}

void ClipAnimation::Reflect(TypeBuilder<ClipAnimation>& t) { t.Field("clips", &ClipAnimation::clips); }

REGISTER_COMPONENT(ClipAnimation)
