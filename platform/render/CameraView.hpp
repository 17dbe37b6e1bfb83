#pragma once
// What a camera shows on a picture of a given size: world points to pixels (origin at the top-left
// corner, y down, z the distance in front of the camera) and back. The screen is one such picture;
// a screenshot or a frame of another size is another.

#include "platform/math/Vector.hpp"

class Camera;

class CameraView {
 public:
  CameraView(const Camera& camera, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Vector3 WorldToPixel(Vector3 world) const { return worldToPixels_.MultiplyPoint(world); }
  Vector3 PixelToWorld(Vector3 pixel) const { return pixelsToWorld_.MultiplyPoint(pixel); }
  const Matrix4x4& worldToPixels() const { return worldToPixels_; }
  // World units per pixel, vertically.
  float unitsPerPixel() const { return unitsPerPixel_; }

 private:
  int width_, height_;
  float unitsPerPixel_;
  Matrix4x4 worldToPixels_, pixelsToWorld_;
};
