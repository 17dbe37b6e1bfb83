/*
 * Builds tweens from a getter, a setter, an end value and a duration, or from the address of the
 * value, and gives each a target. The lambdas hold plain references and keep nothing alive. The
 * target is therefore what ties a tween to its object: without it, the setter could go on writing
 * to a destroyed one.
 */
#include "platform/ui/TweenShortcuts.hpp"

#include <algorithm>

#include "platform/render/LineRenderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/tween/TypewriterText.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tweens {
namespace {

// Tweens a colour's alpha; the colour lives in `owner`, which becomes the target.
Tween FadeColor(const Object& owner, ::Color& color, float alpha, float duration) {
  // Writes only the alpha, so changes that other code makes to red, green and blue during the fade
  // are kept.
  return To([&color] { return color.a; }, [&color](float a) { color.a = a; }, alpha, duration)
      .SetTarget(&owner);
}

// Writes the whole colour back, alpha included, so running it together with a fade of the same
// colour makes the two overwrite each other's alpha.
Tween TintColor(const Object& owner, ::Color& color, ::Color to, float duration) {
  return To([&color] { return color; }, [&color](::Color c) { color = c; }, to, duration)
      .SetTarget(&owner);
}

}  // namespace

Tween Scale(Transform& transform, Vector3 localScale, float duration) {
  return To([&transform] { return transform.localScale(); },
            [&transform](Vector3 s) { transform.SetLocalScale(s); }, localScale, duration)
      .SetTarget(&transform.gameObject());
}

// The start is still read per axis, so an object scaled unevenly ends with the same scale on all
// three.
Tween Scale(Transform& transform, float uniformScale, float duration) {
  return Scale(transform, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

Tween Move(Transform& transform, Vector3 position, float duration) {
  return To([&transform] { return transform.position(); },
            [&transform](Vector3 p) { transform.SetPosition(p); }, position, duration)
      .SetTarget(&transform.gameObject());
}

Tween LocalMove(Transform& transform, Vector3 localPosition, float duration) {
  return To([&transform] { return transform.localPosition(); },
            [&transform](Vector3 p) { transform.SetLocalPosition(p); }, localPosition, duration)
      .SetTarget(&transform.gameObject());
}

// The angles become a quaternion before the tween starts, so full turns are lost: 360 degrees is
// the same orientation as 0 and makes no spin.
Tween Rotate(Transform& transform, Vector3 eulerAngles, float duration) {
  return To([&transform] { return transform.rotation(); },
            [&transform](Quaternion q) { transform.SetRotation(q); },
            Quaternion::Euler(eulerAngles), duration)
      .SetTarget(&transform.gameObject());
}

Tween LocalRotate(Transform& transform, Vector3 localEulerAngles, float duration) {
  return To([&transform] { return transform.localRotation(); },
            [&transform](Quaternion q) { transform.SetLocalRotation(q); },
            Quaternion::Euler(localEulerAngles), duration)
      .SetTarget(&transform.gameObject());
}

Tween Fade(SpriteRenderer& sprite, float alpha, float duration) {
  return FadeColor(sprite, sprite.color, alpha, duration);
}

Tween Fade(Image& image, float alpha, float duration) {
  return FadeColor(image, image.color, alpha, duration);
}

Tween Fade(Text& label, float alpha, float duration) {
  return FadeColor(label, label.color, alpha, duration);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
  return To(&group.alpha, alpha, duration).SetTarget(&group);
}

Tween Color(SpriteRenderer& sprite, ::Color color, float duration) {
  return TintColor(sprite, sprite.color, color, duration);
}

Tween Color(Image& image, ::Color color, float duration) {
  return TintColor(image, image.color, color, duration);
}

// Both colours travel as one value, so a single tween keeps the two ends in step and one kill
// stops both.
Tween LineColor(LineRenderer& line, ::Color startColor, ::Color endColor, float duration) {
  auto get = [&line] { return ColorPair{line.startColor, line.endColor}; };
  auto set = [&line](ColorPair c) {
    line.startColor = c.start;
    line.endColor = c.end;
  };
  return To(get, set, ColorPair{startColor, endColor}, duration).SetTarget(&line);
}

// The start is a constant 0, not read from the label, so the text it held before has no influence
// on the typing.
Tween Typewriter(Text& label, std::string fullText, float duration) {
  TypewriterText typing(std::move(fullText));
  // Taken before `typing` is moved into the setter below.
  auto count = static_cast<float>(typing.size());
  // The tween runs a character count; the label changes only when a whole character is added.
  return To([] { return 0.0f; },
            [&label, typing = std::move(typing), shown = -1](float typed) mutable {
              // The fraction is cut off, so 2.9 shows 2 characters. The clamp keeps the count in
              // range when an ease overshoots: 10.6 of 10 stays 10.
              int n = std::clamp(static_cast<int>(typed), 0, typing.size());
              // `shown` starts at -1, so even a first count of 0 writes the label once and
              // replaces its old text.
              if (n == shown) return;
              shown = n;
              label.text = typing.Prefix(n);
            },
            count, duration)
      .SetTarget(&label);
}

}  // namespace Tweens
