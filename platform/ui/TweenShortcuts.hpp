#pragma once
// Tweens of the usual properties, each targeting what it animates (a transform's tweens target
// its GameObject), so Tweens::Kill(target) finds them and a destroyed target ends them.
//
//   Tweens::Scale(transform(), 0.0f, 0.25f).From().SetEase(Ease::OutBack);
//   Tweens::Fade(*group, 0.0f, 0.3f).OnComplete([this] { gameObject().SetActive(false); });

#include <string>

#include "platform/tween/Tweens.hpp"

class Transform;
class SpriteRenderer;
class LineRenderer;
class Image;
class Text;
class CanvasGroup;

namespace Tweens {

Tween Scale(Transform& transform, Vector3 localScale, float duration);
Tween Scale(Transform& transform, float uniformScale, float duration);
Tween Move(Transform& transform, Vector3 position, float duration);
Tween LocalMove(Transform& transform, Vector3 localPosition, float duration);
// To Euler angles in degrees, the short way round.
Tween Rotate(Transform& transform, Vector3 eulerAngles, float duration);
Tween LocalRotate(Transform& transform, Vector3 localEulerAngles, float duration);

Tween Fade(SpriteRenderer& sprite, float alpha, float duration);
Tween Fade(Image& image, float alpha, float duration);
Tween Fade(Text& label, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Color(SpriteRenderer& sprite, ::Color color, float duration);
Tween Color(Image& image, ::Color color, float duration);
// Both ends of the line at once.
Tween LineColor(LineRenderer& line, ::Color startColor, ::Color endColor, float duration);

// Types `fullText` into the label from empty, one visible character at a time; rich-text tags
// come whole (see TypewriterText). At the end the label holds `fullText` exactly.
Tween Typewriter(Text& label, std::string fullText, float duration);

}  // namespace Tweens
