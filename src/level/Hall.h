#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace fg {

/// A plough share's furrow: looks straight down from the share every frame and paints the
/// texel of the field's texture under it black (and, with `mipmapCount` above 0, darkens
/// that many mip levels of the whole texture). Between hits it keeps working on the last.
class Hall : public Component {
    FG_COMPONENT(Hall)
public:
    RaycastHit hit;
    int mipmapCount = 0;

    void update() override;

private:
    bool hasHit_ = false;
};

/// Casts the ray of a share: from the component's object straight down its own axes.
bool castDown(const Component& from, RaycastHit& hit);

}  // namespace fg
