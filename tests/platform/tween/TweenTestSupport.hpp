#pragma once
// A headless engine with a float to tween and an object to own the tweens.

#include <gtest/gtest.h>

#include "platform/tween/Tweens.hpp"
#include "platform/ui/TweenShortcuts.hpp"
#include "tests/support/EngineFixture.hpp"

class TweenTest : public EngineTest {
 protected:
  float value = 0;
  GameObject* owner = GameObject::Create("Logo");

  // A linear float tween of `value` to `end`, owned by `owner`.
  Tween Linear(float end, float duration) {
    return Tweens::To(&value, end, duration).SetEase(Ease::Linear).SetTarget(owner);
  }
};
