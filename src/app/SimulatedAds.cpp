/*
 * Answers the renderer's questions about ads and passes taps and keys on to the engine's ads
 * service. It keeps no ad state: each call looks the service up again, and without one nothing
 * shows and no input is taken.
 */
#include "app/SimulatedAds.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "services/AdsSdk.h"

namespace fg {

AdsSdk* SimulatedAds::sdk() const {
    return engine_.system<AdsSdk>();
}

bool SimulatedAds::bannerVisible(BannerSlot slot) const {
    const AdsSdk* ads = sdk();
    return ads && ads->adVisible(bannerSlotName(slot)).value_or(false);
}

bool SimulatedAds::interstitialShowing() const {
    const AdsSdk* ads = sdk();
    return ads && ads->interstitialShowing();
}

bool SimulatedAds::rewardedShowing() const {
    const AdsSdk* ads = sdk();
    return ads && ads->rewardedShowing();
}

int SimulatedAds::rewardedSecondsLeft() const {
    const AdsSdk* ads = sdk();
    return ads ? ads->rewardedSecondsLeft() : 0;
}

bool SimulatedAds::tap(int x, int y, int screenWidth, int screenHeight) {
    if (!covering()) {
        return false;
    }
    PixelRect r = adCloseRect(screenWidth, screenHeight);
    // The right and top edges are exclusive, so a 10 pixel wide button at x 5 takes 5 to 14.
    bool onClose = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    AdsSdk* ads = sdk();
    if (onClose && ads) {
        if (rewardedShowing() && rewardedSecondsLeft() == 0) {
            ads->finishRewarded();  // watched to the end: the reward, then the close
        } else {
            ads->closeShowing();
        }
    }
    // A tap beside the button is swallowed too, so it cannot reach the game under the ad.
    return true;
}

bool SimulatedAds::key(const std::string& name) {
    AdsSdk* ads = sdk();
    return ads && ads->keyDown(name);
}

}  // namespace fg
