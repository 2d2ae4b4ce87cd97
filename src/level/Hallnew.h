#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace fg {

/// Clears the field ahead of the plough: a marker ("plough") straight under it is taken
/// away in the frame the ray first meets it.
class Hallnew : public Component {
    FG_COMPONENT(Hallnew)
public:
    RaycastHit hit;

    void update() override;
};

}  // namespace fg
