#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// A child playing by the road: runs to the point it is heading for and waits there; bumped
/// by the player it runs off to point 1 or point 2.
class babyrun : public Component {
    FG_COMPONENT(babyrun)
public:
    std::vector<Ref<GameObject>> points;
    int currPt = 0;
    float speed = 10;

    void update() override;
    void onCollisionEnter(const Collision& collision) override;
    /// The player's touch zone met the child's.
    void onTriggerEnter(Collider& other) override;

private:
    void runOff();
};

}  // namespace fg
