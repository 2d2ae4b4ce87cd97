#pragma once
#include "platform/core/Component.h"

namespace fg {

class Animation;

/// Keeps the second opponent's run ("Race_Animation_03") at five times its speed, and its
/// own object's animation playing.
class animatiospeedd : public Component {
    FG_COMPONENT(animatiospeedd)
public:
    Ref<Animation> bike0;

    void start() override;
    void update() override;

private:
    void apply();
};

}  // namespace fg
