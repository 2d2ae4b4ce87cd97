#pragma once
// Start-up of the ads: feeds the facade its ad unit ids and creates every ad, once per
// process. Every start-up scene carries one; only the first of the process does the work.

#include <string>

#include "platform/core/Component.h"

namespace fg {

class adInitialize : public Component {
    FG_COMPONENT(adInitialize)
public:
    /// Ad unit id of all seven banners.
    std::string BannerId;
    std::string InterstitialId;
    std::string admobRewardedVideo;
    /// Cleared by the first adInitialize of the process; later ones do not initialise.
    static bool initializeOnce;

    void awake() override;
    /// Half a second after start-up: only the top-right banner stays on screen.
    void showAdmobBanner();
};

}  // namespace fg
