#pragma once
// Find what is hidden with a magnifying glass: the finger drags the glass (keeping its distance
// to it) within `bounds`; on release, the first hidden object in list order within `radius` of
// the glass centre counts as found, with the star effect and the success sound, and a release
// away from all of them costs the failure haptic. The level is won when every object is found.
#include <memory>
#include <vector>

#include "core/DataAnimation.hpp"
#include "core/LevelBase.hpp"
#include "platform/content/AuthoredEvent.hpp"
#include "platform/content/Template.hpp"
#include "platform/math/Bounds.hpp"
#include "platform/render/Camera.hpp"

template <typename S>
class StructBuilder;

class LevelFind : public LevelBase {
 public:
  // One hidden object.
  struct DataFind {
    // Holds the object's position.
    Ref<GameObject> item;
    // Invoked each time the object is marked found.
    AuthoredEvent onCorrect;

    bool IsCorrect() const { return isCorrect_; }
    // Strictly nearer than `radius` in x-y; an unset item is never near.
    bool CheckNear(float radius, Vector2 pos) const;
    void SetCorrect();
    static void Reflect(StructBuilder<DataFind>& s);

   private:
    bool isCorrect_ = false;
  };

  // What the level shows once won.
  struct WinData {
    std::vector<DataAnimation> dataAnimation;
    AuthoredEvent onComplete;

    void Invoke() const;
    static void Reflect(StructBuilder<WinData>& s);
  };

  std::vector<DataFind> dataFinds;
  WinData winData;
  Ref<GameObject> glass;
  Ref<Camera> cam;
  // The glass relative to the finger during a stroke; `outside` until a stroke grabs it.
  Vector2 offset;
  Vector2 outside{9999, 9999};
  float radius = 0.5f;
  bool isWin = false;
  // The glass stays within centre ± size (the full size, not half of it).
  Bounds bounds{{0, -1.6f, 0}, {6, 6, 6}};
  // Only pointer positions inside this box are taken into account.
  Bounds boundsClick{{0, -3, 0}, {17, 17, 17}};
  std::shared_ptr<const Template> vfx;

  LevelFind() { levelType = LevelType::Find; }

  void BeginLevel() override;
  void EndLevel() override;
  // The judgement of a release.
  void ForceCheck();
  void CheckWin();
  // A star effect at the point; it removes itself.
  void SetVfx(Vector2 pos);
  Vector2 MousePos() const;

  static void Reflect(TypeBuilder<LevelFind>& t);

 protected:
  void Start() override;
  void Update() override;
};
