#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// The farm level shows the scenery of the region being played (its fences, farmstead and
/// trees) and not the other regions': they lie far off in the haze, and drawing six unseen
/// farmsteads would cost every frame. `regions` holds each region's scenery, region 1 first.
class RegionScenery : public Component {
    FG_COMPONENT(RegionScenery)
public:
    std::vector<Ref<GameObject>> regions;

    void start() override;
    /// The region (0 first) of the level being played.
    static int currentRegion();
};

}  // namespace fg
