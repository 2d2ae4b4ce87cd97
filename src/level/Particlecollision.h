#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The grain chute over the loading bay: each clump of its stream that lands in the
/// trolley ("troly") thins the flow of the silo's grain ("Daany") by a tenth and holds the
/// tractor still 0.2 s later; the eighth ends the loading: the load shows in the trolley,
/// the tractor ("Player") is let go, the chute closes and later hits change nothing.
class Particlecollision : public Component {
    FG_COMPONENT(Particlecollision)
public:
    /// The flow's size below which the silo counts as empty.
    static constexpr float kEmptyBelow = 0.2f;

    Ref<GameObject> loadedGrain;

    void start() override;
    void onParticleCollision(GameObject& other) override;
    /// Holds the tractor ("Tractor") in place while it is being loaded.
    void holdTractor();
    /// Lets the loaded tractor ("Player") drive off.
    void release();

    /// Whether the loading has ended.
    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace fg
