#pragma once
// The driver of the game scene: the start from the loading screen to the first level on screen,
// the move from a solved level to the next, and what the level mechanics read (whether the
// press began on the UI, the play area, the eraser's sound).
#include <string>

#include "common/Singleton.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/math/Bounds.hpp"
#include "platform/routine/Routine.hpp"

template <typename T>
class TypeBuilder;
class Loading;

class GameManager : public Zevra::Common::Singleton<GameManager> {
 public:
  static constexpr const char* kLevelSortFile = "LevelSort.txt";
  static constexpr int kUiLayer = 5;

  // The play area: taps in it that hit nothing are wrong taps, and the camera keeps it in view.
  ::Bounds Bounds{Vector3{0, -1.296f, 0}, Vector3{14, 14, 14}};
  Ref<AudioSource> eraserSound;
  // How long the start waits for the remote level order before it goes on with the cached one
  // (real seconds).
  float fetchTimeout = 5;

  static bool IsClickOnUi();
  static void SetIsClickOnUi(bool value);
  static bool fetchedValue();
  static void SetfetchedValue(bool value);

  void NextLevel();
  bool IsPointerOverUIElement() const;
  std::string GetDataLevel() const;
  // The remote order once it has come, else the cached one as it is on disk: what GetDataLevel
  // would give now, read without a word or a change.
  static std::string OrderKnownNow();

  static void Reflect(TypeBuilder<GameManager>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // Before the mechanics, which read IsClickOnUi in the same frame.
  int ExecutionOrder() const override { return -100; }

 private:
  Routine StartSequence();
  Ref<Loading> loading_;
};
