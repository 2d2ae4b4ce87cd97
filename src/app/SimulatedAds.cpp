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
    if (!rewardedShowing() || rewardedSince_ < 0) {
        return 0;
    }
    double left = kRewardedSeconds - (engine_.time().realtimeSinceStartup - rewardedSince_);
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void SimulatedAds::update() {
    if (!rewardedShowing()) {
        rewardedSince_ = -1;
    } else if (rewardedSince_ < 0) {
        rewardedSince_ = engine_.time().realtimeSinceStartup;
    }
}

bool SimulatedAds::tap(int x, int y, int screenWidth, int screenHeight) {
    if (!covering()) {
        return false;
    }
    PixelRect r = adCloseRect(screenWidth, screenHeight);
    bool onClose = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    AdsSdk* ads = sdk();
    if (onClose && ads) {
        if (rewardedShowing() && rewardedSecondsLeft() == 0) {
            ads->finishRewarded();  // watched to the end: the reward, then the close
        } else {
            ads->closeShowing();
        }
    }
    return true;
}

bool SimulatedAds::key(const std::string& name) {
    AdsSdk* ads = sdk();
    if (!ads || !covering()) {
        return false;
    }
    const bool back = name == "escape" || name == "pad:b";
    const bool accept = name == "return" || name == "pad:a";
    if (rewardedShowing() && rewardedSecondsLeft() == 0 && (back || accept)) {
        ads->finishRewarded();  // watched to the end
    } else if (back || (accept && interstitialShowing())) {
        ads->closeShowing();
    }
    return true;
}

}  // namespace fg
