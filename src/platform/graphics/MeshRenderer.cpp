/*
 * Keeps two parallel lists, the material slots and a flag per slot telling whether it holds this
 * renderer's own copy. The shared setters replace materials and clear the flags; material() and
 * materials() go through instance(), which swaps a shared material for a copy once.
 */
#include "platform/graphics/MeshRenderer.h"

namespace fg {

FG_REFLECT(MeshRenderer, b) {
    b.field("visible", &MeshRenderer::visible);
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
    : mesh(std::move(m)) {
    setSharedMaterial(std::move(mat));
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    // The function returns a reference, so the empty case needs a null pointer object that
    // outlives the call.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.resize(1);
        instanced_.resize(1);
    }
    materials_[0] = std::move(m);
    // The new material is shared again, so the next material() call makes a fresh copy of it.
    instanced_[0] = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    instanced_.assign(materials_.size(), false);
}

void MeshRenderer::instance(size_t slot) {
    // A null slot stays null and unflagged, so a material put there later can still be copied.
    if (slot >= materials_.size() || instanced_[slot] || !materials_[slot]) {
        return;
    }
    auto copy = std::make_shared<Material>(*materials_[slot]);
    copy->name += " (Instance)";
    materials_[slot] = std::move(copy);
    instanced_[slot] = true;
}

Material* MeshRenderer::material() {
    if (materials_.empty()) {
        return nullptr;
    }
    // Has to come before the pointer is read, since it may replace the object in the slot.
    instance(0);
    return materials_[0].get();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        instance(i);
    }
    return materials_;
}

bool MeshRenderer::isInstanced(int slot) const {
    return slot >= 0 && slot < static_cast<int>(instanced_.size()) &&
           instanced_[static_cast<size_t>(slot)];
}

bool MeshRenderer::isVisible() const {
    return visible && isActiveAndEnabled() && mesh && !materials_.empty();
}

}  // namespace fg
