#pragma once
// Many copies of one mesh with one material, each placed by its own matrix in the object's
// space: the rows of a crop field, tufts of grass. The renderer draws them in one call per
// camera, leaving out the copies farther than the draw distance.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Matrix.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

namespace fg {

class InstancedMeshRenderer : public Component {
    FG_COMPONENT(InstancedMeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    /// Where each copy stands, in the object's space.
    std::vector<Mat4> instances;
    /// Copies whose origin is farther than this from the camera are not drawn (0: all).
    float drawDistance = 0;
    bool visible = true;

    /// Drawn this frame: active, enabled, visible, with a mesh, a material and copies.
    bool isVisible() const;
};

}  // namespace fg
