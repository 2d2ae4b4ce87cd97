#pragma once
// Draws a mesh with one material per sub-mesh. sharedMaterial() is the material object the
// renderer was given (changing it changes every renderer that has it); material() makes a
// copy for this renderer on first use and from then on returns that copy.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

namespace fg {

class MeshRenderer : public Component {
    FG_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat);

    std::shared_ptr<Mesh> mesh;
    /// Off: the renderer stays but is not drawn (the component's enabled flag also hides it).
    bool visible = true;
    /// Whether it throws a shadow from the sun and shows the shadows falling on it (the
    /// ground only takes them).
    bool castShadows = true;
    bool receiveShadows = true;

    /// Material of slot 0 as shared with other renderers; nullptr when there is none.
    const std::shared_ptr<Material>& sharedMaterial() const;
    /// Puts a material into slot 0, shared as given (a slot list is created if empty).
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    /// This renderer's own copy of slot 0, made on first use (nullptr with no material).
    Material* material();
    /// This renderer's own copies of every slot, each made on first use.
    const std::vector<std::shared_ptr<Material>>& materials();
    /// Whether slot `i` holds a copy made for this renderer.
    bool isInstanced(int slot) const;
    int materialCount() const { return static_cast<int>(materials_.size()); }

    /// Drawn this frame: active, enabled, visible, with a mesh and a material.
    bool isVisible() const;

private:
    void instance(size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
};

}  // namespace fg
