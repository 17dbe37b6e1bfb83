#pragma once
// One tappable answer of a selection level. A press on its 2D collider tells the authored event
// and the level (through onClick) whether it is a right answer, shows its mark and plays its
// animation; the level's judgement does not change these reactions.
#include "core/DataAnimation.hpp"
#include "platform/content/AuthoredEvent.hpp"
#include "platform/ui/PointerDownTarget.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Event.hpp"

template <typename T>
class TypeBuilder;

class SelectItem : public Behaviour, public PointerDownTarget {
 public:
  bool isCorrect = false;
  // Takes one tap only.
  bool isOnce = false;
  bool interact = true;
  Ref<GameObject> check;
  // Told of each tap with isCorrect; the level subscribes at its start.
  Event<bool> onClick;
  SelectEvent selectEvent;
  DataAnimation dataAnimation;

  // For authored events that switch an item on or off.
  void SetInterect(bool value) { interact = value; }
  void OnMouseDown() override;

  static void Reflect(TypeBuilder<SelectItem>& t);
};
