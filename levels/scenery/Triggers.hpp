#pragma once
// Small reactions that level templates wire together: an event on a press, a sound, and a
// step-by-step reveal of child objects.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/content/AuthoredEvent.hpp"
#include "platform/ui/PointerDownTarget.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

// A press on the object's 2D collision shape invokes onMouseDown, UI or not.
class MouseEvent : public Behaviour, public PointerDownTarget {
 public:
  AuthoredEvent onMouseDown;

  void OnMouseDown() override;

  static void Reflect(TypeBuilder<MouseEvent>& t);
};

// Play() plays the clip once through the sound manager.
class PlaySound : public Behaviour {
 public:
  std::shared_ptr<const AudioClip> audio;

  void Play();

  static void Reflect(TypeBuilder<PlaySound>& t);
};

// Next() shows the next child and hides the others; a child with a delay appears that many real
// seconds later. After the last child, Next() hides them all.
class SequenceActive : public Behaviour {
 public:
  int index = 0;
  std::vector<float> delay;

  void Next();

  static void Reflect(TypeBuilder<SequenceActive>& t);
};
