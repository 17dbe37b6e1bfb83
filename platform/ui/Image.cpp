#include "platform/ui/Image.hpp"

#include "platform/content/Reflect.hpp"

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("color", &Image::color).Field("raycastTarget", &Image::raycastTarget);
}

REGISTER_COMPONENT(Image)
