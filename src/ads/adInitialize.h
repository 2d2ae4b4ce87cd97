#pragma once
// Start-up of the ads: feeds the facade its ad unit ids and creates every ad, once per
// process. Every start-up scene carries one; only the first of the process does the work.

#include <string>

#include "platform/core/Component.h"
#include "state/SharedState.h"

namespace fg {

class adInitialize : public Component, public adInitializeShared {
    FG_COMPONENT(adInitialize)
public:
    /// Ad unit id of all seven banners.
    std::string BannerId;
    std::string InterstitialId;
    std::string admobRewardedVideo;

    void awake() override;
    /// Half a second after start-up: only the top-right banner stays on screen.
    void showAdmobBanner();
};

}  // namespace fg
