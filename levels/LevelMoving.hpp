#pragma once
// Drag the objects to where they belong: a drop near an entry's place (or away from it, for an
// inverted entry) snaps it there and counts; any other drop sends it back where the drag began.
// Won when every entry is placed, or one with isAny; in sequence mode in list order.
#include <vector>

#include "core/DataAnimation.hpp"
#include "core/LevelBase.hpp"
#include "platform/content/AuthoredEvent.hpp"
#include "platform/render/Camera.hpp"

template <typename S>
class StructBuilder;

class LevelMoving : public LevelBase {
 public:
  struct DataMove {
    struct MoveAction {
      AuthoredEvent onCorrect;
      AuthoredEvent onClick;
      // A rejected drop.
      AuthoredEvent onRelease;

      static void Reflect(StructBuilder<MoveAction>& s);
    };

    // The movable object; its own 2D collision shape is what the finger picks up.
    Ref<GameObject> target;
    Vector3 pos{1, 1, 0};
    // The drop is judged at pos + offsetCheck.
    Vector3 offsetCheck{};
    // A decoy when false: its drop reacts but never counts.
    bool correctable = true;
    // The right drop is away from the check point.
    bool isInvert = false;
    // Not snapped to pos on a correct move.
    bool isRelative = false;
    // Back where the drag began after every drop, a correct one too.
    bool rewindPos = false;
    std::vector<DataAnimation> dataAnimations;
    MoveAction moveAction;

    bool isCorrect() const { return isCorrect_; }
    // How far the object lies from its check point.
    float GetRange() const;
    void SetCorrect();
    // Authoring aid: pos = where the object is now.
    void BakePos();

    static void Reflect(StructBuilder<DataMove>& s);

   private:
    bool isCorrect_ = false;
  };

  struct WinData {
    std::vector<DataAnimation> dataAnimation;
    AuthoredEvent onComplete;

    static void Reflect(StructBuilder<WinData>& s);
  };

  std::vector<DataMove> data;
  WinData winData;
  bool isDone = false;
  float radiusClick = 0.5f;
  float radiusCorrect = 3;
  // The entry being dragged; points into `data`, which does not change size after loading.
  DataMove* currentData = nullptr;
  bool isAny = false;
  Vector3 defaultPos{};
  Vector3 offset{};
  Ref<Camera> cam;
  // Sequence mode: the entry expected next.
  int index = 0;
  bool isSequence = false;

  LevelMoving() { levelType = LevelType::DragAndDrop; }

  void BeginLevel() override;
  void EndLevel() override;
  Vector3 MousePos() const;
  bool CheckResult() const;

  static void Reflect(TypeBuilder<LevelMoving>& t);

 protected:
  void Update() override;

 private:
  void PickUp();
  void Drop();
  void SendBack() const;
  // The same for a refused drop, which the player sees travel home wobbling.
  void SendBackRefused() const;
  // A correct move of the current entry: the haptic, the sequence and the snap.
  void CountMove();
};
