/*
 * Swaps the mesh and trim materials of the garage model when the tractor choice changes. Looks are
 * made on first use and cached by tractor index, so going back to one reuses its mesh and
 * materials.
 */
#include "menu/TractorShowcase.h"

#include <algorithm>

#include "menu/TractorSkin.h"
#include "platform/graphics/MeshRenderer.h"

namespace fg {

FG_REFLECT(TractorShowcase, b) {
    b.field("model", &TractorShowcase::model);
    b.field("shown", &TractorShowcase::shown);
}

void TractorShowcase::start() {
    // Before anything is chosen the garage opens on tractor 0.
    const int k = TractorSkin::tractorChoice(engine());
    show(k >= 0 ? k : 0);
}

void TractorShowcase::lateUpdate() {
    const int k = TractorSkin::tractorChoice(engine());
    if (k >= 0 && k != shown) {
        show(k);
    }
}

void TractorShowcase::show(int k) {
    MeshRenderer* mr = model.get();
    if (!mr || !makeLook) {
        return;
    }
    if (looks_.size() <= static_cast<size_t>(k)) {
        looks_.resize(static_cast<size_t>(k) + 1);
    }
    Look& look = looks_[static_cast<size_t>(k)];
    if (!look.mesh) {
        look = makeLook(k);
    }
    // Leaves shown unchanged, so lateUpdate tries again on the next frame while the choice still
    // differs.
    if (!look.mesh) {
        return;
    }
    std::vector<std::shared_ptr<Material>> mats = mr->sharedMaterials();
    // Slot 0 keeps its paint, so two trim materials need three slots, with trim[0] going to slot
    // 1. Taking the larger size keeps slots the model already has.
    mats.resize(std::max(mats.size(), look.trim.size() + 1));
    for (size_t i = 0; i < look.trim.size(); ++i) {
        mats[i + 1] = look.trim[i];
    }
    mr->setSharedMaterials(std::move(mats));
    mr->mesh = look.mesh;
    shown = k;
}

}  // namespace fg
