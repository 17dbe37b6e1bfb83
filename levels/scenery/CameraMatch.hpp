#pragma once
// Fits the orthographic camera of its object so that a scene of sceneWidth by sceneHeight world
// units shows whole on any screen shape (in portrait the width decides).
#include "platform/render/Camera.hpp"

template <typename T>
class TypeBuilder;

class CameraMatch : public Behaviour {
 public:
  float sceneWidth = 10;
  float sceneHeight = 10;
  Ref<Camera> _camera;

  void FixCameraFit();

  static void Reflect(TypeBuilder<CameraMatch>& t);

 protected:
  void Start() override;
};
