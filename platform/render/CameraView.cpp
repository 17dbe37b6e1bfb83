/*
 * Builds the matrices between world and pixels for a camera and picture size, both sizes raised to
 * at least 1 pixel.
 */
#include "platform/render/CameraView.hpp"

#include <algorithm>

#include "platform/render/Camera.hpp"
#include "platform/runtime/Transform.hpp"

CameraView::CameraView(const Camera& camera, int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  float w = static_cast<float>(width_), h = static_cast<float>(height_);
  float halfH = std::max(camera.orthographicSize, 1e-6f);
  float halfW = halfH * w / h;
  unitsPerPixel_ = 2 * halfH / h;
  // Camera space (x right, y up, looking along +z) to pixels.
  Matrix4x4 toPixels;
  // With orthographicSize 5 and height 1000, one unit spans 100 pixels; the minus below turns y up
  // into y down.
  toPixels.At(0, 0) = 0.5f * w / halfW;
  toPixels.At(1, 1) = -0.5f * h / halfH;
  toPixels.At(0, 3) = 0.5f * w;
  toPixels.At(1, 3) = 0.5f * h;
  Transform& t = camera.transform();
  worldToPixels_ = toPixels * t.worldToLocalMatrix();
  pixelsToWorld_ = t.localToWorldMatrix() * toPixels.Inverse();
}
