#pragma once
// A UI label. The text may hold rich-text tags such as <size=60>...</size>.

#include <string>

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class Text : public Behaviour {
 public:
  std::string text;
  int fontSize = 40;
  Color color;
  bool raycastTarget = false;

  static void Reflect(TypeBuilder<Text>& t);
};
