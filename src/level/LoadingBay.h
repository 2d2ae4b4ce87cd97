#pragma once
#include "platform/core/Component.h"

namespace fg {

class Particlecollision;
class ParticleSystem;

/// The grain chute's gate: it pours while the trolley stands under the spout (within
/// `reach` metres, slower than `maxSpeed`), and stays shut once the trolley is loaded.
class LoadingBay : public Component {
    FG_COMPONENT(LoadingBay)
public:
    Ref<GameObject> trolley;
    Ref<ParticleSystem> stream;
    Ref<Particlecollision> loading;
    float reach = 1.3f;
    float maxSpeed = 1.0f;

    void start() override;
    void update() override;

    /// Whether the trolley stands under the spout now.
    bool trolleyUnderSpout() const;
};

}  // namespace fg
