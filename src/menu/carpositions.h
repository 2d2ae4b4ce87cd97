#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Moves its object onto the place of the object tagged "pos" when the scene starts.
class carpositions : public Component {
    FG_COMPONENT(carpositions)
public:
    Ref<GameObject> carps;

    void start() override;
};

/// Puts `self` at the position and rotation of the first object tagged `tag` and returns
/// that object (nullptr, and nothing moves, when there is none).
GameObject* placeOnTagged(GameObject& self, const char* tag);

}  // namespace fg
