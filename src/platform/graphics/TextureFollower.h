#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace fg {

class Material;
class MeshRenderer;

/// A material that wears what another renderer's material wears: each frame the main
/// texture of `source`'s material goes into `target` (the crops of a field take the crop
/// its skin shows).
class TextureFollower : public Component {
    FG_COMPONENT(TextureFollower)
public:
    Ref<MeshRenderer> source;
    std::shared_ptr<Material> target;

    void start() override { follow(); }
    void lateUpdate() override { follow(); }

private:
    void follow();
};

}  // namespace fg
