#pragma once
#include "platform/core/Component.h"

namespace fg {

class ParticleSystem;

/// The exhaust: its particle rate is the engine revs times the exhaust rate.
class smokeParticles : public Component {
    FG_COMPONENT(smokeParticles)
public:
    float engineRevs = 0;
    float exhaustRate = 0;
    Ref<ParticleSystem> exhaust;

    void update() override;
};

}  // namespace fg
