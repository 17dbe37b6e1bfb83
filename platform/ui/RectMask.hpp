#pragma once
// Clips the drawing and the hits of everything under its object to its rectangle on the screen
// (its bounding box when rotated): a scroll list's viewport, a panel that slides in.

#include "platform/runtime/Component.hpp"

class RectMask final : public Behaviour {};
