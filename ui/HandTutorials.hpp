#pragma once
// The tutorial hand on the hint button: pictures shown frame by frame, then a fade pause before
// they play again.
#include <memory>
#include <vector>

#include "platform/render/Sprite.hpp"
#include "platform/ui/Image.hpp"

template <typename T>
class TypeBuilder;

class HandTutorials : public Behaviour {
 public:
  std::vector<std::shared_ptr<const Sprite>> sprites;
  // Display frames each picture stays.
  int spritePerFrame = 6;
  bool loop = true;
  bool destroyOnEnd = false;
  // Real seconds from the last picture to the fade-in that starts the pictures again.
  float delay = 0;
  // Authored with the hand; nothing reads it.
  float rate = 0;
  // The next picture to show.
  int index = 0;
  Ref<Image> image;
  int frame = 0;

  static void Reflect(TypeBuilder<HandTutorials>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Restart();
};
