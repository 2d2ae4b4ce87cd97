#include "menu/TextureSkin.h"

#include "platform/graphics/MeshRenderer.h"

namespace fg {

std::shared_ptr<Texture2D> TextureSkin::textureAt(int k) const {
    if (k < 0 || k >= static_cast<int>(textures.size())) {
        return nullptr;
    }
    return textures[static_cast<size_t>(k)];
}

void TextureSkin::fetchRenderer() {
    renderer = gameObject()->getComponent<MeshRenderer>();
}

void TextureSkin::applyTexture(int k) {
    // The shared material: every renderer that has it changes, and the change stays.
    std::shared_ptr<Texture2D> tex = textureAt(k);
    MeshRenderer* r = renderer.get();
    if (tex && r && r->sharedMaterial()) {
        r->sharedMaterial()->setTexture("_MainTex", std::move(tex));
    }
}

}  // namespace fg
