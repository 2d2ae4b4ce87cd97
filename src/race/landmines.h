#pragma once
#include "platform/core/Component.h"

namespace fg {

/// A landmine on the race track: a rider whose tag contains "Player" that rides onto it
/// loses the race.
class landmines : public Component {
    FG_COMPONENT(landmines)
public:
    /// The scene object with the race session.
    Ref<GameObject> script;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace fg
