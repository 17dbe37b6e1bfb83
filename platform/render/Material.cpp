/*
 * Binds the material's four fields to the names by which authored content sets them.
 */
#include "platform/render/Material.hpp"

#include "platform/content/FieldCodec.hpp"

void Material::Reflect(StructBuilder<Material>& s) {
  s.Field("mainTexture", &Material::mainTexture)
      .Field("textureScale", &Material::textureScale)
      .Field("textureOffset", &Material::textureOffset)
      .Field("color", &Material::color);
}
