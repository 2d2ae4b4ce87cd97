#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class Material;
class Mesh;
class MeshRenderer;

/// The garage's turntable shows every tractor in its own shape: when the tractor on show
/// changes (the same choice the body skin follows), the model takes that tractor's mesh and
/// the materials of its rims, lamps and trim; its paint stays the skin's.
class TractorShowcase : public Component {
    FG_COMPONENT(TractorShowcase)
public:
    struct Look {
        std::shared_ptr<Mesh> mesh;
        /// Materials of slots 1 and up (slot 0 is the paint).
        std::vector<std::shared_ptr<Material>> trim;
    };

    Ref<MeshRenderer> model;
    /// Makes tractor k's look (0 to 19); called once per tractor shown.
    std::function<Look(int)> makeLook;
    /// The tractor whose shape is on show, -1 before the first.
    int shown = -1;

    void start() override;
    void lateUpdate() override;

private:
    void show(int k);
    std::vector<Look> looks_;
};

}  // namespace fg
