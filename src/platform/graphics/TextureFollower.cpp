/*
 * Copies the main texture from slot 0 of the source renderer, leaving the target alone when either
 * side is missing.
 */
#include "platform/graphics/TextureFollower.h"

#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"

namespace fg {

FG_REFLECT(TextureFollower, b) {
    b.field("source", &TextureFollower::source);
}

void TextureFollower::follow() {
    const MeshRenderer* r = source.get();
    // sharedMaterial() reads the slot without creating a per-renderer copy.
    if (r && target && r->sharedMaterial()) {
        target->mainTexture = r->sharedMaterial()->mainTexture;
    }
}

}  // namespace fg
