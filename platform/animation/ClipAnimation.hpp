#pragma once
// Plays named animation clips on its object's tree, on game time: the clips the component was
// authored with (`clips`, named after their content path's last part) and those added by code.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class ClipAnimation : public Behaviour {
 public:
  std::vector<std::shared_ptr<const AnimationClip>> clips;

  // Registers `clip` under `name`, replacing a clip of that name.
  void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name);
  const AnimationClip* GetClip(const std::string& name) const;
  // Starts the clip from its beginning (its first pose shows at once); false when there is no
  // clip of that name.
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }

  static void Reflect(TypeBuilder<ClipAnimation>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::map<std::string, std::shared_ptr<const AnimationClip>> named_;
  const AnimationClip* playing_ = nullptr;
  float time_ = 0;
};
