#include "menu/CharacterSkin.h"

#include <algorithm>

#include "platform/graphics/MeshRenderer.h"

namespace fg {

void CharacterSkin::applyTexture(int k) {
    std::shared_ptr<Texture2D> tex = textureAt(k);
    GameObject* character = myCharacter.get();
    MeshRenderer* r = character ? character->getComponent<MeshRenderer>() : nullptr;
    if (!tex || !r) {
        return;
    }
    // A renderer with fewer slots takes the texture on those it has.
    const auto& mats = r->materials();
    const int n = std::min(slots_, static_cast<int>(mats.size()));
    for (int i = 0; i < n; ++i) {
        if (Material* m = mats[static_cast<size_t>(i)].get()) {
            m->setTexture("_MainTex", tex);
        }
    }
}

}  // namespace fg
