#include "platform/ui/Text.hpp"

#include "platform/content/Reflect.hpp"

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget);
}

REGISTER_COMPONENT(Text)
