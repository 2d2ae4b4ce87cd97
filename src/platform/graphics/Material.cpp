/*
 * Maps property names to the material's fields: each accessor knows a single name, so writes to
 * other names are dropped and reads give null or black.
 */
#include "platform/graphics/Material.h"

namespace fg {

void Material::setTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
    }
}

std::shared_ptr<Texture2D> Material::getTexture(std::string_view property) const {
    return property == "_MainTex" ? mainTexture : nullptr;
}

void Material::setColor(std::string_view property, Color c) {
    if (property == "_Color") {
        color = c;
    }
}

Color Material::getColor(std::string_view property) const {
    return property == "_Color" ? color : Color::black();
}

}  // namespace fg
