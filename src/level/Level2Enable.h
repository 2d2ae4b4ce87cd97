#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// Switches on what the current farm level needs when the level scene starts: the rig
/// (tractor or harvester), the tractor's attachment, the intro panel, the end marker and the
/// minimap of the level's layout.
class Level2Enable : public Component {
    FG_COMPONENT(Level2Enable)
public:
    Ref<GameObject> LevelStart;
    Ref<GameObject> LevelEnd;
    std::vector<Ref<GameObject>> Player;    // 0 tractor rig, 1 harvester rig
    std::vector<Ref<GameObject>> Tractors;  // 0 the tractor vehicle
    Ref<GameObject> harvesters;
    std::vector<Ref<GameObject>> TractorParts;  // the five attachments
    Ref<GameObject> texttt;
    Ref<GameObject> introBG;
    std::vector<Ref<GameObject>> minimapz;  // 0 tractor, 1 harvester
    Ref<GameObject> PSystem;

    void start() override;
};

/// Layout 1 to 14 of farm level n (n counts from 1); the levels repeat a cycle of 14.
int levelLayout(int n);

}  // namespace fg
