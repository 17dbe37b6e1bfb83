/*
 * Tiles a line's texture once by its width, then slides it every frame by game time.
 */
#include "levels/PreviewLine.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Time.hpp"

void PreviewLine::Start() {
  preview = GetComponent<LineRenderer>();
  // A width of 0.5 gives a factor of 2.
  if (preview && preview->startWidth > 0) preview->material.textureScale = {1 / preview->startWidth, 1};
}

void PreviewLine::Update() {
  if (preview) preview->material.textureOffset = {Time::time(), 0};
}

REGISTER_COMPONENT(PreviewLine)
