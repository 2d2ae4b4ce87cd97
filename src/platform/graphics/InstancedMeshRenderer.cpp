/*
 * Registers the draw distance and the visible switch by name and decides whether there is anything
 * to draw.
 */
#include "platform/graphics/InstancedMeshRenderer.h"

namespace fg {

FG_REFLECT(InstancedMeshRenderer, b) {
    b.field("drawDistance", &InstancedMeshRenderer::drawDistance);
    b.field("visible", &InstancedMeshRenderer::visible);
}

bool InstancedMeshRenderer::isVisible() const {
    return visible && isActiveAndEnabled() && mesh && material && !instances.empty();
}

}  // namespace fg
