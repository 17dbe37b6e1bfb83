#pragma once
// What a clip's "alpha" curve drives on its target: a component that fades everything it covers
// (a UI canvas group). The clip knows only this, not the UI.

class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual void SetAnimatedAlpha(float alpha) = 0;
};
