#pragma once
// Keeps a UI element clear of what covers the screen's edges (a notch, rounded corners, the home
// indicator): the element is laid out in the part of its parent's rectangle that lies inside the
// screen's safe area, so an element anchored to an edge or a corner lands at the safe edge, and
// one stretched over the screen covers just the safe area. Put it on a HUD's root, or on anything
// anchored to a screen edge. The insets come from Screen::safeInsets().

#include "platform/runtime/Component.hpp"
#include "platform/ui/RectTransform.hpp"

struct UiAffine;

class SafeArea final : public Component {
 public:
  // The part of parentRect (in the parent's local space, placed on the screen by parentToScreen)
  // inside the safe area of the current screen. A rotated parent keeps its whole rectangle.
  static UiRect Inside(const UiRect& parentRect, const UiAffine& parentToScreen);
};
