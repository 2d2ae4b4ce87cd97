#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// A path vehicle going round its points by a fixed distance a frame. Bumped by the player
/// (or a civilian) it halts for 4 s and says so through "pcollides", so the spinning wheels
/// stop too.
class movingOnPath : public Component {
    FG_COMPONENT(movingOnPath)
public:
    std::vector<Ref<GameObject>> target;
    /// Distance moved per frame.
    float speed = 0.1f;
    int current = 0;
    /// Halted after a bump.
    bool Onetime = false;

    void start() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;
    /// The vehicle's touch zone carried on its body, or a vehicle's touch zone, met it.
    void onTriggerEnter(Collider& other) override;

    /// Timed call 4 s after a bump.
    void moveOn();

    static constexpr float kHaltSeconds = 4;

private:
    void bump();
};

}  // namespace fg
